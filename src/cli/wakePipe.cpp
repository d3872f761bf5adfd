#include "wakePipe.h"

#include <fcntl.h>
#include <unistd.h>

wakePipe::wakePipe() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
}

wakePipe::~wakePipe() {
    if (readEnd >= 0) ::close(readEnd);
    if (writeEnd >= 0) ::close(writeEnd);
}

void wakePipe::drain() const {
    char bytes[256];
    while (::read(readEnd, bytes, sizeof bytes) > 0) {
    }
}
