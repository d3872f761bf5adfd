#pragma once
#include <string_view>

#include "commandSystem.h"

// Where the lines of a run go. A reader that went away (`tidewren ... |
// head`) is no reason to stop copying: after the first write that fails,
// nothing more is written there.
class lineOutput {
public:
    explicit lineOutput(const standardStream& stream) : stream(stream) {}
    void write(std::string_view text) {
        if (!failed) failed = !stream.write(text);
    }

private:
    const standardStream& stream;
    bool failed = false;
};
