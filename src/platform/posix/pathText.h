#pragma once
// Core paths are UTF-16; the POSIX calls take UTF-8 bytes.
#include <string>

#include "../text.h"

namespace platform {

inline std::string nativePath(const std::u16string& path) { return toUtf8(path); }
std::string nativePath(const char16_t* path);

}  // namespace platform
