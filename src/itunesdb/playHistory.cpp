#include "playHistory.h"

#include <algorithm>
#include <cstring>

#include "metadata/bytes.h"
#include "platform/text.h"

namespace {

constexpr std::size_t playCountsPrefix = 16;  // tag, header length, entry length, count
constexpr std::size_t onTheGoPrefix = 16;     // tag, header length, unknown, count
// Entries of 0x1C bytes and more carry the skip count; shorter ones, from
// older firmware, end before it.
constexpr std::size_t playCountsSkipOffset = 20;
constexpr std::size_t playCountsSkipEntry = 28;

// The header length of a file that starts with tag; 0 when it does not or
// when the header does not fit.
std::size_t headerOf(const unsigned char* bytes, std::size_t size, const char* tag, std::size_t prefix) {
    if (size < prefix || std::memcmp(bytes, tag, 4) != 0) return 0;
    const std::size_t header = bytes::le32(bytes + 4);
    return header >= prefix && header <= size ? header : 0;
}

}  // namespace

bool parsePlayCounts(const unsigned char* bytes, std::size_t size, std::vector<playCountEntry>& out) {
    out.clear();
    const std::size_t header = headerOf(bytes, size, "mhdp", playCountsPrefix);
    if (header == 0) return false;
    const std::size_t entryLength = bytes::le32(bytes + 8);
    if (entryLength < 8) return false;
    const std::size_t count = std::min<std::size_t>(bytes::le32(bytes + 12), (size - header) / entryLength);
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + header + i * entryLength;
        playCountEntry e;
        e.playCount = bytes::le32(entry);
        e.lastPlayed = bytes::le32(entry + 4);
        if (entryLength >= playCountsSkipEntry) e.skipCount = bytes::le32(entry + playCountsSkipOffset);
        out.push_back(e);
    }
    return true;
}

bool parseOnTheGo(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& trackIndices) {
    trackIndices.clear();
    const std::size_t header = headerOf(bytes, size, "mhpo", onTheGoPrefix);
    if (header == 0) return false;
    const std::size_t count = std::min<std::size_t>(bytes::le32(bytes + 12), (size - header) / 4);
    trackIndices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) trackIndices.push_back(bytes::le32(bytes + header + 4 * i));
    return true;
}

void addPlayCounts(trackDatabase& database, const std::vector<playCountEntry>& entries) {
    const std::size_t count = std::min(entries.size(), database.tracks.size());
    for (std::size_t i = 0; i < count; ++i) {
        dbTrack& track = database.tracks[i];
        track.playCount += entries[i].playCount;
        track.skipCount += entries[i].skipCount;
        track.lastPlayed = std::max(track.lastPlayed, entries[i].lastPlayed);
    }
}

void addOnTheGoPlaylist(trackDatabase& database, const std::vector<std::uint32_t>& trackIndices,
                        unsigned number) {
    dbPlaylist playlist;
    playlist.name = u"On-The-Go " + platform::decimal(number);
    for (std::uint32_t index : trackIndices) {
        if (index < database.tracks.size()) playlist.trackIds.push_back(database.tracks[index].id);
    }
    database.playlists.push_back(std::move(playlist));
}
