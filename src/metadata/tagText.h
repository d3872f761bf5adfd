#pragma once
// Text helpers every tag reader shares: the filter that keeps a text fit for
// a file name, blank tests, the single-byte and UTF-8 decodings, and the
// extension taken from a track's path.
#include <cstdint>
#include <string>
#include <string_view>

// Control characters, the no-break space and the soft hyphen would only
// spoil a file name; everything from U+00A1 up, surrogates included, stays.
bool keepsTextUnit(char16_t unit);
// The text without the units keepsTextUnit drops.
std::u16string cleanTagText(std::u16string text);
// Empty or white space only: such a tag counts as missing.
bool isBlankText(const std::u16string& text);

// Each byte is the code point of the same value.
std::u16string fromLatin1(std::string_view bytes);
// Up to the first NUL; UTF-8 when those bytes are valid UTF-8, Latin-1
// otherwise, so that old single-byte tags keep their accented letters.
std::u16string fromUtf8OrLatin1(std::string_view bytes);

// The extension of a track: from the first '.' of the last path component
// (after '\' or '/') to the end, the '.' included; empty without a '.'.
std::u16string extensionOf(const char16_t* path);

// The number the text begins with ("07abc" 7, "x" 0); 0 when it is past
// 65535, as no track or disc count is that large. stop is where the digits
// ended.
int leadingNumber(std::u16string_view text, std::size_t& stop);
