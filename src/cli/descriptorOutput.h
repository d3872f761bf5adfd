#pragma once
#include <string_view>

// Writes all of text to an open descriptor; false when it cannot.
bool writeAll(int descriptor, std::string_view text);

// Where the lines of a run go. A reader that went away (`tidewren ... |
// head`) is no reason to stop copying: after the first write that fails,
// nothing more is written there.
class lineOutput {
public:
    explicit lineOutput(int descriptor) : descriptor(descriptor) {}
    void write(std::string_view text);

private:
    int descriptor;
    bool failed = false;
};
