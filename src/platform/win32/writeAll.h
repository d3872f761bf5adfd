#pragma once
// Every byte written, in pieces a 32-bit count can hold, through the short
// writes that pipes and a disk that is filling give.
#include <windows.h>

#include <string_view>

namespace platform {

// False at the first write that fails or writes nothing.
bool writeAll(HANDLE file, std::string_view bytes);

}  // namespace platform
