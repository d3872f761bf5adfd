/*
 * Supplies the Windows path separator and the C library's blank test.
 */
#include "../text.h"

#include <cwctype>

namespace platform {

const char16_t pathSeparator = u'\\';

bool isBlank(char16_t unit) { return std::iswspace(static_cast<wint_t>(unit)) != 0; }

}  // namespace platform
