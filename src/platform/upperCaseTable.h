#pragma once
// The simple uppercase mapping of the BMP as runs: every unit from first to
// last, step apart, maps to itself + delta.
#include <cstddef>
#include <cstdint>

namespace platform {

struct caseRun {
    std::uint16_t first, last;
    std::uint8_t step;
    std::int32_t delta;
};

extern const caseRun upperCaseRuns[];  // ordered by first, not overlapping
extern const std::size_t upperCaseRunCount;

}  // namespace platform
