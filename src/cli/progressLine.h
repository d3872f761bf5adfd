#pragma once
// The one-line progress display, cut to the terminal's width:
// "12/340 [###.......] 45.6/789.0 MB 2.1 MB/s 6:02 left 1-07 Song.m4a"
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "textColumns.h"
#include "texts/uiTexts.h"


struct progressState {
    std::uint32_t processed = 0;
    std::uint32_t total = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::optional<double> bytesPerSecond;      // none until it can be told
    std::optional<std::uint64_t> secondsLeft;  // none in the first seconds
    std::u16string_view name;
};

// UTF-8, at most columns - 1 columns wide: the last column is left free so
// that the terminal never wraps the line. When the terminal is narrow the
// name is cut first, then the bar, the speed, the bytes and the time left
// give way, in that order.
std::string progressLine(const progressState& state, uiLanguage language, int columns);

// The speed over the last seconds and the time left at that speed.
class rateMeter {
public:
    // At seconds since the copying began, bytesDone of bytesTotal are done.
    void note(double seconds, std::uint64_t bytesDone);
    std::optional<double> bytesPerSecond() const;
    std::optional<std::uint64_t> secondsLeft(std::uint64_t bytesTotal) const;

private:
    struct sample {
        double seconds;
        std::uint64_t bytes;
    };
    std::deque<sample> samples;  // the last WINDOW seconds
};
