#pragma once
// Text in the core is UTF-16 on every platform (std::u16string): names are
// cut at limits counted in 16-bit units, and Windows hands us UTF-16 anyway.
// wchar_t would be 32-bit on Linux and would count differently there.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The separator the engine joins path components with.
extern const char16_t pathSeparator;

// UTF-8 to UTF-16; every malformed sequence becomes one U+FFFD.
std::u16string fromUtf8(std::string_view bytes);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// The same at the end of out.
void appendUtf8(std::string& out, std::u16string_view text);

// Names as a POSIX file system holds them: bytes, mostly UTF-8. Each byte
// that does not decode becomes the lone surrogate U+DC00 + byte (U+DC80 to
// U+DCFF) and toUtf8Escaped gives that byte back, so every name survives
// the round trip and a file is opened under its real name.
std::u16string fromUtf8Escaped(std::string_view bytes);
std::string toUtf8Escaped(std::u16string_view text);

// The simple uppercase mapping of the Basic Multilingual Plane: how FAT32,
// exFAT and NTFS tell whether two names are one (Windows' upcase table).
// Names are mostly ASCII, and every unit of a name is folded where names
// are compared or hashed: ASCII costs no call.
char16_t upperCaseBeyondAscii(char16_t unit);
inline char16_t upperCase(char16_t unit) {
    if (unit >= 0x80) return upperCaseBeyondAscii(unit);
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
}

// The number in decimal digits, without digit grouping.
std::u16string decimal(std::uint64_t value);
// The same at the end of out, with zeros before it up to width digits.
void appendDecimal(std::string& out, std::uint64_t value, std::size_t width = 1);

// White space as the platform's wide character classification has it.
bool isBlank(char16_t unit);

}  // namespace platform
