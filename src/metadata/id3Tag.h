#pragma once
// ID3 tags: version 2.2, 2.3 and 2.4 tags at a place in a file (the start of
// an MP3, an id3 chunk of a WAV or AIFF file) and the 128-byte ID3v1 tag at
// a file's end. Both fill trackFields by its rule (the first value that is
// not blank wins). Frames that are not read (cover art, private data, …)
// are stepped over without reading them.
#include <cstdint>

#include "trackFields.h"
#include "windowedFile.h"

enum class tagOutcome {
    absent,  // no ID3v2 header there
    whole,   // read to its end or its padding
    broken,  // stopped at a frame that is none or runs past the tag or the file;
             // the frames before it were read
};

struct id3v2Result {
    tagOutcome outcome = tagOutcome::absent;
    // The first byte after the tag as its header tells it (footer
    // included); may lie past the end of the file.
    std::uint64_t end = 0;
};

// Reads the tag whose header starts at start; limit is where the tag must
// end at the latest (the file's end, or the chunk's that holds it).
id3v2Result readId3v2(windowedFile& file, std::uint64_t start, std::uint64_t limit, trackFields& into);

// Fills from an ID3v1 or v1.1 tag in the last 128 bytes of the file, if one
// is there and starts at notBefore or later. True when there was one.
bool readId3v1(windowedFile& file, std::uint64_t notBefore, trackFields& into);
