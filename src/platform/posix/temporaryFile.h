#pragma once
// The temporary files of this program on POSIX: "<target>.partial-<process
// id>-<n>", beside the file they will become. The one being written is the
// copy in hand, whose name a signal handler can remove.
#include <string>

#include "uniqueHandle.h"

namespace platform {

// A new file of such a name, readable as the user's umask allows (as cp
// makes its copies); never an existing file. It is the copy in hand.
fileDescriptor createTemporary(const std::string& target, std::string& temporary);
// The copy in hand was put in place or removed.
void letGoOfTemporary();

}  // namespace platform
