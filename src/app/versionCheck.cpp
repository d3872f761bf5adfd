#include "versionCheck.h"

bool isSupportedWindowsVersion(unsigned long major, unsigned long minor) { return !(major <= 5 && minor == 0); }
