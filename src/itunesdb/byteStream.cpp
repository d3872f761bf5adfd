/*
 * Keeps a sliding window over a source, or over bytes already in memory, and moves forward only.
 * peek and available refill the window when it runs short; advance and skipTo move begin and the
 * absolute position together. Bytes past the window are left to the source's skip, which a source
 * may override to avoid reading them.
 */
#include "byteStream.h"

#include <algorithm>
#include <cstring>

std::uint64_t byteSource::skip(std::uint64_t count) {
    unsigned char dropped[4096];
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t got = read(dropped, static_cast<std::size_t>(std::min<std::uint64_t>(count - done, sizeof dropped)));
        if (got == 0) break;
        done += got;
    }
    return done;
}

byteStream::byteStream(const unsigned char* bytes, std::size_t size) : data(bytes), capacity(size), end(size) {}

namespace {

// A small file needs no more window than itself.
std::size_t windowFor(std::uint64_t sizeHint) {
    // The lower bound of 1 leaves room to read even when the hint is 0.
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(sizeHint, 1, streamWindowBytes));
}

}  // namespace

byteStream::byteStream(byteSource& source, std::uint64_t sizeHint)
    : source(&source), window(new unsigned char[windowFor(sizeHint)]), capacity(windowFor(sizeHint)) {
    data = window.get();
}

void byteStream::refill() {
    if (!source) return;
    if (begin > 0) {
        // Unread bytes move to the front to make room, so pointers given by an earlier peek or
        // available no longer hold.
        std::memmove(window.get(), window.get() + begin, end - begin);
        end -= begin, begin = 0;
    }
    while (end < capacity) {
        const std::size_t got = source->read(window.get() + end, capacity - end);
        if (got == 0) break;
        end += got;
    }
}

const unsigned char* byteStream::peek(std::size_t count) {
    // A count above the capacity could never fit, so it gives null without a refill.
    if (end - begin < count && count <= capacity) refill();
    return end - begin >= count ? data + begin : nullptr;
}

bool byteStream::skipTo(std::uint64_t target) {
    if (target <= at) return true;
    const std::uint64_t distance = target - at;
    if (distance <= end - begin) {
        advance(static_cast<std::size_t>(distance));
        return true;
    }
    const std::uint64_t beyond = distance - (end - begin);
    at += end - begin;
    begin = end = 0;
    if (!source) return false;
    const std::uint64_t passed = source->skip(beyond);
    at += passed;
    return passed == beyond;
}

std::size_t byteStream::available(const unsigned char*& bytes) {
    if (begin == end) refill();
    bytes = data + begin;
    return end - begin;
}
