/*
 * Measures text in terminal columns by decoding UTF-16 into code points and adding up each one's
 * width from two range tables. The tables are searched from the start for each character, so their
 * order does not matter, and both ends of a range belong to it.
 */
#include "textColumns.h"

#include <algorithm>
#include <vector>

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

}  // namespace

bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::u32string codePoints(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair D83C DFB5 gives 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5, which wideRanges
            // makes 2 columns.
            out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += u;
        }
    }
    return out;
}

int columnsOf(char32_t c) {
    if (isControlCharacter(c)) return 1;  // shown as "?"
    // Tested before the wide table because 0x3099 and 0x309A lie in both: they must give 0, not 2.
    if (inRanges(c, zeroRanges)) return 0;
    return inRanges(c, wideRanges) ? 2 : 1;
}

int columnsOf(std::u16string_view text) {
    int width = 0;
    for (char32_t c : codePoints(text)) width += columnsOf(c);
    return width;
}

