#pragma once
// The zlib stream of a compressed database, unpacked as it is read: only
// zlib's own window is held, whatever the stream unpacks to.
#include <cstdint>
#include <memory>

#include "byteStream.h"

class inflateSource : public byteSource {
public:
    enum class state { flowing, ended, broken, tooLong };

    // The stream from the packed bytes' position on; it may unpack to at
    // most limit bytes.
    inflateSource(byteStream& packed, std::uint64_t limit);
    ~inflateSource() override;
    inflateSource(const inflateSource&) = delete;
    inflateSource& operator=(const inflateSource&) = delete;

    std::size_t read(unsigned char* into, std::size_t size) override;
    // Unpacks the rest, to learn whether the stream is whole and within the
    // limit: ended, broken or tooLong.
    state finish();

private:
    struct zlibStream;
    byteStream& packed;
    std::unique_ptr<zlibStream> stream;
    std::uint64_t limit, produced = 0;
    state now = state::flowing;
};
