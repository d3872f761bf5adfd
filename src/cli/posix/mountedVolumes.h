#pragma once
// The Linux counterpart of the drive list: every mounted volume with its
// label and whether its device is an iPod.
#include <string>
#include <vector>

#include "cli/deviceList.h"

// Where the kernel's views are; tests give a fake tree.
struct systemRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string dev = "/dev";
};

// In mount order: the file systems on a device, and the FUSE mounts that
// hold an iPod's music folder; the other file systems without a device
// (proc, sysfs, tmpfs, ...) left out.
std::vector<mountedVolume> listMountedVolumes(const systemRoots& roots);
