/*
 * Makes text fit to show: shownUnits replaces the unsafe units, and the other functions bring
 * their input to it and return UTF-8.
 */
#include "shownText.h"

#include "platform/text.h"

namespace {

// C1 counts too, because some terminals take 0x9B as the start of an escape sequence.
bool isControl(char16_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }
bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// A lone surrogate is what a byte that is not UTF-8 became on the way in.
std::u16string shownUnits(std::u16string_view text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A complete pair is one character and passes whole; a half without its partner falls
        // through to "?".
        if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) {
            shown += text.substr(i, 2);
            ++i;
        } else {
            shown += isControl(u) || isHigh(u) || isLow(u) ? u'?' : u;
        }
    }
    return shown;
}

std::string shownText(std::u16string_view text) { return platform::toUtf8(shownUnits(text)); }

std::string shownBytes(std::string_view bytes) { return shownText(platform::fromUtf8Escaped(bytes)); }

std::string shownLines(std::u16string_view text) {
    std::string shown;
    // Split first, since shownText would turn the line end itself into "?". A text ending in a
    // line end keeps it.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        shown += shownText(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) return shown;
        shown += '\n';
        start = end + 1;
    }
}
