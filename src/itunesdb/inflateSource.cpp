/*
 * Unpacks a zlib stream as it is read, taking input from a byteStream and stopping once the output
 * passes a limit. read works only while the state is flowing; the end of the stream, an error or
 * too much output each end that state. finish tells which it was.
 */
#include "inflateSource.h"

#include <zlib.h>

#include <algorithm>

struct inflateSource::zlibStream {
    // Zeroed so that inflateInit finds null allocators and uses zlib's own.
    z_stream z{};
};

inflateSource::inflateSource(byteStream& packed, std::uint64_t limit)
    : packed(packed), stream(new zlibStream), limit(limit) {
    if (inflateInit(&stream->z) != Z_OK) now = state::broken;
}

inflateSource::~inflateSource() { inflateEnd(&stream->z); }

std::size_t inflateSource::read(unsigned char* into, std::size_t size) {
    std::size_t delivered = 0;
    while (delivered < size && now == state::flowing) {
        const unsigned char* input = nullptr;
        const std::size_t inputSize = packed.available(input);
        // One byte past the limit tells a stream that is too long from one
        // that ends exactly there.
        const std::uint64_t room = limit + 1 - produced;
        const auto outChunk = static_cast<uInt>(std::min<std::uint64_t>({size - delivered, room, 1u << 30}));
        z_stream& z = stream->z;
        z.next_in = const_cast<unsigned char*>(input);
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(inputSize, 1u << 30));
        z.next_out = into + delivered;
        z.avail_out = outChunk;
        const int status = inflate(&z, Z_NO_FLUSH);
        const std::size_t consumed = static_cast<std::size_t>(z.next_in - input);
        const std::size_t made = outChunk - z.avail_out;
        packed.advance(consumed);
        produced += made;
        delivered += made;
        if (status == Z_STREAM_END) now = state::ended;
        else if (status == Z_BUF_ERROR && inputSize == 0) now = state::broken;  // the file ended first
        else if (status != Z_OK && status != Z_BUF_ERROR) now = state::broken;
        if (produced > limit) {
            now = state::tooLong;
            // Takes the one extra byte back: with a limit of 100, the 101st byte is made but not
            // delivered.
            delivered -= static_cast<std::size_t>(produced - limit);
        }
    }
    return delivered;
}

inflateSource::state inflateSource::finish() {
    // Unpacks and drops whatever the caller left unread, since only reaching the end of the stream
    // shows that it is whole.
    unsigned char rest[16384];
    while (now == state::flowing) read(rest, sizeof rest);
    return now;
}
