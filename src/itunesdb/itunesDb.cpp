#include "itunesDb.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "byteStream.h"
#include "inflateSource.h"
#include "metadata/bytes.h"
#include "metadata/tagText.h"
#include "platform/text.h"

namespace {

// Every record starts with its tag, its header length and (except the two
// lists, which hold a count there) its total length, header included.
constexpr std::size_t recordPrefix = 12;
// The smallest track header any database version wrote; a shorter one is
// broken, and reading it would let 12 bytes of input cost a whole track.
constexpr std::size_t minimumTrackHeader = 0x9C;
constexpr std::size_t minimumPlaylistHeader = 0x30;
constexpr std::size_t minimumMemberHeader = 0x1C;
// A string record's contents: encoding, byte length and two more words
// before the text.
constexpr std::size_t stringPrefix = 16;
constexpr std::uint32_t utf8Encoding = 2;  // 1 (or 0) is UTF-16LE
// A track kept has a location: a string record of at least a character.
constexpr std::size_t smallestLocation = 0x18 + stringPrefix + 1;
// Enough bytes of a string for one unit more than maximumTextUnits, in
// either encoding (a byte-order mark before them); UTF-8 takes at most
// three bytes a unit.
constexpr std::size_t utf16BytesRead = 2 * (maximumTextUnits + 1) + 2;
constexpr std::size_t utf8BytesRead = 3 * (maximumTextUnits + 1) + 3;

// Where a track record's header holds what is read, as libgpod names them.
namespace mhit {
constexpr std::size_t uniqueId = 0x10;     // the id playlists name the track by
constexpr std::size_t compilation = 0x1E;  // 1 for a track of a compilation
constexpr std::size_t rating = 0x1F;       // stars times 20
constexpr std::size_t trackLength = 0x28;  // milliseconds
constexpr std::size_t trackNumber = 0x2C;
constexpr std::size_t trackTotal = 0x30;   // tracks on the album
constexpr std::size_t year = 0x34;
constexpr std::size_t playCount = 0x50;    // up to the last sync
constexpr std::size_t lastPlayed = 0x58;   // seconds since 1904, the iPod's local time
constexpr std::size_t discNumber = 0x5C;
constexpr std::size_t discTotal = 0x60;
constexpr std::size_t dateAdded = 0x68;    // seconds since 1904
constexpr std::size_t skipCount = 0x9C;    // from iTunes 4.7.1's headers on
constexpr std::size_t lastSkipped = 0xA0;  // seconds since 1904, the iPod's local time
constexpr std::size_t mediaType = 0xD0;    // from iTunes 7.0's headers on
}  // namespace mhit
constexpr std::size_t playlistIsMaster = 0x14;  // in a playlist's header: 1 for the library's list
constexpr std::size_t memberTrackId = 0x18;     // in a member's header
constexpr std::size_t dataSetType = 0x0C;       // in a data set's header
constexpr std::size_t stringType = 0x0C;        // in a string record's header
// The header bytes kept of a record: every field above lies within them,
// and the rest of a longer header is passed over.
constexpr std::size_t headerBytesKept = mhit::mediaType + 4;

// A walk's region may end where the bytes end, unknown in advance (an
// unpacked stream).
constexpr std::uint64_t unbounded = ~std::uint64_t{0};

// One record: where it lies in the stream, and the first bytes of its
// header. Fields past the header read as 0, since older versions wrote
// shorter headers.
struct record {
    char tag[4] = {};
    std::uint64_t start = 0, contents = 0, end = 0;  // the record, after its header, after it
    unsigned char header[headerBytesKept] = {};
    std::size_t held = 0;

    bool is(const char* name) const { return std::memcmp(tag, name, 4) == 0; }
    std::uint64_t headerLength() const { return contents - start; }
    std::uint32_t word(std::size_t offset) const { return offset + 4 <= held ? bytes::le32(header + offset) : 0; }
    std::uint8_t byte(std::size_t offset) const { return offset < held ? header[offset] : 0; }
};

// The next record of a region that ends at end, when its lengths fit what
// is left. A list record (count in place of a total) spans only its header;
// its items follow it in the same region. A data set cut short by the end
// of the file still holds whole tracks before the cut.
bool nextRecord(byteStream& in, std::uint64_t end, record& r) {
    r.start = in.position();
    const std::uint64_t left = end == unbounded ? unbounded : end - r.start;
    const unsigned char* prefix = left >= recordPrefix ? in.peek(recordPrefix) : nullptr;
    if (!prefix) return false;
    std::memcpy(r.tag, prefix, 4);
    const std::uint64_t headerLength = bytes::le32(prefix + 4);
    std::uint64_t total = (r.is("mhlt") || r.is("mhlp")) ? headerLength : bytes::le32(prefix + 8);
    if (headerLength < recordPrefix || headerLength > left) return false;
    if (total > left && r.is("mhsd")) total = left;
    if (total < headerLength || total > left) return false;
    r.held = static_cast<std::size_t>(std::min<std::uint64_t>(headerLength, headerBytesKept));
    const unsigned char* header = in.peek(r.held);
    if (!header) return false;
    std::memcpy(r.header, header, r.held);
    r.contents = r.start + headerLength;
    r.end = r.start + total;
    return true;
}

// Steps from record to record by each one's own lengths, to end. A record
// whose lengths do not fit the bytes left, or whose bytes end early, ends
// the walk: nothing after it can be found.
template <class visitor>
void walkRecords(byteStream& in, std::uint64_t end, visitor&& visit) {
    for (record r; nextRecord(in, end, r);) {
        visit(r);
        if (!in.skipTo(r.end)) return;
    }
}

// Walks a record's children.
template <class visitor>
void walkChildren(byteStream& in, const record& parent, visitor&& visit) {
    if (in.skipTo(parent.contents)) walkRecords(in, parent.end, visit);
}

// UTF-16LE, or big-endian when a byte-order mark says so; the mark itself
// is no text.
std::u16string decodeUtf16(const unsigned char* p, std::size_t count) {
    const bytes::byteOrder order = bytes::takeByteOrderMark(p, count, bytes::byteOrder::little);
    return bytes::utf16(p, count, order);
}

// A leading byte-order mark is no text.
std::u16string decodeUtf8(const unsigned char* p, std::size_t count) {
    if (count >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3, count -= 3;
    return platform::fromUtf8(std::string_view(reinterpret_cast<const char*>(p), count));
}

// The text of a string record, cut at maximumTextUnits; false when the
// record holds none. Only the bytes that can give the units kept are read:
// they give one unit more, so a character that the read cut in two, or a
// surrogate pair that the limit cuts, falls beyond the cut.
bool readString(byteStream& in, const record& r, std::u16string& text) {
    if (r.end - r.contents < stringPrefix || !in.skipTo(r.contents)) return false;
    const unsigned char* prefix = in.peek(stringPrefix);
    if (!prefix) return false;
    const bool isUtf8 = bytes::le32(prefix) == utf8Encoding;
    const std::uint64_t length = bytes::le32(prefix + 4);
    if (length > r.end - r.contents - stringPrefix) return false;
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(length, isUtf8 ? utf8BytesRead : utf16BytesRead));
    const unsigned char* body = in.peek(stringPrefix + taken);
    if (!body) return false;
    text = isUtf8 ? decodeUtf8(body + stringPrefix, taken) : decodeUtf16(body + stringPrefix, taken);
    text.resize(cutText(text).size());
    text = cleanTagText(std::move(text));
    return true;
}

// The string record types of the texts a track keeps.
constexpr std::pair<std::uint32_t, dbText> trackTextTypes[] = {
    {1, dbText::title},  {2, dbText::location}, {3, dbText::album},     {4, dbText::artist},
    {5, dbText::genre},  {6, dbText::fileType}, {12, dbText::composer}, {22, dbText::albumArtist},
};

const dbText* trackTextOf(std::uint32_t type) {
    for (const auto& [t, field] : trackTextTypes) {
        if (t == type) return &field;
    }
    return nullptr;
}

void readTrackNumbers(const record& r, dbTrack& track) {
    track.id = r.word(mhit::uniqueId);
    track.compilation = r.byte(mhit::compilation) != 0;
    track.rating = r.byte(mhit::rating);
    track.lengthMs = r.word(mhit::trackLength);
    track.trackNumber = dbTrack::numberOrNone(r.word(mhit::trackNumber));
    track.trackTotal = dbTrack::numberOrNone(r.word(mhit::trackTotal));
    track.year = r.word(mhit::year);
    track.setCounts(r.word(mhit::playCount), r.word(mhit::skipCount));
    track.lastPlayed = r.word(mhit::lastPlayed);
    track.discNumber = dbTrack::numberOrNone(r.word(mhit::discNumber));
    track.discTotal = dbTrack::numberOrNone(r.word(mhit::discTotal));
    track.dateAdded = r.word(mhit::dateAdded);
    track.lastSkipped = r.word(mhit::lastSkipped);
    track.mediaType = r.word(mhit::mediaType);
}

// Room for what a list claims, as far as its region has bytes for such
// items and never more than a real database needs (a list larger grows as
// its items arrive).
std::size_t roomFor(std::uint32_t claimed, std::uint64_t regionBytes, std::size_t smallestItem, std::size_t itemBytes) {
    constexpr std::uint64_t largestReservation = 32u << 20;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>({claimed, regionBytes / smallestItem, largestReservation / itemBytes}));
}

// Keeps each distinct set of shared texts once in the store; its table
// lives only while a database is read. The texts are interned, so two
// sets of the same texts have the same handles.
class sharedTextsInterner {
public:
    explicit sharedTextsInterner(recordStore& store) : store(store) {}

    std::uint32_t add(const sharedTexts& texts) {
        if (texts == sharedTexts{}) return 0;
        if (2 * (store.shared.size() + 1) > slots.size()) grow();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashOf(texts) & mask;; i = (i + 1) & mask) {
            if (slots[i] == 0) {
                slots[i] = static_cast<std::uint32_t>(store.shared.size());
                store.shared.push_back(texts);
                return slots[i];
            }
            if (store.shared[slots[i]] == texts) return slots[i];
        }
    }

private:
    static std::size_t hashOf(const sharedTexts& texts) {
        std::uint64_t hash = 0;
        for (textPool::handle text : texts.texts) hash = (hash ^ text) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(hash >> 24);
    }

    void grow() {
        slots.assign(std::max<std::size_t>(64, 2 * slots.size()), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::uint32_t index = 1; index < store.shared.size(); ++index) {
            std::size_t i = hashOf(store.shared[index]) & mask;
            while (slots[i] != 0) i = (i + 1) & mask;
            slots[i] = index;
        }
    }

    recordStore& store;
    // Indices in the store; 0 marks a free slot, as the first set, of no
    // texts, is found without the table.
    std::vector<std::uint32_t> slots;
};

// What one reading shares: the database it fills, the interners of its
// texts, one scratch text, the track records seen so far, and the room the
// lists claim, reserved when their first item is kept (a forged list of
// nothing but broken or nameless items reserves none).
struct reading {
    trackDatabase& out;
    textInterner texts;
    sharedTextsInterner shared;
    std::u16string scratch;
    bool locationBelowMusic = false;  // of the track in hand
    std::uint32_t trackRecords = 0;
    std::size_t tracksClaimed = 0, playlistsClaimed = 0;

    explicit reading(trackDatabase& out) : out(out), texts(out.store().texts), shared(out.store()) {}
};

// A title or a location is one track's own: kept packed, apart from the
// interner, whose table stays small.
textPool::handle storeText(reading& state, dbText field, std::u16string_view text) {
    if (field == dbText::location) return state.out.addLocation(text, state.locationBelowMusic);
    return field == dbText::title ? state.out.store().texts.addPacked(text) : state.texts.add(text);
}

void readTrack(byteStream& in, const record& r, reading& state) {
    dbTrack track;
    state.locationBelowMusic = false;
    readTrackNumbers(r, track);
    track.position = state.trackRecords++;
    if (r.headerLength() < minimumTrackHeader) return;
    textPool::handle texts[dbTextCount] = {};
    walkChildren(in, r, [&](const record& child) {
        const dbText* field = child.is("mhod") ? trackTextOf(child.word(stringType)) : nullptr;
        if (field && readString(in, child, state.scratch))
            texts[static_cast<std::size_t>(*field)] = storeText(state, *field, state.scratch);
    });
    // A record whose bytes end early is broken; one without a location
    // names no file, and a forged database of a million of them stays
    // small.
    if (!in.skipTo(r.end) || texts[static_cast<std::size_t>(dbText::location)] == textPool::emptyText) return;
    if (state.out.tracks.empty()) state.out.tracks.reserve(state.tracksClaimed);
    const textPool::handle own[ownTextCount] = {texts[0], texts[1]};
    sharedTexts shared;
    std::copy(std::begin(texts) + ownTextCount, std::end(texts), std::begin(shared.texts));
    state.out.addTrackRecord(track, own, state.locationBelowMusic, state.shared.add(shared));
}

void readTracks(byteStream& in, const record& set, reading& state) {
    walkChildren(in, set, [&](const record& r) {
        if (r.is("mhit")) readTrack(in, r, state);
        if (r.is("mhlt")) state.tracksClaimed = roomFor(r.word(8), set.end - r.end, minimumTrackHeader + smallestLocation, sizeof(dbTrack));
    });
}

// Smart playlists carry their rules in string records of these types.
bool isSmartRule(std::uint32_t type) { return type == 50 || type == 51; }

void readPlaylist(byteStream& in, const record& r, reading& state) {
    std::vector<std::uint32_t>& members = state.out.store().members;
    const std::size_t firstMember = members.size();
    const bool isMaster = r.byte(playlistIsMaster) != 0;
    textPool::handle name = textPool::emptyText;
    bool isSmart = false;
    walkChildren(in, r, [&](const record& child) {
        if (child.is("mhod")) {
            const std::uint32_t type = child.word(stringType);
            if (type == 1 && readString(in, child, state.scratch)) name = state.texts.add(state.scratch);
            if (isSmartRule(type)) isSmart = true;
        } else if (child.is("mhip") && !isMaster && child.headerLength() >= minimumMemberHeader) {
            members.push_back(child.word(memberTrackId));
        }
    });
    if (!in.skipTo(r.end)) {
        members.resize(firstMember);
        return;
    }
    if (state.out.playlists.empty()) state.out.playlists.reserve(state.playlistsClaimed);
    state.out.addPlaylistRecord(isMaster, isSmart, name, firstMember);
}

void readPlaylists(byteStream& in, const record& set, reading& state) {
    walkChildren(in, set, [&](const record& r) {
        if (r.is("mhyp") && r.headerLength() >= minimumPlaylistHeader) readPlaylist(in, r, state);
        if (r.is("mhlp")) state.playlistsClaimed = roomFor(r.word(8), set.end - r.end, minimumPlaylistHeader, sizeof(dbPlaylist));
    });
}

// Data set types: 1 tracks, 2 playlists; 3 repeats the playlists for the
// podcast menu, 4 albums, 5 the iPod's own category lists.
void readDataSets(byteStream& in, std::uint64_t end, trackDatabase& out) {
    reading state(out);
    bool playlistsRead = false;
    walkRecords(in, end, [&](const record& r) {
        if (!r.is("mhsd")) return;
        const std::uint32_t type = r.word(dataSetType);
        if (type == 1) readTracks(in, r, state);
        if (type == 2 && !playlistsRead) {
            readPlaylists(in, r, state);
            playlistsRead = true;
        }
    });
    // A list that claimed more than it held leaves room unused.
    if (out.tracks.capacity() > out.tracks.size() + out.tracks.size() / 4) out.tracks.shrink_to_fit();
    if (out.playlists.capacity() > out.playlists.size() + out.playlists.size() / 4) out.playlists.shrink_to_fit();
    recordStore& store = out.store();
    if (store.shared.capacity() > store.shared.size() + store.shared.size() / 4) store.shared.shrink_to_fit();
    if (store.members.capacity() > store.members.size() + store.members.size() / 4) store.members.shrink_to_fit();
}

// A zlib stream's first two bytes: deflate with a window of at most 32 KiB,
// and a check that makes them a multiple of 31. No record tag passes it.
bool startsLikeZlib(const unsigned char* b) {
    return (b[0] & 0x0F) == 8 && (b[0] >> 4) <= 7 && (b[0] << 8 | b[1]) % 31 == 0;
}

parseOutcome readCompressed(byteStream& file, std::uint64_t fileSize, trackDatabase& out) {
    inflateSource unpacked(file, unpackLimit(static_cast<std::size_t>(fileSize)));
    byteStream in(unpacked, unpackLimit(static_cast<std::size_t>(fileSize)));
    readDataSets(in, unbounded, out);
    switch (unpacked.finish()) {
        case inflateSource::state::ended: return parseOutcome::parsed;
        case inflateSource::state::tooLong: out = trackDatabase{}; return parseOutcome::tooLarge;
        default: out = trackDatabase{}; return parseOutcome::notADatabase;
    }
}

parseOutcome readDatabase(byteStream& in, std::uint64_t size, trackDatabase& out) {
    out = trackDatabase{};
    if (size > maximumDatabaseBytes) return parseOutcome::tooLarge;
    const unsigned char* prefix = size >= recordPrefix ? in.peek(recordPrefix) : nullptr;
    if (!prefix || std::memcmp(prefix, "mhbd", 4) != 0) return parseOutcome::notADatabase;
    const std::uint64_t headerLength = bytes::le32(prefix + 4);
    if (headerLength < recordPrefix || headerLength > size || !in.skipTo(headerLength))
        return parseOutcome::notADatabase;
    // The total length is not trusted: a file cut short still gives what it
    // holds, and the compressed form's total counts the packed bytes.
    const unsigned char* rest = size - headerLength >= 2 ? in.peek(2) : nullptr;
    if (rest && startsLikeZlib(rest)) return readCompressed(in, size, out);
    readDataSets(in, size, out);
    return parseOutcome::parsed;
}

}  // namespace

std::size_t unpackLimit(std::size_t compressedSize) {
    if (compressedSize >= maximumDatabaseBytes / maximumExpansion) return maximumDatabaseBytes;
    return std::max(smallestUnpackLimit, compressedSize * maximumExpansion);
}

parseOutcome readTrackDatabase(byteSource& source, std::uint64_t fileSize, trackDatabase& out) {
    if (fileSize > maximumDatabaseBytes) {
        out = trackDatabase{};
        return parseOutcome::tooLarge;
    }
    byteStream in(source, fileSize);
    return readDatabase(in, fileSize, out);
}

bool parseTrackDatabase(const unsigned char* bytes, std::size_t size, trackDatabase& out) {
    byteStream in(bytes, size);
    return readDatabase(in, size, out) == parseOutcome::parsed;
}
