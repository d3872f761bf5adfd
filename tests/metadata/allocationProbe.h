#pragma once
// Watches the sizes that operator new is asked for while a probe lives, so
// that a test can show that a bogus size in a file was never allocated, and
// the most memory held at once, so that it can show what a reading keeps.
#include <cstddef>

namespace fixture {

class allocationProbe {
public:
    allocationProbe();
    ~allocationProbe();
    allocationProbe(const allocationProbe&) = delete;
    allocationProbe& operator=(const allocationProbe&) = delete;

    // The largest single request since the probe was made.
    std::size_t largestRequest() const;
    // The most bytes allocated through operator new and not yet freed at
    // once since the probe was made, beyond those held when it was made.
    std::size_t peakBytes() const;
};

}  // namespace fixture
