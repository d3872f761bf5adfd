#pragma once
// The progress line, redrawn in place on a terminal and absent otherwise.
#include <cstdint>
#include <string>

class progressDisplay {
public:
    // Shows something only when descriptor is a terminal.
    explicit progressDisplay(int descriptor);
    void show(std::uint32_t processed, std::uint32_t total, const std::u16string& name);
    // Takes the line away, so that other text starts at the left margin.
    void clear();

private:
    int columns() const;

    const int descriptor;
    const bool enabled;
    std::string drawn;  // what stands on the terminal now
};
