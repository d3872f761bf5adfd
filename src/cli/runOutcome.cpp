#include "runOutcome.h"

#include "engine/ferrixCommand.h"
#include "platform/text.h"

using platform::decimal;

int exitStatusFor(const runOutcome& outcome) {
    if (outcome.cancelled) return STATUS_CANCELLED;
    // Every result named, so that a new one cannot go unhandled.
    switch (static_cast<runResult>(outcome.result)) {
    case RUN_ENDED: return outcome.anyErrorLine ? STATUS_FILES_FAILED : STATUS_ALL_DONE;
    case RUN_TOO_MANY_FILES:
    case RUN_TOO_LARGE: return STATUS_AT_LIMIT;
    case RUN_DISK_FULL: return STATUS_DISK_FULL;
    }
    return STATUS_FILES_FAILED;  // no result at all is no success
}

std::string endWarning(const runOutcome& outcome, uiLanguage language) {
    if (outcome.cancelled) return {};
    const std::uint64_t freeSpace = outcome.freeSpace;
    return platform::toUtf8(endWarningText(static_cast<int>(outcome.result), outcome.totalSize,
                                           [freeSpace] { return freeSpace; }, language));
}

std::string summaryLine(const runOutcome& outcome, const fileCounts& counts, uiLanguage language) {
    if (outcome.result != RUN_ENDED) return {};
    return platform::toUtf8(
        fill(textOf(uiText::summary, language), {decimal(counts.copied), decimal(counts.skipped), decimal(counts.failed)}));
}
