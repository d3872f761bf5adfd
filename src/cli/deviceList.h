#pragma once
// The volumes the command can take an iPod from: the mounted volumes on
// Linux, the drives on Windows.
#include <functional>
#include <string>
#include <vector>

#include "export/deviceCatalog.h"

struct mountedVolume {
    std::string mountPoint;  // a mount point, or a drive such as E:
    std::string label;       // empty when it has none
    bool isIpod = false;
    bool wholeFileSystem = false;  // mounted from its root, not a bind of a subfolder
    databaseCounts database;       // of an iPod, once readIpodDatabases has looked
};

// How the command learns the volumes; tests give their own.
using volumeLister = std::function<std::vector<mountedVolume>()>;

// The first iPod mounted from its root, so that its mount point holds
// iPod_Control; null when there is none.
const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes);

// Reads the database of every iPod of the list for its counts.
void readIpodDatabases(std::vector<mountedVolume>& volumes);

// One line per volume: a "*" before the first iPod, the mount point, the
// label and "iPod" or "-", separated by tabs; an iPod's line ends in two
// more, the tracks and the playlists of its database (empty without one).
std::string formatVolumeList(const std::vector<mountedVolume>& volumes);
