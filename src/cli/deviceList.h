#pragma once
// The volumes the command can take an iPod from: the mounted volumes on
// Linux, the drives on Windows.
#include <functional>
#include <string>
#include <vector>

#include "export/deviceCatalog.h"
#include "texts/uiTexts.h"

struct mountedVolume {
    std::string mountPoint;  // a mount point, or a drive such as E:
    std::string label;       // empty when it has none
    bool isIpod = false;     // its device says it is one
    // It holds iPod_Control/Music although its device does not say it is an
    // iPod: a FUSE mount of an iPod's disk, or a copy of one.
    bool holdsMusicFolder = false;
    bool wholeFileSystem = false;  // mounted from its root, not a bind of a subfolder
    databaseCounts database;       // of an iPod, once readIpodDatabases has looked
};

// How the command learns the volumes; tests give their own.
using volumeLister = std::function<std::vector<mountedVolume>()>;

// The iPod used without DEVICE: the first one whose device says so,
// mounted from its root so that its mount point holds iPod_Control; else
// the first volume that holds an iPod's music folder. Null when there is none.
const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes);

// Reads the database of every iPod of the list for its counts.
void readIpodDatabases(std::vector<mountedVolume>& volumes);

// A header, then one line per volume: a "*" before the iPod used without
// DEVICE, the mount point, the label, the kind ("iPod", or that it holds an
// iPod's folder, or "-"), and for an iPod the tracks and playlists of its
// database (blank without one), in columns that line up on a terminal.
std::string formatVolumeList(const std::vector<mountedVolume>& volumes, uiLanguage language);
