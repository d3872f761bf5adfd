#include "text.h"

#include <array>
#include <cstdint>
#include <vector>

#include "upperCaseTable.h"

namespace platform {
namespace {

constexpr char16_t replacement = 0xFFFD;

// Length of the sequence a lead byte starts, and the range its second byte
// must lie in; this excludes overlong forms, surrogates and values past
// U+10FFFF, so each maximal invalid subpart becomes one U+FFFD.
struct leadInfo {
    int length;
    unsigned char low, high;
};

leadInfo describeLead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void appendCodePoint(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The code point of the well-formed sequence at bytes[at]; false, with next
// just past the maximal invalid subpart there, when it is ill-formed.
bool decodeAt(std::string_view bytes, std::size_t at, std::uint32_t& cp, std::size_t& next) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    next = at + 1;
    if (b < 0x80) {
        cp = b;
        return true;
    }
    const leadInfo lead = describeLead(b);
    if (lead.length == 0) return false;
    cp = b & (0xFF >> (lead.length + 1));
    for (int k = 1; k < lead.length; ++k, ++next) {
        const unsigned char low = k == 1 ? lead.low : 0x80;
        const unsigned char high = k == 1 ? lead.high : 0xBF;
        if (next >= bytes.size()) return false;
        const auto c = static_cast<unsigned char>(bytes[next]);
        if (c < low || c > high) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    return true;
}

// Writes the code point's bytes at out; the end of them.
char* putUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool startsPair(std::u16string_view text, std::size_t i) {
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}
std::uint32_t pairValue(char16_t high, char16_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

constexpr char16_t escapeBase = 0xDC00;

}  // namespace

std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::uint32_t cp = 0;
    for (std::size_t i = 0, next = 0; i < bytes.size(); i = next) {
        appendCodePoint(out, decodeAt(bytes, i, cp, next) ? cp : replacement);
    }
    return out;
}

// Bytes below 0x80 always decode, so the escapes are U+DC80..U+DCFF: lone
// low surrogates, which no well-formed text holds.
std::u16string fromUtf8Escaped(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::uint32_t cp = 0;
    for (std::size_t i = 0, next = 0; i < bytes.size(); i = next) {
        if (decodeAt(bytes, i, cp, next)) {
            appendCodePoint(out, cp);
        } else {
            out.push_back(static_cast<char16_t>(escapeBase + static_cast<unsigned char>(bytes[i])));
            next = i + 1;
        }
    }
    return out;
}

void appendDecimal(std::string& out, std::uint64_t value, std::size_t width) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* first = end;
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // The zeros in the same buffer: one append (wider is not asked for).
    while (first > digits && static_cast<std::size_t>(end - first) < width) *--first = '0';
    out.append(first, static_cast<std::size_t>(end - first));
}

std::u16string decimal(std::uint64_t value) {
    std::string digits;
    appendDecimal(digits, value);
    return std::u16string(digits.begin(), digits.end());
}

namespace {

bool isEscape(char16_t unit) { return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF; }

// keepEscapes: an escaped byte goes back as that byte instead of U+FFFD.
// Every path handed to the system and every field of the tables comes
// through here, so the bytes are made in a buffer on the stack, a few
// hundred at a time, and appended to out in one go each.
void encodeUtf8(std::string& out, std::u16string_view text, bool keepEscapes) {
    constexpr std::size_t chunk = 256;
    char buffer[chunk + 4];
    char* at = buffer;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            *at++ = static_cast<char>(unit);
        } else if (startsPair(text, i)) {
            at = putUtf8(at, pairValue(unit, text[i + 1]));
            ++i;
        } else if (keepEscapes && isEscape(unit)) {
            *at++ = static_cast<char>(unit - escapeBase);
        } else {
            at = putUtf8(at, isSurrogate(unit) ? replacement : unit);
        }
        if (at >= buffer + chunk) {
            out.append(buffer, static_cast<std::size_t>(at - buffer));
            at = buffer;
        }
    }
    out.append(buffer, static_cast<std::size_t>(at - buffer));
}

}  // namespace

void appendUtf8(std::string& out, std::u16string_view text) { encodeUtf8(out, text, false); }

std::string toUtf8(std::u16string_view text) {
    std::string out;
    encodeUtf8(out, text, false);
    return out;
}

std::string toUtf8Escaped(std::u16string_view text) {
    std::string out;
    encodeUtf8(out, text, true);
    return out;
}

namespace {

// The runs as pages of 256 units, each unit's distance to its upper case
// (modulo 2^16, as char16_t sums wrap): a name's units cost a lookup each,
// not a search of the runs. The pages without a mapping share page 0.
class upperCasePages {
public:
    upperCasePages() : deltas(1) {
        for (const caseRun* run = upperCaseRuns; run != upperCaseRuns + upperCaseRunCount; ++run)
            for (std::uint32_t unit = run->first; unit <= run->last; unit += run->step)
                pageFor(unit)[unit & 0xFF] = static_cast<std::uint16_t>(run->delta);
    }

    char16_t upper(char16_t unit) const {
        return static_cast<char16_t>(unit + deltas[pageOf[unit >> 8]][unit & 0xFF]);
    }

private:
    using page = std::array<std::uint16_t, 256>;

    page& pageFor(std::uint32_t unit) {
        std::uint16_t& index = pageOf[unit >> 8];
        if (index == 0) {
            index = static_cast<std::uint16_t>(deltas.size());
            deltas.emplace_back();
        }
        return deltas[index];
    }

    std::uint16_t pageOf[256] = {};
    std::vector<page> deltas;
};

}  // namespace

char16_t upperCaseBeyondAscii(char16_t unit) {
    static const upperCasePages pages;
    return pages.upper(unit);
}

}  // namespace platform
