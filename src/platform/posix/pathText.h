#pragma once
// Core paths are UTF-16; the POSIX calls take the bytes of the name, which
// are UTF-8 or, for a name that is not, its bytes escaped (see text.h).
#include <string>

#include "../text.h"

namespace platform {

inline std::string nativePath(const std::u16string& path) { return toUtf8Escaped(path); }
std::string nativePath(const char16_t* path);

}  // namespace platform
