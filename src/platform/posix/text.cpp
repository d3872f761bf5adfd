#include "../text.h"
#include "pathText.h"

namespace platform {

const char16_t pathSeparator = u'/';

std::string nativePath(const char16_t* path) { return toUtf8Escaped(std::u16string_view(path)); }

// The characters the C library's wide classification marks as space, in
// a fixed table so that the answer does not hang on the user's locale:
// below U+0100 the C set plus U+00A0, above it Unicode's White_Space.
bool isBlank(char16_t u) {
    if (u < 0x100) return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0;
    return u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000;
}

}  // namespace platform
