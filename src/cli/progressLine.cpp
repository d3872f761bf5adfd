#include "progressLine.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace {

struct range {
    char32_t first, last;
};

bool inRanges(char32_t c, const std::vector<range>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const range& r) { return c >= r.first && c <= r.last; });
}

const std::vector<range> wideRanges = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

const std::vector<range> zeroRanges = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// Left alone by codePoints: a byte of a name that is not UTF-8.
bool isLoneSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code points of a UTF-16 text; a lone surrogate stands for itself.
std::u32string codePoints(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += u;
        }
    }
    return out;
}

std::u16string toUtf16(const std::u32string& text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// The name as it may go to a terminal, cut to fit: an escape sequence in a
// tag must not reach the terminal, and a long name ends in "...".
std::u16string fittedName(std::u16string_view name, int room) {
    std::u32string shown;
    for (char32_t c : codePoints(name)) shown += isControl(c) || isLoneSurrogate(c) ? U'?' : c;
    int width = 0;
    for (char32_t c : shown) width += columnsOf(c);
    if (width <= room) return toUtf16(shown);
    std::u32string cut;
    int used = 0;
    const int keep = room - 3;
    for (char32_t c : shown) {
        if (used + columnsOf(c) > keep) break;
        used += columnsOf(c);
        cut += c;
    }
    return keep > 0 ? toUtf16(cut) + u"..." : std::u16string();
}

}  // namespace

int columnsOf(char32_t c) {
    if (isControl(c)) return 1;  // shown as "?"
    if (inRanges(c, zeroRanges)) return 0;
    return inRanges(c, wideRanges) ? 2 : 1;
}

int columnsOf(std::u16string_view text) {
    int width = 0;
    for (char32_t c : codePoints(text)) width += columnsOf(c);
    return width;
}

std::string progressLine(std::uint32_t processed, std::uint32_t total, std::u16string_view name, int columns) {
    constexpr int widestBar = 20, narrowestBar = 5, nameRoom = 8;
    const int usable = columns - 1;
    if (usable <= 0) return {};
    std::string line = std::to_string(processed) + "/" + std::to_string(total);
    if (static_cast<int>(line.size()) >= usable) return line.substr(0, usable);
    // The bar gives way to the name on a narrow terminal, then disappears.
    const int bar = std::min(widestBar, usable - static_cast<int>(line.size()) - 4 - nameRoom);
    if (bar >= narrowestBar) {
        const std::uint64_t done = std::min(processed, total);
        const int filled = total == 0 ? bar : static_cast<int>(done * bar / total);
        line += " [" + std::string(filled, '#') + std::string(bar - filled, '.') + "]";
    }
    const int room = usable - static_cast<int>(line.size()) - 1;
    const std::u16string shown = fittedName(name, room);
    if (!shown.empty()) line += " " + platform::toUtf8(shown);
    return line;
}
