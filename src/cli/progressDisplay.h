#pragma once
// The progress line, redrawn in place on a terminal or console and absent
// otherwise.
#include <cstdint>
#include <optional>
#include <string>

#include "commandSystem.h"
#include "progressLine.h"

class progressDisplay {
public:
    // Shows something only when the stream is a terminal or console.
    progressDisplay(const standardStream& stream, uiLanguage language);
    // state's speed and time left are this display's own, measured from
    // the first call on.
    void show(progressState state);
    // Takes the line away, so that other text starts at the left margin.
    void clear();

private:
    const standardStream& stream;
    const uiLanguage language;
    const bool enabled;
    std::optional<std::uint64_t> began;  // platform::steadyMilliseconds() at the first show
    rateMeter rate;
    std::string drawn;  // what stands on the terminal now
};
