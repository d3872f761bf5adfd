#include "windowedFile.h"

#include <algorithm>
#include <cstring>

bool windowedFile::open(const char16_t* path) {
    window.clear();
    if (!file.open(path)) return false;
    if (!file.size(fileSize)) {
        file.close();
        return false;
    }
    return true;
}

void windowedFile::close() {
    file.close();
    window.clear();
}

bool windowedFile::readAt(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (offset < 0) return false;
    if (count > windowSize) return readDirect(offset, out, count, delivered);
    const std::int64_t windowEnd = windowStart + static_cast<std::int64_t>(window.size());
    // A window that ended short ended at the end of the file: whatever lies
    // past it is past the end too, so it still answers.
    const bool reachesEnd = window.size() < windowSize;
    const bool inside = !window.empty() && offset >= windowStart &&
                        (offset + count <= windowEnd || (reachesEnd && offset <= windowEnd));
    if (!inside && !fill(offset)) return false;
    const std::int64_t available = windowStart + static_cast<std::int64_t>(window.size()) - offset;
    delivered = static_cast<std::uint32_t>(std::clamp<std::int64_t>(available, 0, count));
    if (delivered) std::memcpy(out, window.data() + (offset - windowStart), delivered);
    return true;
}

// Windows start on a 512-byte boundary: the brand check at offset 8 and
// the first header at 0 share one, and a disk reads whole sectors anyway.
bool windowedFile::fill(std::int64_t offset) {
    const std::int64_t start = offset & ~std::int64_t{511};
    window.resize(windowSize);
    std::uint32_t got = 0;
    if (!readDirect(start, window.data(), windowSize, got)) {
        window.clear();
        return false;
    }
    window.resize(got);
    windowStart = start;
    return true;
}

bool windowedFile::readDirect(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) {
    std::int64_t position = 0;
    return file.seekTo(offset, position) && position == offset && file.read(out, count, delivered);
}
