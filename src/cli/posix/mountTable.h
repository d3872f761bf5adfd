#pragma once
// The mounts of this process as the kernel lists them in
// <proc>/self/mountinfo. Linux paths are bytes, so this side of the command
// keeps them as they are and converts only what reaches the engine.
#include <string>
#include <string_view>
#include <vector>

struct mountEntry {
    std::string device;      // "major:minor" of the mounted device
    std::string root;        // the folder of that file system mounted here
    std::string mountPoint;  // unescaped
    std::string fileSystem;
};

// One line of mountinfo; false for a line that is not one.
bool parseMountInfoLine(std::string_view line, mountEntry& entry);

// Every mount in the kernel's order; empty when the table cannot be read.
std::vector<mountEntry> readMountTable(const std::string& procRoot);

// The file system types the kernel marks "nodev" in <proc>/filesystems: no
// block device behind them (proc, sysfs, tmpfs, cgroup, overlay, ...).
std::vector<std::string> deviceLessFileSystems(const std::string& procRoot);
