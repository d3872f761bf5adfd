#pragma once
// Every byte written, through the short writes that pipes, terminals and
// a disk that is filling give.
#include <string_view>

namespace platform {

// False at the first write that fails or writes nothing; an interrupted
// one is tried again.
bool writeAll(int descriptor, std::string_view bytes);

}  // namespace platform
