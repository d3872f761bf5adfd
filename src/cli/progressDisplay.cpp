#include "progressDisplay.h"

#include "platform/text.h"
#include "progressLine.h"

progressDisplay::progressDisplay(const standardStream& stream) : stream(stream), enabled(stream.isConsole()) {}

void progressDisplay::show(std::uint32_t processed, std::uint32_t total, const std::u16string& name) {
    if (!enabled) return;
    const std::string line = progressLine(processed, total, name, stream.columns());
    if (line == drawn) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))) + line);
    drawn = line;
}

void progressDisplay::clear() {
    if (!enabled || drawn.empty()) return;
    stream.write(stream.lineEraser(columnsOf(platform::fromUtf8(drawn))));
    drawn.clear();
}
