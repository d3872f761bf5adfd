#include "mediaKind.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bytes.h"

namespace {

// How far into a file MPEG frames are looked for when something else (a
// broken tag, junk a tool left) comes first.
constexpr std::uint32_t junkLimit = 16 * 1024;
// Frames in a row that make a sync pattern believable; fewer are enough
// when the frames reach the end of the audio.
constexpr int framesInARow = 3;

// One MPEG audio frame header: which stream it belongs to and the frame's
// length in bytes; length 0 when the four bytes are no plausible header.
struct frameHeader {
    int version = 0;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    int layer = 0;    // 1, 2 or 3
    int sampleRate = 0;
    std::uint32_t length = 0;
    bool sameStream(const frameHeader& o) const {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

frameHeader mpegHeader(const unsigned char* b) {
    frameHeader h;
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return h;
    const int version = (b[1] >> 3) & 3;
    const int layerBits = (b[1] >> 1) & 3;
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    // Reserved values, and the free bitrate whose frames have no length.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return h;
    static const int kbits[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int rates[3] = {44100, 48000, 32000};
    h.version = version;
    h.layer = 4 - layerBits;
    h.sampleRate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const std::uint32_t bitrate = 1000u * kbits[version == 3 ? 0 : 1][h.layer - 1][bitrateIndex];
    const std::uint32_t padding = (b[2] >> 1) & 1;
    const std::uint32_t rate = static_cast<std::uint32_t>(h.sampleRate);
    if (h.layer == 1) h.length = (12 * bitrate / rate + padding) * 4;
    else if (h.layer == 3 && version != 3) h.length = 72 * bitrate / rate + padding;
    else h.length = 144 * bitrate / rate + padding;
    return h;
}

frameHeader adtsHeader(const unsigned char* b) {
    frameHeader h;
    if (b[0] != 0xFF || (b[1] & 0xF6) != 0xF0) return h;
    const int rateIndex = (b[2] >> 2) & 0xF;
    if (rateIndex > 12) return h;
    h.sampleRate = rateIndex + 1;
    const std::uint32_t length = ((b[3] & 3u) << 11) | (std::uint32_t{b[4]} << 3) | (b[5] >> 5);
    h.length = length >= 7 ? length : 0;
    return h;
}

// Whether frames of one stream follow each other from offset: enough of
// them in a row, or a run that ends exactly where the audio ends.
template <class parse>
bool framesFollow(windowedFile& file, std::uint64_t offset, std::uint64_t audioEnd, parse header) {
    unsigned char b[6];
    if (!file.readExactly(offset, b, 6)) return false;
    const frameHeader first = header(b);
    if (first.length == 0) return false;
    std::uint64_t at = offset + first.length;
    for (int count = 1; count < framesInARow; ++count) {
        if (at == audioEnd) return true;
        if (at > audioEnd || !file.readExactly(at, b, 6)) return false;
        const frameHeader next = header(b);
        if (next.length == 0 || !next.sameStream(first)) return false;
        at += next.length;
    }
    return true;
}

// The end of the audio: the start of a trailing ID3v1 tag, or the file's end.
std::uint64_t audioEnd(windowedFile& file) {
    const std::uint64_t size = file.size();
    char tag[3];
    if (size >= 128 && file.readExactly(size - 128, tag, 3) && std::memcmp(tag, "TAG", 3) == 0) return size - 128;
    return size;
}

// The size bytes are not checked: a tag with a broken size is still the
// start of an MP3, whose reader then reports the tag as broken.
bool isId3v2Header(const unsigned char* b, std::uint32_t n) {
    return n >= 10 && std::memcmp(b, "ID3", 3) == 0 && b[3] != 0xFF && b[4] != 0xFF;
}

// Frames at the start, as encoders write them, cost a few small reads;
// only otherwise is the start of the file read and searched.
bool isMpegAudio(windowedFile& file) {
    const std::uint64_t end = audioEnd(file);
    if (framesFollow(file, 0, end, mpegHeader)) return true;
    const std::uint32_t scan = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, junkLimit));
    std::vector<unsigned char> head(scan);
    std::uint32_t delivered = 0;
    if (scan == 0 || !file.readAt(0, head.data(), scan, delivered)) return false;
    for (std::uint32_t at = 1; at + 1 < delivered; ++at)
        if (head[at] == 0xFF && (head[at + 1] & 0xE0) == 0xE0 && framesFollow(file, at, end, mpegHeader))
            return true;
    return false;
}

}  // namespace

// ftyp at offset 4 is MP4 whatever its size says. A file that begins with
// one of the other box types must also begin with a size that can be one
// (0 to the end, 1 for the 64-bit form, or 8 up to the file's size), so
// that a text such as "I'm free" is not taken for one.
bool beginsLikeMp4(const unsigned char* b, std::uint32_t n, std::uint64_t fileSize) {
    if (n < 8) return false;
    if (std::memcmp(b + 4, "ftyp", 4) == 0) return true;
    const std::uint32_t size = bytes::be32(b);
    if (size > 1 && (size < 8 || size > fileSize)) return false;
    for (const char* type : {"moov", "mdat", "free", "skip", "wide"})
        if (std::memcmp(b + 4, type, 4) == 0) return true;
    return false;
}

mediaKind sniffMedia(windowedFile& file) {
    unsigned char b[12] = {};
    std::uint32_t n = 0;
    if (!file.readAt(0, b, sizeof b, n)) return mediaKind::none;
    if (beginsLikeMp4(b, n, file.size())) return mediaKind::mp4;
    if (isId3v2Header(b, n)) return mediaKind::mpegAudio;
    if (n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0) return mediaKind::wave;
    if (n >= 12 && std::memcmp(b, "FORM", 4) == 0 &&
        (std::memcmp(b + 8, "AIFF", 4) == 0 || std::memcmp(b + 8, "AIFC", 4) == 0))
        return mediaKind::aiff;
    if (n >= 8 && bytes::be32(b + 4) == 0x57907536) return mediaKind::audible;
    if (n >= 4 && std::memcmp(b, "fLaC", 4) == 0) return mediaKind::flac;
    if (n >= 4 && std::memcmp(b, "OggS", 4) == 0) return mediaKind::ogg;
    if (framesFollow(file, 0, file.size(), adtsHeader)) return mediaKind::adts;
    if (isMpegAudio(file)) return mediaKind::mpegAudio;
    return mediaKind::none;
}

const char* mediaKindName(mediaKind kind) {
    switch (kind) {
    case mediaKind::mp4: return "mp4";
    case mediaKind::mpegAudio: return "mp3";
    case mediaKind::wave: return "wav";
    case mediaKind::aiff: return "aiff";
    case mediaKind::audible: return "aa";
    case mediaKind::adts: return "aac";
    case mediaKind::flac: return "flac";
    case mediaKind::ogg: return "ogg";
    case mediaKind::none: break;
    }
    return "none";
}
