/*
 * Sends bytes through ::write until none remain; a line writer falls silent after its first
 * failure.
 */
#include "descriptorOutput.h"

#include <unistd.h>

#include <cerrno>

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(descriptor, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // One write may take 4 of 10 bytes; the loop sends the other 6.
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

void lineOutput::write(std::string_view text) {
    if (!failed) failed = !writeAll(descriptor, text);
}
