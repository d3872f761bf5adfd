#pragma once
// The drives as the command lists them: every drive of the Windows
// program's drive list, in its order, with its label.
#include <vector>

#include "cli/deviceList.h"
#include "drives/windowsDrives.h"

// isIpod is asked about each drive: the device query, or a test's own.
std::vector<mountedVolume> listDriveVolumes(const ipodTest& isIpod);
