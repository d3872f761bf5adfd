#pragma once
// Builds iPod database records byte by byte, for fixtures that show one
// shape each. Everything is little-endian, as in the files. Header lengths
// are parameters: each database version wrote its own.
#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

using bytes = std::string;

inline bytes le32(std::uint32_t v) {
    return bytes{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
}

inline void putWord(bytes& b, std::size_t offset, std::uint32_t v) { b.replace(offset, 4, le32(v)); }

// Offsets in a track record's header.
namespace mhit {
constexpr std::size_t id = 16, compilation = 30, rating = 31, lengthMs = 40, trackNumber = 44, trackTotal = 48,
                      year = 52, playCount = 80, lastPlayed = 88, discNumber = 92, discTotal = 96,
                      dateAdded = 104, skipCount = 156, mediaType = 208;
}

using words = std::vector<std::pair<std::size_t, std::uint32_t>>;

// A record: tag, header length, total length (header plus children), the
// given words in the header, then the children. Words past the header are
// left out, as a shorter header has no room for them.
inline bytes record(const bytes& tag, std::size_t headerLength, const bytes& children = {}, const words& fields = {}) {
    bytes header(headerLength, '\0');
    header.replace(0, 4, tag);
    putWord(header, 4, static_cast<std::uint32_t>(headerLength));
    putWord(header, 8, static_cast<std::uint32_t>(headerLength + children.size()));
    for (const auto& [offset, value] : fields) {
        if (offset + 4 <= headerLength) putWord(header, offset, value);
    }
    return header + children;
}

// A list record: a count where other records have their total length.
inline bytes list(const bytes& tag, std::uint32_t count, const bytes& items) {
    bytes header(0x5C, '\0');
    header.replace(0, 4, tag);
    putWord(header, 4, 0x5C);
    putWord(header, 8, count);
    return header + items;
}

inline bytes utf16le(const std::u16string& text) {
    bytes out;
    for (char16_t u : text) out += bytes{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
}

// The encoding word of a string record.
constexpr std::uint32_t utf16Text = 1, utf8Text = 2;

// A string record of the given type holding raw text bytes.
inline bytes stringRecordBytes(std::uint32_t type, const bytes& text, std::uint32_t encoding = utf16Text) {
    return record("mhod", 0x18,
                  le32(encoding) + le32(static_cast<std::uint32_t>(text.size())) + le32(1) + le32(0) + text,
                  {{12, type}});
}

inline bytes stringRecord(std::uint32_t type, const std::u16string& text) {
    return stringRecordBytes(type, utf16le(text));
}

// The location string of a file in iPod_Control/Music/F00: a track without
// one is no file's, and the reader keeps no such track.
inline bytes locationRecord(const std::u16string& fileName) {
    return stringRecord(2, u":iPod_Control:Music:F00:" + fileName);
}

inline bytes trackRecord(const words& fields, const bytes& strings, std::size_t headerLength = 0x184) {
    return record("mhit", headerLength, strings, fields);
}

inline bytes memberRecord(std::uint32_t trackId, std::size_t headerLength = 0x4C) {
    return record("mhip", headerLength, {}, {{24, trackId}});
}

inline bytes playlistRecord(const std::u16string& name, bool master, const std::vector<std::uint32_t>& ids,
                            bool smart = false, std::size_t headerLength = 0x6C) {
    bytes children = stringRecord(1, name);
    if (smart) children += stringRecordBytes(50, bytes(16, '\0'));
    for (std::uint32_t id : ids) children += memberRecord(id);
    bytes r = record("mhyp", headerLength, children, {{12, smart ? 2u : 1u}, {16, static_cast<std::uint32_t>(ids.size())}});
    r[20] = master ? 1 : 0;
    return r;
}

inline bytes dataSet(std::uint32_t type, const bytes& content) { return record("mhsd", 0x60, content, {{12, type}}); }

inline bytes database(const bytes& sets, std::size_t headerLength = 0xF4, std::uint32_t setCount = 2) {
    return record("mhbd", headerLength, sets, {{16, 0x19}, {20, setCount}});
}

// A database of tracks (id, title, location) and playlists, the usual way.
struct trackRow {
    std::uint32_t id;
    std::u16string title, location;
};

inline bytes simpleDatabase(const std::vector<trackRow>& tracks, const bytes& playlists = {}) {
    bytes items;
    for (const trackRow& t : tracks)
        items += trackRecord({{mhit::id, t.id}}, stringRecord(1, t.title) + stringRecord(2, t.location));
    bytes sets = dataSet(1, list("mhlt", static_cast<std::uint32_t>(tracks.size()), items));
    if (!playlists.empty()) sets += dataSet(2, playlists);
    return database(sets);
}

// The plain header as it is, everything after it through zlib: the form of
// iTunesCDB. Empty if zlib refuses.
inline bytes compressedForm(const bytes& plain) {
    const std::size_t header = static_cast<unsigned char>(plain[4]) | static_cast<unsigned char>(plain[5]) << 8;
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size() - header));
    bytes packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(plain.data() + header),
                 static_cast<uLong>(plain.size() - header)) != Z_OK)
        return {};
    packed.resize(packedSize);
    return plain.substr(0, header) + packed;
}

inline std::vector<unsigned char> asVector(const bytes& b) { return std::vector<unsigned char>(b.begin(), b.end()); }

}  // namespace fixture
