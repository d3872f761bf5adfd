/*
 * Builds one track database from the files of an iTunes folder. The main database is parsed first,
 * and the play counts and on-the-go lists are then added to it. Only the main database decides
 * success: a later file that cannot be read or parsed is left out without failing the call. Every
 * file passes through readWhole, which caps its size, before a parser sees it.
 */
#include "deviceDatabase.h"

#include <algorithm>

#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "platform/text.h"
#include "playHistory.h"

namespace {

std::u16string inFolder(const std::u16string& folder, const std::u16string& name) {
    return folder + platform::pathSeparator + name;
}

// The whole file, when it opens, reads and holds at most limit bytes.
bool readWhole(const std::u16string& path, std::size_t limit, std::vector<unsigned char>& bytes) {
    platform::readableFile file;
    std::uint64_t size = 0;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!file.open(path.c_str()) || !file.size(size) || size > limit) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::uint32_t delivered = 0;
        // At most 1 MiB per read, so the count fits 32 bits; 2.5 MiB takes at least three rounds.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        // A read that delivers nothing before the expected size is reached fails, or the loop
        // would never end.
        if (!file.read(bytes.data() + done, chunk, delivered) || delivered == 0) return false;
        done += delivered;
    }
    return true;
}

bool readDatabaseFile(const std::u16string& path, trackDatabase& out) {
    std::vector<unsigned char> bytes;
    return readWhole(path, maximumDatabaseBytes, bytes) && parseTrackDatabase(bytes.data(), bytes.size(), out);
}

void addPlayCountsFile(const std::u16string& folder, trackDatabase& database) {
    std::vector<unsigned char> bytes;
    std::vector<playCountEntry> entries;
    if (readWhole(inFolder(folder, u"Play Counts"), maximumDatabaseBytes, bytes) &&
        parsePlayCounts(bytes.data(), bytes.size(), entries))
        addPlayCounts(database, entries);
}

constexpr std::u16string_view onTheGoPrefix = u"OTGPlaylistInfo";

// "OTGPlaylistInfo" first, then "OTGPlaylistInfo_1", "_2" ... by number,
// so "_10" comes after "_9".
bool comesBefore(const std::u16string& a, const std::u16string& b) {
    // Length decides first: "_9" makes 17 units and "_10" 18, though plain text order would put
    // "_10" first.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<std::u16string> onTheGoFiles(const std::u16string& folder) {
    std::vector<std::u16string> names;
    platform::folderListing listing;
    if (!listing.open(folder)) return names;
    // An opened listing already stands on its first entry, so next() comes last.
    do {
        const platform::folderEntry& entry = listing.entry();
        if (!entry.isFolder && entry.name.compare(0, onTheGoPrefix.size(), onTheGoPrefix) == 0)
            names.push_back(entry.name);
    } while (listing.next());
    std::sort(names.begin(), names.end(), comesBefore);
    return names;
}

// The iPod keeps an empty current list around; only lists with members count.
void addOnTheGoFiles(const std::u16string& folder, trackDatabase& database) {
    unsigned number = 0;
    for (const std::u16string& name : onTheGoFiles(folder)) {
        std::vector<unsigned char> bytes;
        std::vector<std::uint32_t> indices;
        // The number rises only for a list that is added, so skipped files leave no gaps.
        if (readWhole(inFolder(folder, name), maximumDatabaseBytes, bytes) &&
            parseOnTheGo(bytes.data(), bytes.size(), indices) && !indices.empty())
            addOnTheGoPlaylist(database, indices, ++number);
    }
}

}  // namespace

bool readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out) {
    if (!readDatabaseFile(inFolder(iTunesFolder, u"iTunesCDB"), out) &&
        !readDatabaseFile(inFolder(iTunesFolder, u"iTunesDB"), out))
        return false;
    addPlayCountsFile(iTunesFolder, out);
    addOnTheGoFiles(iTunesFolder, out);
    return true;
}
