#include "progressDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "descriptorOutput.h"
#include "progressLine.h"

namespace {
constexpr const char* lineStartCleared = "\r\033[K";
}

progressDisplay::progressDisplay(int descriptor) : descriptor(descriptor), enabled(::isatty(descriptor) == 1) {}

// Asked at every redraw, so a resized window is followed.
int progressDisplay::columns() const {
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void progressDisplay::show(std::uint32_t processed, std::uint32_t total, const std::u16string& name) {
    if (!enabled) return;
    const std::string line = progressLine(processed, total, name, columns());
    if (line == drawn) return;
    writeAll(descriptor, lineStartCleared + line);
    drawn = line;
}

void progressDisplay::clear() {
    if (!enabled || drawn.empty()) return;
    writeAll(descriptor, lineStartCleared);
    drawn.clear();
}
