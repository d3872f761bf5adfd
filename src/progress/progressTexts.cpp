/*
 * Formats the file counter and passes the end warning on to the shared text table, with Japanese
 * as the fixed language.
 */
#include "progress/progressTexts.h"

#include "platform/text.h"
#include "texts/uiTexts.h"

using platform::decimal;

std::u16string counterText(std::uint32_t processed, std::uint32_t total) {
    return decimal(processed) + u"/" + decimal(total);
}

std::u16string endWarning(int runResult, std::uint64_t totalSize,
                          const std::function<std::uint64_t()>& freeSpace) {
    return endWarningText(runResult, totalSize, freeSpace, uiLanguage::japanese);
}
