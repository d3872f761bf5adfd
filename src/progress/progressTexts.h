#pragma once
// The progress dialog's texts: the counter and the warnings at the end of a
// transfer, the latter from the table of texts the command shows too.
// Numbers are unsigned decimals without digit grouping.
#include <cstdint>
#include <functional>
#include <string>

// "processed/total", as in 0/25.
std::u16string counterText(std::uint32_t processed, std::uint32_t total);

// The warning for a run that stopped early, or empty when the run result
// needs none. freeSpace is asked only for the disk-space message, so the
// figure shown is the one measured now.
std::u16string endWarning(int runResult, std::uint64_t totalSize,
                          const std::function<std::uint64_t()>& freeSpace);
