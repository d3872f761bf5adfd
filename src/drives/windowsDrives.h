#pragma once
// The machine's drives, and which of them is an iPod: found one way for the
// Windows program's drive list and the command alike.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct driveVolume {
    std::u16string root;   // such as E:\ .
    std::u16string label;  // empty when the volume has none or cannot be read
};

// Tells whether the drive named like E: is an iPod.
using ipodTest = std::function<bool(const std::u16string& driveName)>;

// Every logical drive root in the system's order (by letter), with its label.
std::vector<driveVolume> readLogicalDrives();

// The drive name of a root: the root without its last character (E:\ gives E:).
std::u16string driveName(const driveVolume& volume);
// The list entry: drive name, one blank, label (E: MYIPOD, or E: with a blank).
std::u16string driveEntry(const driveVolume& volume);

// The index of the first drive that isIpod accepts, asking in order and no
// further once one is found; volumes.size() when there is none.
std::size_t firstIpodIndex(const std::vector<driveVolume>& volumes, const ipodTest& isIpod);

// The device behind the volume identifies as vendor Apple, product iPod.
bool isIpodDrive(const std::u16string& driveName);

// Some logical drive root begins with letter (exact UTF-16 unit; 0 never matches).
bool driveExists(char16_t letter);
