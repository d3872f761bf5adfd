#pragma once
// What a file holds, told from its first bytes (and its last 128 for an
// ID3v1 tag), never from its name.
#include <cstdint>

#include "windowedFile.h"

enum class mediaKind {
    none,        // no media this program knows: a text, a picture, …
    mp4,         // ftyp at offset 4, or a file that begins with moov, mdat, free, skip or wide
    mpegAudio,   // an ID3v2 tag, or MPEG audio frames (after at most 16 KiB of other bytes)
    wave,        // RIFF … WAVE
    aiff,        // FORM … AIFF or AIFC
    audible,     // Audible's .aa: the number 0x57907536 at offset 4
    adts,        // AAC in ADTS frames
    flac,        // "fLaC"
    ogg,         // "OggS"
};

// True when the first `count` bytes of a file of `fileSize` bytes begin
// like MP4 of any brand: an ftyp box at offset 4, or a first box of type
// moov, mdat, free, skip or wide whose size can be one.
bool beginsLikeMp4(const unsigned char* bytes, std::uint32_t count, std::uint64_t fileSize);

// The kind of the open file; reads at most 16 KiB from its start (only a
// file that none of the signatures fit costs that much), a few frame
// headers, and its last 128 bytes when it looks for MPEG frames.
mediaKind sniffMedia(windowedFile& file);

// A short lower-case name of the kind ("mp3", "wav", …), for the dump tool.
const char* mediaKindName(mediaKind kind);
