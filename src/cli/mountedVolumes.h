#pragma once
// The Linux counterpart of the drive list: every mounted volume with its
// label and whether its device is an iPod.
#include <string>
#include <vector>

#include "engine/deviceCatalog.h"

// Where the kernel's views are; tests give a fake tree.
struct systemRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string dev = "/dev";
};

struct mountedVolume {
    std::string mountPoint;
    std::string label;  // from <dev>/disk/by-label; empty when it has none
    bool isIpod = false;
    bool wholeFileSystem = false;  // mounted from its root, not a bind of a subfolder
    databaseCounts database;       // of an iPod, once readIpodDatabases has looked
};

// In mount order, file systems without a device (proc, sysfs, tmpfs, ...)
// left out.
std::vector<mountedVolume> listMountedVolumes(const systemRoots& roots);

// The first iPod mounted from its root, so that its mount point holds
// iPod_Control; null when there is none.
const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes);

// Reads the database of every iPod of the list for its counts.
void readIpodDatabases(std::vector<mountedVolume>& volumes);

// One line per volume: a "*" before the first iPod, the mount point, the
// label and "iPod" or "-", separated by tabs; an iPod's line ends in two
// more, the tracks and the playlists of its database (empty without one).
std::string formatVolumeList(const std::vector<mountedVolume>& volumes);
