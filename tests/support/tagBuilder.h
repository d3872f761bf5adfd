#pragma once
// Builds ID3 tags, MPEG audio frames, RIFF (WAV) and IFF (AIFF) files byte
// by byte, for fixtures that show one quirk each.
#include <cstdint>
#include <memory>
#include <string>

#include "boxBuilder.h"
#include "metadata/tagReaderBase.h"
#include "tempFolder.h"

namespace fixture {

inline bytes le32(std::uint32_t v) {
    return bytes{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
}

inline bytes be24(std::uint32_t v) {
    return bytes{static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Seven bits a byte, as ID3v2 sizes are written.
inline bytes syncsafe(std::uint32_t v) {
    return bytes{static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
                 static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
}

// A frame of the given major version (2, 3 or 4) with its size written as
// that version writes it; plainSize writes a 2.4 size as a plain integer.
inline bytes id3Frame(int major, const bytes& id, const bytes& body, std::uint16_t flags = 0, bool plainSize = false) {
    const auto n = static_cast<std::uint32_t>(body.size());
    if (major == 2) return id + be24(n) + body;
    const bytes size = (major == 4 && !plainSize) ? syncsafe(n) : be32(n);
    return id + size + be16(flags) + body;
}

// A frame whose size field says whatever the test wants.
inline bytes id3FrameWithSize(const bytes& id, const bytes& size, const bytes& body) {
    return id + size + be16(0) + body;
}

// Text bodies: the encoding byte, then the text.
inline bytes latin1(const bytes& text) { return bytes(1, '\0') + text; }
inline bytes utf8(const bytes& text) { return bytes(1, '\3') + text; }
// UTF-16 of ASCII text; bom "le", "be" or "" (encoding 1), or encoding 2.
inline bytes utf16(const std::u16string& text, const std::string& bom, int encoding = 1) {
    bytes out(1, static_cast<char>(encoding));
    const bool little = bom != "be" && encoding == 1;
    if (bom == "le") out += "\xFF\xFE";
    if (bom == "be") out += "\xFE\xFF";
    for (const char16_t u : text) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += little ? bytes{lo, hi} : bytes{hi, lo};
    }
    return out;
}

// A whole ID3v2 tag: header, frames, padding zeros.
inline bytes id3Tag(int major, const bytes& frames, unsigned char flags = 0, std::size_t padding = 0) {
    const bytes content = frames + bytes(padding, '\0');
    return bytes("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
           syncsafe(static_cast<std::uint32_t>(content.size())) + content;
}

// A header whose size says whatever the test wants.
inline bytes id3TagWithSize(int major, std::uint32_t size, const bytes& content) {
    return bytes("ID3") + static_cast<char>(major) + '\0' + '\0' + syncsafe(size) + content;
}

// Every 0xFF gets a 0x00 after it, as unsynchronisation writes.
inline bytes unsynchronise(const bytes& in) {
    bytes out;
    for (const char c : in) {
        out += c;
        if (static_cast<unsigned char>(c) == 0xFF) out += '\0';
    }
    return out;
}

// count MPEG-1 Layer III frames of 32 kbit/s at 44.1 kHz: 104 bytes each.
inline bytes mpegFrames(int count) {
    bytes out;
    for (int i = 0; i < count; ++i) out += bytes("\xFF\xFB\x10\x00", 4) + bytes(100, '\0');
    return out;
}

// 128 bytes of ID3v1; a track above 0 makes it v1.1.
inline bytes id3v1(const bytes& title, const bytes& artist, const bytes& album, int track = 0,
                   unsigned char genre = 255, const bytes& comment = "") {
    auto field = [](bytes text, std::size_t width) {
        text.resize(width, '\0');
        return text;
    };
    bytes tag = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field("1999", 4);
    tag += track > 0 ? field(comment, 28) + '\0' + static_cast<char>(track) : field(comment, 30);
    return tag + static_cast<char>(genre);
}

// A RIFF chunk (little-endian size) or an IFF chunk (big-endian), padded
// to an even size.
inline bytes riffChunk(const bytes& id, const bytes& content) {
    return id + le32(static_cast<std::uint32_t>(content.size())) + content + bytes(content.size() & 1, '\0');
}
inline bytes iffChunk(const bytes& id, const bytes& content) {
    return id + be32(static_cast<std::uint32_t>(content.size())) + content + bytes(content.size() & 1, '\0');
}

inline bytes waveFile(const bytes& chunks) {
    const bytes body = "WAVE" + riffChunk("fmt ", bytes(16, '\1')) + chunks;
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

inline bytes aiffFile(const bytes& chunks, const bytes& type = "AIFF") {
    const bytes body = type + iffChunk("COMM", bytes(18, '\1')) + chunks;
    return "FORM" + be32(static_cast<std::uint32_t>(body.size())) + body;
}

// Writes the bytes to a file of its own and makes a reader of the given
// class for it; read() is left to the test, so that it can watch the read
// alone.
template <class reader>
class trackOnDisk {
public:
    explicit trackOnDisk(const bytes& content, const std::string& name = "ABCD.mp3")
        : path((folder / name).u16string()) {
        writeFile((folder / name).string(), content);
        track = std::make_unique<reader>(path.c_str());
    }

    tempFolder folder;
    std::u16string path;
    std::unique_ptr<reader> track;
    int result = 0;
};

// The same, read at once.
template <class reader>
class readAs : public trackOnDisk<reader> {
public:
    explicit readAs(const bytes& content, const std::string& name = "ABCD.mp3") : trackOnDisk<reader>(content, name) {
        this->result = this->track->read();
    }
};

}  // namespace fixture
