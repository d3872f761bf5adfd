#include "progress/progressTexts.h"

#include "engine/ferrixCommand.h"
#include "platform/text.h"

using platform::decimal;

std::u16string counterText(std::uint32_t processed, std::uint32_t total) {
    return decimal(processed) + u"/" + decimal(total);
}

std::u16string endWarning(int runResult, std::uint64_t totalSize,
                          const std::function<std::uint64_t()>& freeSpace) {
    // Every result named, so that a new one cannot go unhandled; an end
    // code that is none (a thread that never ran) needs no warning either.
    switch (static_cast<::runResult>(runResult)) {
    case RUN_ENDED: return {};
    case RUN_TOO_MANY_FILES: return u"処理件数オーバーです。\n処理を中断します。";
    case RUN_TOO_LARGE: return u"総ファイルサイズオーバーです。\n処理を中断します。";
    case RUN_DISK_FULL:
        return u"Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
               u"総ファイルサイズ：" + decimal(totalSize) + u"バイト\n"
               u"空きディスク容量：" + decimal(freeSpace()) + u"バイト";
    }
    return {};
}
