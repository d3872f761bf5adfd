/*
 * Turns each state into a line through progressLine and writes it over the previous one; drawn
 * remembers what must be erased first.
 */
#include "progressDisplay.h"

#include "platform/clock.h"
#include "platform/text.h"

progressDisplay::progressDisplay(const standardStream& stream, uiLanguage language)
    : stream(stream), language(language), enabled(stream.isConsole()) {}

void progressDisplay::show(progressState state) {
    if (!enabled) return;
    const std::uint64_t now = platform::steadyMilliseconds();
    // The first call starts the clock, so its sample stands at 0 seconds.
    if (!began) began = now;
    rate.note(static_cast<double>(now - *began) / 1000.0, state.bytesDone);
    state.bytesPerSecond = rate.bytesPerSecond();
    state.secondsLeft = rate.secondsLeft(state.bytesTotal);
    const std::string line = progressLine(state, language, stream.columns());
    // An unchanged line is not written again, which spares the terminal needless redrawing.
    if (line == drawn) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))) + line);
    drawn = line;
}

void progressDisplay::clear() {
    if (!enabled || drawn.empty()) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))));
    drawn.clear();
}
