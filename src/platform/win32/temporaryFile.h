#pragma once
// The temporary files of this program on Windows: "<target>.partial-
// <process id>-<n>", beside the file they will become. The one being
// written is the copy in hand, which the console's control handler can
// remove: it is open with delete sharing, and goes when the process ends.
#include <string>

#include "uniqueHandle.h"

namespace platform {

// A new file of such a name; never an existing file. It is the copy in hand.
fileHandle createTemporary(const std::u16string& target, std::u16string& temporary);
// The copy in hand was put in place or removed.
void letGoOfTemporary();
// Removes a temporary file that is no longer open (a file given read-only
// attributes would refuse to go).
void removeTemporary(const std::u16string& temporary);

}  // namespace platform
