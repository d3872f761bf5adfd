#pragma once
// Which Windows versions the program runs on.

// False for a major version of 5 or lower together with minor version 0
// (Windows 2000 and older releases of that kind); every other version passes.
bool isSupportedWindowsVersion(unsigned long major, unsigned long minor);
