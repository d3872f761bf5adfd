#pragma once
// The whole command after its entry point: the arguments, the checks, the
// transfer or the listing, and the exit status.
#include <string>
#include <vector>

#include "deviceList.h"

// args: without the program name, UTF-8 (bytes on POSIX). volumes: how the
// iPods are found, for --list and when no DEVICE is given.
int runCommand(const std::vector<std::string>& args, const volumeLister& volumes);
