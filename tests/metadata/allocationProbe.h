#pragma once
// Watches what operator new is asked for while a probe lives, so that a
// test can show that a bogus size in a file was never allocated, or that
// memory does not grow with what a run writes.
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
    // The most that was allocated at one time since the probe was made,
    // counted from what was allocated when it was made.
    std::size_t peakGrowth() const;
    // What is allocated now beyond what was when the probe was made
    // (negative when more was freed).
    long long growth() const;
};

}  // namespace fixture
