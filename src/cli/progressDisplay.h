#pragma once
// The progress line, redrawn in place on a terminal or console and absent
// otherwise.
#include <cstdint>
#include <string>

#include "commandSystem.h"

class progressDisplay {
public:
    // Shows something only when the stream is a terminal or console.
    explicit progressDisplay(const standardStream& stream);
    void show(std::uint32_t processed, std::uint32_t total, const std::u16string& name);
    // Takes the line away, so that other text starts at the left margin.
    void clear();

private:
    const standardStream& stream;
    const bool enabled;
    std::string drawn;  // what stands on the terminal now
};
