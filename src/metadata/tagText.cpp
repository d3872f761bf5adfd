/*
 * Turns tag bytes and paths into the UTF-16 texts and small numbers that the readers store.
 * Decoding and filtering are separate steps: the decoders do not call cleanTagText, which
 * trackFields::fill applies when it stores a text.
 */
#include "tagText.h"

#include <algorithm>

#include "platform/text.h"

bool keepsTextUnit(char16_t unit) { return (unit >= 0x20 && unit <= 0x7E) || (unit >= 0xA1 && unit != 0xAD); }

std::u16string cleanTagText(std::u16string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char16_t u) { return !keepsTextUnit(u); }), text.end());
    return text;
}

bool isBlankText(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t u) { return platform::isBlank(u); });
}

std::u16string fromLatin1(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    // Where char is signed, byte 0xE9 would sign-extend to U+FFE9 without the cast, instead of
    // giving U+00E9.
    for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
    return text;
}

std::u16string fromUtf8OrLatin1(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    const std::u16string utf8 = platform::fromUtf8(bytes);
    // The decoder marks each malformed sequence with U+FFFD; one that was
    // not in the bytes themselves means they were no UTF-8.
    const bool malformed = utf8.find(u'\uFFFD') != std::u16string::npos &&
                           bytes.find("\xEF\xBF\xBD") == std::string_view::npos;
    return malformed ? fromLatin1(bytes) : utf8;
}

std::u16string extensionOf(const char16_t* path) {
    const char16_t* name = path;
    for (const char16_t* at = path; *at; ++at)
        if (*at == u'\\' || *at == u'/') name = at + 1;
    // The search runs forwards, so "live/a.tar.gz" gives ".tar.gz".
    for (const char16_t* at = name; *at; ++at)
        if (*at == u'.') return at;
    return {};
}

int leadingNumber(std::u16string_view text, std::size_t& stop) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ') ++at;
    long value = 0;
    bool tooLarge = false;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        // Holding the value at 65536 keeps it from overflowing while the remaining digits are
        // still passed: "70000/12" gives 0 with stop at 5, on the slash, so fillPair can still
        // read the total.
        if (value > 65535) {
            tooLarge = true;
            value = 65536;
        }
    }
    stop = at;
    return tooLarge ? 0 : static_cast<int>(value);
}
