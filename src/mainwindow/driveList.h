#pragma once
// The machine's drives for the drive list, and which of them is an iPod.
#include <windows.h>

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

// Empties and refills the combo box and selects the first iPod, or the first
// drive when there is none. Once an iPod is found the later drives are listed
// without asking isIpod about them.
void fillDriveList(HWND combo, const std::vector<driveVolume>& volumes, const ipodTest& isIpod);
// fillDriveList with the machine's drives and the device query.
void refreshDriveList(HWND combo);

// The device behind the volume identifies as vendor Apple, product iPod.
bool isIpodDrive(const std::u16string& driveName);

// Some logical drive root begins with letter (exact UTF-16 unit; 0 never matches).
bool driveExists(char16_t letter);
