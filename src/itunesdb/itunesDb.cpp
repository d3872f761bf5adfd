#include "itunesDb.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "metadata/bytes.h"
#include "metadata/tagText.h"

namespace {

// Every record starts with its tag, its header length and (except the two
// lists, which hold a count there) its total length, header included.
constexpr std::size_t recordPrefix = 12;
// The smallest track header any database version wrote; a shorter one is
// broken, and reading it would let 12 bytes of input cost a whole track.
constexpr std::size_t minimumTrackHeader = 0x9C;
constexpr std::size_t minimumPlaylistHeader = 0x30;
constexpr std::size_t minimumMemberHeader = 0x1C;
// A string record: its header, then position, byte length and two more
// words before the UTF-16LE text.
constexpr std::size_t stringPrefix = 16;

// One record inside the bytes that hold it; fields past its header read as
// 0, since older versions wrote shorter headers.
struct record {
    const unsigned char* at = nullptr;
    std::size_t headerLength = 0;
    std::size_t totalLength = 0;

    bool is(const char* tag) const { return std::memcmp(at, tag, 4) == 0; }
    std::uint32_t word(std::size_t offset) const { return offset + 4 <= headerLength ? bytes::le32(at + offset) : 0; }
    std::uint8_t byte(std::size_t offset) const { return offset < headerLength ? at[offset] : 0; }
};

// The bytes a walk steps through: a record's contents after its header.
struct region {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

region contentsOf(const record& r) { return {r.at + r.headerLength, r.totalLength - r.headerLength}; }

// Steps from record to record by each one's own lengths. A record whose
// lengths do not fit the bytes left ends the walk: nothing after it can be
// found (a data set excepted, see below). A list record (count in place of a total) spans only its header;
// its items follow it in the same region.
class recordWalk {
public:
    explicit recordWalk(region within) : bytes(within) {}

    bool next(record& r) {
        if (bytes.size - offset < recordPrefix) return false;
        r.at = bytes.data + offset;
        r.headerLength = bytes::le32(r.at + 4);
        const std::size_t left = bytes.size - offset;
        if (r.headerLength < recordPrefix || r.headerLength > left) return false;
        r.totalLength = (r.is("mhlt") || r.is("mhlp")) ? r.headerLength : bytes::le32(r.at + 8);
        // A data set cut short by the end of the file still holds whole
        // tracks before the cut.
        if (r.totalLength > left && r.is("mhsd")) r.totalLength = left;
        if (r.totalLength < r.headerLength || r.totalLength > left) return false;
        offset += r.totalLength;
        return true;
    }

private:
    region bytes;
    std::size_t offset = 0;
};

// UTF-16LE, or big-endian when a byte-order mark says so; the mark itself
// is no text.
std::u16string decodeText(const unsigned char* p, std::size_t count) {
    const bytes::byteOrder order = bytes::takeByteOrderMark(p, count, bytes::byteOrder::little);
    std::u16string text = bytes::utf16(p, count, order);
    text.erase(std::remove_if(text.begin(), text.end(), [](char16_t unit) { return !keepsTextUnit(unit); }),
               text.end());
    return text;
}

// The text of a string record; false when the record holds none.
bool stringOf(const record& r, std::u16string& text) {
    const region body = contentsOf(r);
    if (body.size < stringPrefix) return false;
    const std::size_t length = bytes::le32(body.data + 4);
    if (length > body.size - stringPrefix) return false;
    text = decodeText(body.data + stringPrefix, length);
    return true;
}

std::u16string* trackText(dbTrack& track, std::uint32_t type) {
    switch (type) {
        case 1: return &track.title;
        case 2: return &track.location;
        case 3: return &track.album;
        case 4: return &track.artist;
        case 5: return &track.genre;
        case 12: return &track.composer;
        case 22: return &track.albumArtist;
        case 23: return &track.sortArtist;
        case 27: return &track.sortTitle;
        case 28: return &track.sortAlbum;
        case 29: return &track.sortAlbumArtist;
        case 30: return &track.sortComposer;
        default: return nullptr;  // file type, comment, podcast URLs ...
    }
}

void readTrackNumbers(const record& r, dbTrack& track) {
    track.id = r.word(16);
    track.compilation = r.byte(30) != 0;
    track.rating = r.byte(31);
    track.lengthMs = r.word(40);
    track.trackNumber = r.word(44);
    track.trackTotal = r.word(48);
    track.year = r.word(52);
    track.playCount = r.word(80);
    track.lastPlayed = r.word(88);
    track.discNumber = r.word(92);
    track.discTotal = r.word(96);
    track.dateAdded = r.word(104);
    track.skipCount = r.word(156);
    track.lastSkipped = r.word(160);
    track.mediaType = r.word(208);
}

void readTrack(const record& r, trackDatabase& out) {
    dbTrack track;
    readTrackNumbers(r, track);
    recordWalk strings(contentsOf(r));
    for (record child; strings.next(child);) {
        if (!child.is("mhod")) continue;
        std::u16string* field = trackText(track, child.word(12));
        if (field) stringOf(child, *field);
    }
    out.tracks.push_back(std::move(track));
}

void readTracks(region set, trackDatabase& out) {
    recordWalk walk(set);
    for (record r; walk.next(r);) {
        if (r.is("mhit") && r.headerLength >= minimumTrackHeader) readTrack(r, out);
        // The list's count, as far as the set has room for that many tracks.
        if (r.is("mhlt")) out.tracks.reserve(std::min<std::size_t>(bytes::le32(r.at + 8), set.size / minimumTrackHeader));
    }
}

// Smart playlists carry their rules in string records of these types.
bool isSmartRule(std::uint32_t type) { return type == 50 || type == 51; }

void readPlaylist(const record& r, trackDatabase& out) {
    dbPlaylist playlist;
    playlist.isMaster = r.byte(20) != 0;
    recordWalk children(contentsOf(r));
    for (record child; children.next(child);) {
        if (child.is("mhod")) {
            const std::uint32_t type = child.word(12);
            if (type == 1) stringOf(child, playlist.name);
            if (isSmartRule(type)) playlist.isSmart = true;
        } else if (child.is("mhip") && child.headerLength >= minimumMemberHeader) {
            playlist.trackIds.push_back(child.word(24));
        }
    }
    out.playlists.push_back(std::move(playlist));
}

void readPlaylists(region set, trackDatabase& out) {
    recordWalk walk(set);
    for (record r; walk.next(r);) {
        if (r.is("mhyp") && r.headerLength >= minimumPlaylistHeader) readPlaylist(r, out);
    }
}

// Data set types: 1 tracks, 2 playlists; 3 repeats the playlists for the
// podcast menu, 4 albums, 5 the iPod's own category lists.
void readDataSets(region sets, trackDatabase& out) {
    bool playlistsRead = false;
    recordWalk walk(sets);
    for (record r; walk.next(r);) {
        if (!r.is("mhsd")) continue;
        const std::uint32_t type = r.word(12);
        if (type == 1) readTracks(contentsOf(r), out);
        if (type == 2 && !playlistsRead) {
            readPlaylists(contentsOf(r), out);
            playlistsRead = true;
        }
    }
}

// The stream after the plain header, unpacked into at most limit bytes;
// false for a broken stream or one that would unpack to more.
bool inflateAll(region packed, std::size_t limit, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(packed.data);
    std::size_t inputLeft = packed.size;
    out.resize(std::min<std::size_t>(limit, std::max<std::size_t>(packed.size * 4, 4096)));
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() == limit) break;
            // reserve first: growing by resize alone may take twice the limit.
            const std::size_t larger = std::min(limit, out.size() * 2);
            out.reserve(larger);
            out.resize(larger);
        }
        const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
        const uInt outChunk = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
        stream.avail_in = inChunk;
        stream.next_out = out.data() + produced;
        stream.avail_out = outChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        inputLeft -= inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break;  // input ended early
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&stream);
    out.resize(produced);
    return status == Z_STREAM_END;
}

// A zlib stream's first two bytes: deflate with a window of at most 32 KiB,
// and a check that makes them a multiple of 31. No record tag passes it.
bool startsLikeZlib(region bytes) {
    return bytes.size >= 2 && (bytes.data[0] & 0x0F) == 8 && (bytes.data[0] >> 4) <= 7 &&
           (bytes.data[0] << 8 | bytes.data[1]) % 31 == 0;
}

}  // namespace

std::size_t unpackLimit(std::size_t compressedSize) {
    if (compressedSize >= maximumDatabaseBytes / maximumExpansion) return maximumDatabaseBytes;
    return std::max(smallestUnpackLimit, compressedSize * maximumExpansion);
}

bool parseTrackDatabase(const unsigned char* bytes, std::size_t size, trackDatabase& out) {
    out = trackDatabase{};
    if (size > maximumDatabaseBytes) return false;
    if (size < recordPrefix || std::memcmp(bytes, "mhbd", 4) != 0) return false;
    const std::size_t headerLength = bytes::le32(bytes + 4);
    if (headerLength < recordPrefix || headerLength > size) return false;
    // The total length is not trusted: a file cut short still gives what it
    // holds, and the compressed form's total counts the packed bytes.
    const region rest{bytes + headerLength, size - headerLength};
    if (!startsLikeZlib(rest)) {
        readDataSets(rest, out);
        return true;
    }
    std::vector<unsigned char> unpacked;
    if (!inflateAll(rest, unpackLimit(size), unpacked)) return false;
    readDataSets({unpacked.data(), unpacked.size()}, out);
    return true;
}
