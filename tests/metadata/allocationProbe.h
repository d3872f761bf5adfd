#pragma once
// Watches the sizes that operator new is asked for while a probe lives, so
// that a test can show that a bogus size in a file was never allocated.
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
};

}  // namespace fixture
