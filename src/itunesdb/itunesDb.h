#pragma once
// The iPod's own track database: iTunesDB, or iTunesCDB (the same records
// with everything after the first header compressed by zlib), the
// "Play Counts" file of plays since the last sync, and the On-The-Go
// playlist files. Read only. Every count and length in them is checked
// against the bytes that hold it, so time and memory stay in proportion to
// the file's size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct dbTrack {
    std::uint32_t id = 0;  // what playlists name the track by
    std::u16string title, location, album, artist, genre, composer, albumArtist;
    std::u16string sortTitle, sortArtist, sortAlbum, sortAlbumArtist, sortComposer;
    std::uint32_t trackNumber = 0, trackTotal = 0, discNumber = 0, discTotal = 0;
    std::uint32_t year = 0;
    bool compilation = false;
    std::uint32_t mediaType = 0;  // 1 audio, 2 video, 4 podcast, 8 audiobook ...
    std::uint32_t rating = 0;     // stars times 20
    std::uint32_t playCount = 0, skipCount = 0;
    std::uint32_t lengthMs = 0;
    // Seconds since 1904-01-01 in the iPod's local time; 0 for never.
    std::uint32_t dateAdded = 0, lastPlayed = 0;
    std::uint32_t lastSkipped = 0;  // as dateAdded
};

struct dbPlaylist {
    std::u16string name;
    bool isMaster = false;  // the library's list of every track
    bool isSmart = false;   // members as the iPod last computed them
    std::vector<std::uint32_t> trackIds;  // in the playlist's order
};

struct trackDatabase {
    std::vector<dbTrack> tracks;  // in database order
    std::vector<dbPlaylist> playlists;
};

// A plain file holds at most this much. A compressed one may unpack to 128
// times its size or 32 MiB, whichever is more, never beyond this: a forged
// stream cannot take more memory than that.
constexpr std::size_t maximumDatabaseBytes = 256u << 20;
constexpr std::size_t maximumExpansion = 128;
constexpr std::size_t smallestUnpackLimit = 32u << 20;

// What a compressed file of that size may unpack to.
std::size_t unpackLimit(std::size_t compressedSize);

// The records of a whole database file, plain or compressed. False when
// the bytes are no database (tracks or playlists whose records are broken
// are left out, the rest is kept).
bool parseTrackDatabase(const unsigned char* bytes, std::size_t size, trackDatabase& out);
