#pragma once
// The iPod's own track database: iTunesDB, or iTunesCDB (the same records
// with everything after the first header compressed by zlib), the
// "Play Counts" file of plays since the last sync, and the On-The-Go
// playlist files. Read only, front to back, without holding the file: every
// count and length in them is checked against the bytes that hold it, so
// time and memory stay in proportion to the file's size.
//
// The records are compact, as the largest iPods hold 40,000 tracks and
// more: their texts live in one pool of the database, those an album's
// tracks share once for all of them (a record gives them as views), a
// track's own title and location a byte a unit where they can (a record
// gives copies); the playlists' members are in one list. A record's views
// are valid while its database lives.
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
// sort orders, comments, podcast addresses, are passed over). The first
// two are each track's own; the rest it shares with its album.
enum class dbText : std::uint8_t { title, location, album, artist, genre, composer, albumArtist, fileType };
constexpr std::size_t dbTextCount = 8;
constexpr std::size_t ownTextCount = 2;

// Where the music folder's files are, as a location names them.
constexpr std::u16string_view musicFolderLocation = u":iPod_Control:Music:";

// The texts of a track that the other tracks of its album have too, kept
// once for all of them: a record names them by their place in the store.
struct sharedTexts {
    textPool::handle texts[dbTextCount - ownTextCount] = {};
    bool operator==(const sharedTexts& other) const;
};

// What a database's records point into.
struct recordStore {
    textPool texts;
    std::vector<sharedTexts> shared{1};  // the first: no texts at all
    std::vector<std::uint32_t> members;  // every playlist's, one after the other
};

// A track's numbers and where its texts are in its database's store: 64
// bytes, so a library of 40,000 tracks holds its records in 2.5 MB. The
// texts are read through the database (trackDatabase::record).
class dbTrack {
public:
    std::uint32_t id = 0;        // what playlists name the track by
    std::uint32_t position = 0;  // its place among the file's track records, as Play Counts counts
    std::uint32_t year = 0;
    std::uint32_t mediaType = 0;  // 1 audio, 2 video, 4 podcast, 8 audiobook ...
    std::uint32_t lengthMs = 0;
    // Seconds since 1904-01-01 in the iPod's local time; 0 for never.
    std::uint32_t dateAdded = 0, lastPlayed = 0;
    std::uint32_t lastSkipped = 0;  // as dateAdded
    // 0 for none, and for a number past largestTrackNumber, which no tag
    // reader takes for one either.
    std::uint16_t trackNumber = 0, trackTotal = 0, discNumber = 0, discTotal = 0;
    static constexpr std::uint32_t largestTrackNumber = 65535;
    static std::uint16_t numberOrNone(std::uint32_t number) {
        return number <= largestTrackNumber ? static_cast<std::uint16_t>(number) : 0;
    }
    std::uint8_t rating = 0;  // stars times 20
    bool compilation = false;

    // The database's counts with those of the plays since the sync: each
    // a 32-bit number, so the sum takes 33 bits.
    std::uint64_t playCount() const { return widened(plays, countFlags & playsCarry); }
    std::uint64_t skipCount() const { return widened(skips, countFlags & skipsCarry); }
    void setCounts(std::uint32_t playCount, std::uint32_t skipCount);
    void addCounts(std::uint32_t playCount, std::uint32_t skipCount);

private:
    friend class trackDatabase;
    friend class recordedTrack;
    static constexpr std::uint8_t playsCarry = 1, skipsCarry = 2;
    static std::uint64_t widened(std::uint32_t low, bool carry) { return std::uint64_t{carry} << 32 | low; }

    // In this order after rating and compilation, the record has no padding.
    std::uint8_t countFlags = 0;  // the counts' 33rd bits
    // Nearly every location begins with musicFolderLocation: its record
    // keeps the rest, a third of the text, and says so here.
    bool locationBelowMusic = false;
    std::uint32_t plays = 0, skips = 0;            // the low 32 bits of the counts
    textPool::handle ownTexts[ownTextCount] = {};  // packed: read as copies
    std::uint32_t shared = 0;                      // in recordStore::shared
};
static_assert(sizeof(dbTrack) <= 64, "a record stays small");

// A track's record with its texts, as its database gives it; valid while
// the database lives.
class recordedTrack {
public:
    recordedTrack(const dbTrack& track, const recordStore& store) : track(&track), store(&store) {}
    const dbTrack& numbers() const { return *track; }

    std::u16string title() const { return ownText(dbText::title); }
    // ":iPod_Control:Music:F00:ABCD.mp3"; empty for none.
    std::u16string location() const;
    // What follows ":iPod_Control:Music:" ("F00:ABCD.mp3"), into out, when
    // the record begins with it as written, as nearly all do; else out is
    // empty. out keeps its room, so a caller that reuses it allocates once.
    void locationAfterMusicFolder(std::u16string& out) const;
    std::u16string_view album() const { return text(dbText::album); }
    std::u16string_view artist() const { return text(dbText::artist); }
    std::u16string_view genre() const { return text(dbText::genre); }
    std::u16string_view composer() const { return text(dbText::composer); }
    std::u16string_view albumArtist() const { return text(dbText::albumArtist); }
    std::u16string_view fileType() const { return text(dbText::fileType); }  // "MPEG audio file" ...

private:
    std::u16string ownText(dbText field) const;
    std::u16string_view text(dbText field) const {
        return store->texts.at(store->shared[track->shared].texts[static_cast<std::size_t>(field) - ownTextCount]);
    }

    const dbTrack* track;
    const recordStore* store;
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
    // The library's list of every track. Its members are not kept: they
    // are the tracks, and a library's largest list.
    bool isMaster = false;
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

    // tracks[index] with its texts.
    recordedTrack record(std::size_t index) const { return {tracks[index], *records}; }

    // Building records, as the reader does and for tests: a track with the
    // given texts (its position the next one), a playlist with its members.
    dbTrack& addTrack(std::initializer_list<std::pair<dbText, std::u16string_view>> texts = {});
    void setText(dbTrack& track, dbText field, std::u16string_view text);
    dbPlaylist& addPlaylist(std::u16string_view name, const std::vector<std::uint32_t>& trackIds = {});

    // For the reader: the pool, the text of a location as a record keeps
    // it (locationBelowMusic says how), a track whose shared texts are
    // those in store().shared at sharedIndex, and the playlist whose
    // members are the store's from firstMember on.
    recordStore& store();
    textPool::handle addLocation(std::u16string_view location, bool& locationBelowMusic);
    dbTrack& addTrackRecord(const dbTrack& numbers, const textPool::handle (&ownTexts)[ownTextCount],
                            bool locationBelowMusic, std::uint32_t sharedIndex);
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
