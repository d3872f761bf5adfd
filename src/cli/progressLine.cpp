/*
 * Builds the progress line and measures the speed it shows. progressLine starts from the counter,
 * adds the bar, bytes, speed and time left as far as the width allows, and gives the name what
 * remains. Widths are counted in terminal columns, not bytes. rateMeter keeps timed samples: note
 * must come before the two queries, and the time left is derived from the speed.
 */
#include "progressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/text.h"
#include "textColumns.h"

namespace {

// The speed is measured over this many seconds, so that it follows a disk
// that slows down; the time left shows once this many have passed.
constexpr double RATE_WINDOW_SECONDS = 20.0;
constexpr double RATE_FIRST_SECONDS = 3.0;

std::u16string toUtf16(const std::u32string& text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // A code point above 0xFFFF becomes a surrogate pair: for U+1F600 the remainder 0xF600
            // gives 0xD83D here and 0xDE00 next.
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
    // Replacing comes before measuring, since the "?" is what takes up the columns.
    for (char32_t c : codePoints(name)) shown += isControlCharacter(c) || (c >= 0xD800 && c <= 0xDFFF) ? U'?' : c;
    int width = 0;
    for (char32_t c : shown) width += columnsOf(c);
    if (width <= room) return toUtf16(shown);
    std::u32string cut;
    int used = 0;
    // Three columns are kept for the dots: a room of 10 leaves 7 for the name, and a room of 3 or
    // less gives no name at all. A wide character that would pass the limit is left out whole.
    const int keep = room - 3;
    for (char32_t c : shown) {
        if (used + columnsOf(c) > keep) break;
        used += columnsOf(c);
        cut += c;
    }
    return keep > 0 ? toUtf16(cut) + u"..." : std::u16string();
}

struct byteUnit {
    double size;
    const char* name;
};

// Decimal units, as disks and iPods are sold.
const byteUnit byteUnits[] = {{1e12, "TB"}, {1e9, "GB"}, {1e6, "MB"}, {1e3, "kB"}};

// Null stands for plain bytes, below 1000; the units are tried from the largest down.
const byteUnit* unitFor(std::uint64_t bytes) {
    for (const byteUnit& unit : byteUnits)
        if (static_cast<double>(bytes) >= unit.size) return &unit;
    return nullptr;
}

std::string inUnit(std::uint64_t bytes, const byteUnit* unit) {
    if (unit == nullptr) return std::to_string(bytes);
    char text[32];
    // Rounded down, so that 99.96 MB of 100 MB shows as 99.9 and not as finished.
    std::snprintf(text, sizeof text, "%.1f", std::floor(static_cast<double>(bytes) / unit->size * 10) / 10);
    return text;
}

std::string unitName(const byteUnit* unit) { return unit == nullptr ? "B" : unit->name; }

// "45.6/789.0 MB": both in the unit of the total.
std::string bytesPart(std::uint64_t done, std::uint64_t total) {
    // The larger of the two picks the unit, so both figures can be compared at a glance.
    const byteUnit* unit = unitFor(std::max(done, total));
    return inUnit(done, unit) + "/" + inUnit(total, unit) + " " + unitName(unit);
}

std::string speedPart(double bytesPerSecond) {
    const std::uint64_t rate = static_cast<std::uint64_t>(bytesPerSecond);
    const byteUnit* unit = unitFor(rate);
    return inUnit(rate, unit) + " " + unitName(unit) + "/s";
}

// 362 seconds give "6:02", 3725 give "1:02:05".
std::string clockText(std::uint64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
    return text;
}

std::string barPart(const progressState& state, int width) {
    // Held to the total, because a filled part wider than the bar would make the count of dots
    // negative.
    const std::uint64_t done = std::min(state.processed, state.total);
    // Multiplied before dividing, in 64 bits: 170 of 340 at width 20 fills 10. With a total of
    // zero the bar is full, which also avoids dividing by zero.
    const int filled = state.total == 0 ? width : static_cast<int>(done * width / state.total);
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
}

int widthOf(const std::string& utf8) { return columnsOf(platform::fromUtf8(utf8)); }

}  // namespace

std::string progressLine(const progressState& state, uiLanguage language, int columns) {
    constexpr int widestBar = 20, narrowestBar = 5, nameRoom = 8;
    const int usable = columns - 1;
    if (usable <= 0) return {};
    const std::string counter = platform::toUtf8(numberText(state.processed, numberStyle::grouped) + u"/" +
                                                 numberText(state.total, numberStyle::grouped));
    if (widthOf(counter) >= usable) return counter.substr(0, usable);

    // In the order they stand; yieldOrder is the order in which they give
    // way to a narrow terminal. The bar (empty text) is made to its room.
    struct part {
        std::string text;
        int yieldOrder;
        bool kept;
    };
    std::vector<part> parts = {{"", 0, true}, {bytesPart(state.bytesDone, state.bytesTotal), 2, true}};
    if (state.bytesPerSecond) parts.push_back({speedPart(*state.bytesPerSecond), 1, true});
    if (state.secondsLeft)
        parts.push_back({platform::toUtf8(fill(textOf(uiText::timeLeft, language),
                                               {platform::fromUtf8(clockText(*state.secondsLeft))})),
                         3, true});
    int bar = widestBar;
    auto width = [&] {
        // The counter, a blank and 8 columns for the name are set aside before the parts compete
        // for the rest.
        int used = widthOf(counter) + 1 + nameRoom;
        for (const part& p : parts)
            if (p.kept) used += 1 + (p.yieldOrder == 0 ? bar + 2 : widthOf(p.text));
        return used;
    };
    // Each pass narrows the bar by one column or drops the kept part with the lowest yieldOrder,
    // so the loop ends. The bar goes from 20 to 5 columns before it is dropped.
    while (width() > usable) {
        if (parts[0].kept && bar > narrowestBar) {
            --bar;
            continue;
        }
        part* first = nullptr;
        for (part& p : parts)
            if (p.kept && (first == nullptr || p.yieldOrder < first->yieldOrder)) first = &p;
        if (first == nullptr) break;
        first->kept = false;
    }

    std::string line = counter;
    for (const part& p : parts)
        if (p.kept) line += " " + (p.yieldOrder == 0 ? barPart(state, bar) : p.text);
    // The name takes all that is left, often more than its 8 columns; the 1 is the blank before
    // it.
    const std::u16string shown = fittedName(state.name, usable - widthOf(line) - 1);
    if (!shown.empty()) line += " " + platform::toUtf8(shown);
    return line;
}

void rateMeter::note(double seconds, std::uint64_t bytesDone) {
    // The oldest sample goes only when the next one is itself 20 seconds old, so the window stays
    // covered. With samples at 0, 5, 21 and 25, the one at 0 is dropped and the span is 20.
    samples.push_back({seconds, bytesDone});
    while (samples.size() > 2 && seconds - samples[1].seconds >= RATE_WINDOW_SECONDS) samples.pop_front();
}

std::optional<double> rateMeter::bytesPerSecond() const {
    if (samples.size() < 2) return std::nullopt;
    const double span = samples.back().seconds - samples.front().seconds;
    // Under a second the figure would jump about, and a span of zero could not be divided by.
    if (span < 1.0) return std::nullopt;
    // The counts are unsigned, so bytesDone must not fall from one note to the next.
    return static_cast<double>(samples.back().bytes - samples.front().bytes) / span;
}

std::optional<std::uint64_t> rateMeter::secondsLeft(std::uint64_t bytesTotal) const {
    const std::optional<double> rate = bytesPerSecond();
    // A rate exists only with two samples, so back() is valid here; a stalled copy has no time
    // left to tell.
    if (!rate || *rate <= 0 || samples.back().seconds < RATE_FIRST_SECONDS) return std::nullopt;
    const std::uint64_t done = samples.back().bytes;
    const std::uint64_t left = bytesTotal > done ? bytesTotal - done : 0;
    // Rounded up: 100 bytes at 30 a second give 4, and 0 appears only when nothing is left.
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(left) / *rate));
}
