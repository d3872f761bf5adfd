#include "progressDisplay.h"

#include "platform/text.h"

progressDisplay::progressDisplay(const standardStream& stream, uiLanguage language)
    : stream(stream), language(language), enabled(stream.isConsole()) {}

void progressDisplay::show(progressState state) {
    if (!enabled) return;
    const auto now = std::chrono::steady_clock::now();
    if (!began) began = now;
    rate.note(std::chrono::duration<double>(now - *began).count(), state.bytesDone);
    state.bytesPerSecond = rate.bytesPerSecond();
    state.secondsLeft = rate.secondsLeft(state.bytesTotal);
    const std::string line = progressLine(state, language, stream.columns());
    if (line == drawn) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))) + line);
    drawn = line;
}

void progressDisplay::clear() {
    if (!enabled || drawn.empty()) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))));
    drawn.clear();
}
