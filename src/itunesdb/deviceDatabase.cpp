#include "deviceDatabase.h"

#include <algorithm>
#include <memory>

#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "platform/text.h"
#include "playHistory.h"

namespace {

std::u16string inFolder(const std::u16string& folder, const std::u16string& name) {
    return folder + platform::pathSeparator + name;
}

// A whole file's bytes, left uninitialised until read: a large database
// would otherwise be written twice.
struct fileBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

// The whole file, when it opens, reads and holds at most limit bytes.
bool readWhole(const std::u16string& path, std::size_t limit, fileBytes& bytes) {
    platform::readableFile file;
    std::uint64_t size = 0;
    if (!file.open(path.c_str()) || !file.size(size) || size > limit) return false;
    bytes.size = static_cast<std::size_t>(size);
    bytes.data.reset(new unsigned char[bytes.size > 0 ? bytes.size : 1]);
    std::size_t done = 0;
    while (done < bytes.size) {
        std::uint32_t delivered = 0;
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size - done, 8u << 20));
        if (!file.read(bytes.data.get() + done, chunk, delivered) || delivered == 0) return false;
        done += delivered;
    }
    return true;
}

databaseStatus readDatabaseFile(const std::u16string& path, trackDatabase& out) {
    if (!platform::exists(path)) return databaseStatus::absent;
    fileBytes bytes;
    const bool parsed =
        readWhole(path, maximumDatabaseBytes, bytes) && parseTrackDatabase(bytes.data.get(), bytes.size, out);
    return parsed ? databaseStatus::read : databaseStatus::unreadable;
}

void addPlayCountsFile(const std::u16string& folder, trackDatabase& database) {
    fileBytes bytes;
    std::vector<playCountEntry> entries;
    if (readWhole(inFolder(folder, u"Play Counts"), maximumDatabaseBytes, bytes) &&
        parsePlayCounts(bytes.data.get(), bytes.size, entries))
        addPlayCounts(database, entries);
}

constexpr std::u16string_view onTheGoPrefix = u"OTGPlaylistInfo";

// "OTGPlaylistInfo" first, then "OTGPlaylistInfo_1", "_2" ... by number,
// so "_10" comes after "_9".
bool comesBefore(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<std::u16string> onTheGoFiles(const std::u16string& folder) {
    std::vector<std::u16string> names;
    platform::folderListing listing;
    if (!listing.open(folder)) return names;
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
        fileBytes bytes;
        std::vector<std::uint32_t> indices;
        if (readWhole(inFolder(folder, name), maximumDatabaseBytes, bytes) &&
            parseOnTheGo(bytes.data.get(), bytes.size, indices) && !indices.empty())
            addOnTheGoPlaylist(database, indices, ++number);
    }
}

}  // namespace

databaseStatus readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out) {
    databaseStatus status = readDatabaseFile(inFolder(iTunesFolder, u"iTunesCDB"), out);
    // A compressed database that cannot be read may stand beside a plain one.
    if (status != databaseStatus::read) {
        const databaseStatus plain = readDatabaseFile(inFolder(iTunesFolder, u"iTunesDB"), out);
        if (plain != databaseStatus::absent || status == databaseStatus::absent) status = plain;
    }
    if (status != databaseStatus::read) return status;
    addPlayCountsFile(iTunesFolder, out);
    addOnTheGoFiles(iTunesFolder, out);
    return status;
}
