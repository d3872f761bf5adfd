#include "runOutcome.h"

#include "engine/ferrixCommand.h"
#include "platform/text.h"

namespace {

std::u16string count(std::uint32_t value) { return numberText(value, numberStyle::grouped); }

}  // namespace

int exitStatusFor(const runOutcome& outcome) {
    // What was not copied may still be on the iPod: its own status, before
    // a cancel that may have come with the unplugging.
    if (outcome.deviceLost) return STATUS_DEVICE_LOST;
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
                                           [freeSpace] { return freeSpace; }, language, numberStyle::grouped));
}

std::string summaryLine(const runOutcome& outcome, const fileCounts& counts, uiLanguage language) {
    if (outcome.result != RUN_ENDED) return {};
    if (outcome.dryRun)
        return platform::toUtf8(fill(textOf(uiText::dryRunSummary, language),
                                     {count(counts.toCopy), count(counts.toAsk), count(counts.toSkip), count(counts.failed)}));
    const uiText text = counts.damaged > 0 ? uiText::summaryWithDamaged : uiText::summary;
    return platform::toUtf8(fill(textOf(text, language),
                                 {count(counts.copied), count(counts.skipped), count(counts.failed), count(counts.damaged)}));
}
