#pragma once
// The iPod's own track database: iTunesDB, or iTunesCDB (the same records
// with everything after the first header compressed by zlib), the
// "Play Counts" file of plays since the last sync, and the On-The-Go
// playlist files. Read only, front to back, without holding the file: every
// count and length in them is checked against the bytes that hold it, so
// time and memory stay in proportion to the file's size.
//
// The records are compact, as the largest iPods hold 40,000 tracks and
// more: their texts live in one pool of the database (a record gives them
// as views), the playlists' members in one list. A record's texts are
// valid while its database lives.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textPool.h"

class byteSource;

// The texts a track keeps (the string records of these types; the rest,
// sort orders, comments, podcast addresses, are passed over).
enum class dbText : std::uint8_t { title, location, album, artist, genre, composer, albumArtist, fileType };
constexpr std::size_t dbTextCount = 8;

// Where the music folder's files are, as a location names them.
constexpr std::u16string_view musicFolderLocation = u":iPod_Control:Music:";

// What a database's records point into.
struct recordStore {
    textPool texts;
    std::vector<std::uint32_t> members;  // every playlist's, one after the other
};

class dbTrack {
public:
    std::uint64_t playCount = 0, skipCount = 0;  // with the plays since the sync: can pass 32 bits
    std::uint32_t id = 0;        // what playlists name the track by
    std::uint32_t position = 0;  // its place among the file's track records, as Play Counts counts
    std::uint32_t trackNumber = 0, trackTotal = 0, discNumber = 0, discTotal = 0;
    std::uint32_t year = 0;
    std::uint32_t mediaType = 0;  // 1 audio, 2 video, 4 podcast, 8 audiobook ...
    std::uint32_t lengthMs = 0;
    // Seconds since 1904-01-01 in the iPod's local time; 0 for never.
    std::uint32_t dateAdded = 0, lastPlayed = 0;
    std::uint32_t lastSkipped = 0;  // as dateAdded
    std::uint8_t rating = 0;  // stars times 20
    bool compilation = false;

    std::u16string_view title() const { return text(dbText::title); }
    // ":iPod_Control:Music:F00:ABCD.mp3"; empty for none.
    std::u16string location() const;
    // What follows ":iPod_Control:Music:" ("F00:ABCD.mp3") when the record
    // begins with it as written, as nearly all do; else empty. No copy.
    std::u16string_view locationAfterMusicFolder() const {
        return locationBelowMusic ? text(dbText::location) : std::u16string_view();
    }
    std::u16string_view album() const { return text(dbText::album); }
    std::u16string_view artist() const { return text(dbText::artist); }
    std::u16string_view genre() const { return text(dbText::genre); }
    std::u16string_view composer() const { return text(dbText::composer); }
    std::u16string_view albumArtist() const { return text(dbText::albumArtist); }
    std::u16string_view fileType() const { return text(dbText::fileType); }  // "MPEG audio file" ...

private:
    friend class trackDatabase;
    std::u16string_view text(dbText field) const {
        return store ? store->texts.at(texts[static_cast<std::size_t>(field)]) : std::u16string_view();
    }

    // Nearly every location begins with musicFolderLocation: its record
    // keeps the rest, a third of the text, and says so here.
    bool locationBelowMusic = false;
    const recordStore* store = nullptr;
    textPool::handle texts[dbTextCount] = {};
};

// A playlist's members as track ids, in the playlist's order.
class trackIdList {
public:
    trackIdList(const std::uint32_t* first, std::size_t count) : first(first), count(count) {}
    const std::uint32_t* begin() const { return first; }
    const std::uint32_t* end() const { return first + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::uint32_t operator[](std::size_t i) const { return first[i]; }

private:
    const std::uint32_t* first;
    std::size_t count;
};

class dbPlaylist {
public:
    bool isMaster = false;  // the library's list of every track
    bool isSmart = false;   // members as the iPod last computed them

    std::u16string_view name() const { return store ? store->texts.at(nameText) : std::u16string_view(); }
    trackIdList trackIds() const {
        return store && memberCount ? trackIdList(store->members.data() + firstMember, memberCount)
                                    : trackIdList(nullptr, 0);
    }

private:
    friend class trackDatabase;
    // After the flags, before the pointer: no padding between them.
    textPool::handle nameText = textPool::emptyText;
    std::uint32_t firstMember = 0, memberCount = 0;
    const recordStore* store = nullptr;
};

class trackDatabase {
public:
    std::vector<dbTrack> tracks;  // in database order
    std::vector<dbPlaylist> playlists;

    trackDatabase();
    trackDatabase(trackDatabase&&) noexcept;
    trackDatabase& operator=(trackDatabase&&) noexcept;
    ~trackDatabase();

    // Building records, as the reader does and for tests: a track with the
    // given texts (its position the next one), a playlist with its members.
    dbTrack& addTrack(std::initializer_list<std::pair<dbText, std::u16string_view>> texts = {});
    void setText(dbTrack& track, dbText field, std::u16string_view text);
    dbPlaylist& addPlaylist(std::u16string_view name, const std::vector<std::uint32_t>& trackIds = {});

    // For the reader: the pool, the text of a location as a record keeps
    // it (locationBelowMusic says how), and the playlist whose members are
    // the store's from firstMember on.
    recordStore& store();
    textPool::handle addLocation(std::u16string_view location, bool& locationBelowMusic);
    dbTrack& addTrackRecord(const dbTrack& numbers, const textPool::handle (&texts)[dbTextCount],
                            bool locationBelowMusic);
    dbPlaylist& addPlaylistRecord(bool isMaster, bool isSmart, textPool::handle name, std::size_t firstMember);

private:
    std::unique_ptr<recordStore> records;
};

// A plain file holds at most this much. A compressed one may unpack to 128
// times its size or 32 MiB, whichever is more, never beyond this: the time
// a forged stream takes stays bounded, and the stream is never held.
constexpr std::size_t maximumDatabaseBytes = 256u << 20;
constexpr std::size_t maximumExpansion = 128;
constexpr std::size_t smallestUnpackLimit = 32u << 20;

// What a compressed file of that size may unpack to.
std::size_t unpackLimit(std::size_t compressedSize);

enum class parseOutcome {
    parsed,
    notADatabase,  // no database, or a broken compressed stream
    tooLarge,      // the file, or what it unpacks to, passes the limits above
};

// The records of a whole database file, plain or compressed, read from
// source (fileSize bytes) front to back. Tracks or playlists whose records
// are broken are left out, and so are tracks without a location (no file
// of the iPod is theirs); the rest is kept.
parseOutcome readTrackDatabase(byteSource& source, std::uint64_t fileSize, trackDatabase& out);
// The same over a file's bytes in memory; true when parsed.
bool parseTrackDatabase(const unsigned char* bytes, std::size_t size, trackDatabase& out);
