#include "windowedFile.h"

#include <algorithm>
#include <cstring>

bool windowedFile::open(const char16_t* path) {
    close();
    if (!owned.open(path)) return false;
    file = &owned;
    return learnSize();
}

bool windowedFile::attach(platform::readableFile& opened) {
    close();
    file = &opened;
    return learnSize();
}

bool windowedFile::learnSize() {
    if (file->size(fileSize)) return true;
    close();
    return false;
}

void windowedFile::close() {
    owned.close();
    file = nullptr;
    window.clear();
}

// A read is served from the window as far as the window reaches, and the
// rest from a window moved on (or, for a long rest, straight from the file),
// until every byte that the file holds there has been delivered.
bool windowedFile::readAt(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (offset < 0) return false;
    auto* to = static_cast<unsigned char*>(out);
    while (delivered < count) {
        const std::int64_t at = offset + delivered;
        const std::uint32_t wanted = count - delivered;
        const std::int64_t windowEnd = windowStart + static_cast<std::int64_t>(window.size());
        if (!window.empty() && at >= windowStart && at < windowEnd) {
            const auto part = static_cast<std::uint32_t>(std::min<std::int64_t>(wanted, windowEnd - at));
            std::memcpy(to + delivered, window.data() + (at - windowStart), part);
            delivered += part;
            continue;
        }
        // A window that ended short ended at the end of the file: nothing
        // lies past it.
        if (!window.empty() && window.size() < windowSize && at >= windowEnd) return true;
        if (wanted >= windowSize) {
            std::uint32_t got = 0;
            const bool ok = readDirect(at, to + delivered, wanted, got);
            delivered += got;
            return ok;
        }
        if (!fill(at)) return false;
        if (windowStart + static_cast<std::int64_t>(window.size()) <= at) return true;
    }
    return true;
}

// Windows start on a 512-byte boundary: the brand check at offset 8 and
// the first header at 0 share one, and a disk reads whole sectors anyway.
// A window ends at the size the file had at its open: a read past it would
// cost one more system call to learn that nothing is there.
bool windowedFile::fill(std::int64_t offset) {
    const std::int64_t start = offset & ~std::int64_t{511};
    const std::uint64_t left = fileSize > static_cast<std::uint64_t>(start) ? fileSize - start : 0;
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(windowSize, left));
    window.resize(count);
    std::uint32_t got = 0;
    if (!readDirect(start, window.data(), count, got)) {
        window.clear();
        return false;
    }
    window.resize(got);
    windowStart = start;
    return true;
}

bool windowedFile::readDirect(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) {
    return file && file->readAt(offset, out, count, delivered);
}
