#include "runOutcome.h"

#include "engine/ferrixCommand.h"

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

std::string endWarning(const runOutcome& outcome) {
    if (outcome.cancelled) return {};
    switch (static_cast<runResult>(outcome.result)) {
    case RUN_ENDED: return {};
    case RUN_TOO_MANY_FILES: return "処理件数オーバーです。\n処理を中断します。";
    case RUN_TOO_LARGE: return "総ファイルサイズオーバーです。\n処理を中断します。";
    case RUN_DISK_FULL:
        return "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n総ファイルサイズ：" +
               std::to_string(outcome.totalSize) + "バイト\n空きディスク容量：" +
               std::to_string(outcome.freeSpace) + "バイト";
    }
    return {};
}
