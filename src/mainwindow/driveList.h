#pragma once
// The drive list of the main window, filled from the machine's drives.
#include <windows.h>

#include <vector>

#include "drives/windowsDrives.h"

// Empties and refills the combo box and selects the first iPod, or the first
// drive when there is none. Once an iPod is found the later drives are listed
// without asking isIpod about them.
void fillDriveList(HWND combo, const std::vector<driveVolume>& volumes, const ipodTest& isIpod);
// fillDriveList with the machine's drives and the device query.
void refreshDriveList(HWND combo);
