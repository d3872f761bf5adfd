#include "playHistory.h"

#include <algorithm>
#include <cstring>

#include "metadata/bytes.h"
#include "platform/text.h"

namespace {

constexpr std::size_t playCountsPrefix = 16;  // tag, header length, entry length, count
constexpr std::size_t onTheGoPrefix = 16;     // tag, header length, unknown, count

// Where an entry of Play Counts holds what is read, as libgpod names them.
// Older firmware wrote shorter entries, which end before the later fields.
namespace entry {
constexpr std::size_t playCount = 0;
constexpr std::size_t lastPlayed = 4;   // seconds since 1904
constexpr std::size_t rating = 12;      // from entries of 0x10 bytes on
constexpr std::size_t skipCount = 20;   // from entries of 0x1C bytes on
constexpr std::size_t bytesRead = 24;
}  // namespace entry
constexpr std::uint32_t highestRating = 100;

// The count of a file whose header starts with tag and fits its size, with
// the stream moved past the header; false when it is none. word8 is the
// header's third word.
bool readHeader(byteStream& in, std::uint64_t size, const char* tag, std::size_t prefix, std::uint32_t& word8,
                std::uint32_t& count) {
    const unsigned char* p = size >= prefix ? in.peek(prefix) : nullptr;
    if (!p || std::memcmp(p, tag, 4) != 0) return false;
    const std::uint32_t header = bytes::le32(p + 4);
    word8 = bytes::le32(p + 8);
    count = bytes::le32(p + 12);
    return header >= prefix && header <= size && in.skipTo(header);
}

std::uint32_t wordOf(const unsigned char* bytes, std::size_t held, std::size_t offset) {
    return offset + 4 <= held ? bytes::le32(bytes + offset) : 0;
}

playCountEntry entryOf(const unsigned char* bytes, std::size_t held) {
    playCountEntry e;
    e.playCount = wordOf(bytes, held, entry::playCount);
    e.lastPlayed = wordOf(bytes, held, entry::lastPlayed);
    e.skipCount = wordOf(bytes, held, entry::skipCount);
    // 0xFFFFFFFF stands for "none"; no other value past 100 is a rating.
    const std::uint32_t rating = wordOf(bytes, held, entry::rating);
    e.hasRating = held >= entry::rating + 4 && rating <= highestRating;
    e.rating = static_cast<std::uint8_t>(e.hasRating ? rating : 0);
    return e;
}

// Only entries of 0x1C bytes and more hold the skip count (and the time of
// the last skip after it).
std::size_t heldOf(std::size_t entryLength) {
    return entryLength >= 0x1C ? entry::bytesRead : std::min<std::size_t>(entryLength, entry::skipCount);
}

}  // namespace

bool readPlayCounts(byteStream& in, std::uint64_t size, std::size_t wanted, std::vector<playCountEntry>& out) {
    out.clear();
    std::uint32_t entryLength = 0, claimed = 0;
    if (!readHeader(in, size, "mhdp", playCountsPrefix, entryLength, claimed) || entryLength < 8) return false;
    const std::uint64_t room = (size - in.position()) / entryLength;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>({claimed, room, wanted}));
    out.reserve(count);
    const std::size_t held = heldOf(entryLength);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t start = in.position();
        const unsigned char* bytes = in.peek(held);
        if (!bytes) break;
        out.push_back(entryOf(bytes, held));
        if (!in.skipTo(start + entryLength)) break;
    }
    return true;
}

bool parsePlayCounts(const unsigned char* bytes, std::size_t size, std::vector<playCountEntry>& out) {
    byteStream in(bytes, size);
    return readPlayCounts(in, size, size, out);
}

bool readOnTheGo(byteStream& in, std::uint64_t size, std::vector<std::uint32_t>& trackIndices) {
    trackIndices.clear();
    std::uint32_t unknown = 0, claimed = 0;
    if (!readHeader(in, size, "mhpo", onTheGoPrefix, unknown, claimed)) return false;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(claimed, (size - in.position()) / 4));
    trackIndices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* index = in.peek(4);
        if (!index) break;
        trackIndices.push_back(bytes::le32(index));
        in.advance(4);
    }
    return true;
}

bool parseOnTheGo(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& trackIndices) {
    byteStream in(bytes, size);
    return readOnTheGo(in, size, trackIndices);
}

std::size_t playCountsWanted(const trackDatabase& database) {
    return database.tracks.empty() ? 0 : std::size_t{database.tracks.back().position} + 1;
}

void addPlayCounts(trackDatabase& database, const std::vector<playCountEntry>& entries) {
    for (dbTrack& track : database.tracks) {
        if (track.position >= entries.size()) continue;
        const playCountEntry& e = entries[track.position];
        track.addCounts(e.playCount, e.skipCount);
        track.lastPlayed = std::max(track.lastPlayed, e.lastPlayed);
        if (e.hasRating) track.rating = e.rating;
    }
}

void addOnTheGoPlaylist(trackDatabase& database, const std::vector<std::uint32_t>& trackIndices,
                        unsigned number) {
    std::vector<std::uint32_t> ids;
    ids.reserve(trackIndices.size());
    const auto byPosition = [](const dbTrack& track, std::uint32_t position) { return track.position < position; };
    for (std::uint32_t index : trackIndices) {
        const auto found = std::lower_bound(database.tracks.begin(), database.tracks.end(), index, byPosition);
        if (found != database.tracks.end() && found->position == index) ids.push_back(found->id);
    }
    database.addPlaylist(u"On-The-Go " + platform::decimal(number), ids);
}
