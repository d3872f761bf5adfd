#pragma once
// The database files read front to back through a small window, so that no
// reading holds a whole file or its unpacked form: the records are walked
// as they arrive, each field taken from the window and the rest passed over.
#include <cstddef>
#include <cstdint>
#include <memory>

// Where the bytes come from, in order.
class byteSource {
public:
    virtual ~byteSource() = default;
    // Up to size bytes into `into`; fewer only at the end (or on a failure).
    virtual std::size_t read(unsigned char* into, std::size_t size) = 0;
    // Passes over up to count bytes; the number passed over, fewer only at
    // the end. By default read and dropped.
    virtual std::uint64_t skip(std::uint64_t count);
};

// The largest window: room for a record's header and the longest string
// that is read.
constexpr std::size_t streamWindowBytes = 64u << 10;

class byteStream {
public:
    // Over bytes that are in memory already: no window of its own.
    byteStream(const unsigned char* bytes, std::size_t size);
    // Over a source of (at most about) sizeHint bytes.
    byteStream(byteSource& source, std::uint64_t sizeHint);
    byteStream(const byteStream&) = delete;
    byteStream& operator=(const byteStream&) = delete;

    // The next count bytes, which stay next; null when the bytes end first
    // or count exceeds the window.
    const unsigned char* peek(std::size_t count);
    // Moves forward to an absolute position (one behind the current stays
    // where it is); false when the bytes end first.
    bool skipTo(std::uint64_t target);
    std::uint64_t position() const { return at; }
    // What the window holds from the position on, refilled when empty: 0
    // only at the end.
    std::size_t available(const unsigned char*& bytes);
    // Moves past count of the bytes available() gave.
    void advance(std::size_t count) { begin += count, at += count; }

private:
    void refill();

    byteSource* source = nullptr;  // none over memory
    std::unique_ptr<unsigned char[]> window;
    const unsigned char* data = nullptr;
    std::size_t capacity = 0, begin = 0, end = 0;
    std::uint64_t at = 0;  // the position of data[begin]
};
