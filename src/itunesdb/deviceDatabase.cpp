/*
 * Reads an iPod's database from its folder into one trackDatabase. The main file comes first, and
 * only when it was read do the play counts and then the on-the-go lists add to it. Each file
 * passes through its own fileSource, whose failed() is asked after parsing, because read and skip
 * report an error only as an early end of the bytes.
 */
#include "deviceDatabase.h"

#include <algorithm>

#include "byteStream.h"
#include "platform/fileSystem.h"
#include "platform/pathText.h"
#include "platform/readableFile.h"
#include "platform/text.h"
#include "playHistory.h"

namespace {

// A file read front to back in the pieces its stream asks for. A file that
// fails to read, or ends before the size it had when opened, has failed:
// its reading is not trusted.
class fileSource : public byteSource {
public:
    bool open(const std::u16string& path) { return file.open(path.c_str()) && file.size(bytes); }
    std::uint64_t size() const { return bytes; }
    bool failed() const { return broken; }

    std::size_t read(unsigned char* into, std::size_t count) override {
        // Never asks past the size taken at opening, so asked is 0 only at the proper end or for a
        // count of 0; the cap of 1 GiB keeps the value within 32 bits.
        const auto asked = static_cast<std::uint32_t>(std::min<std::uint64_t>({count, bytes - at, 1u << 30}));
        std::uint32_t delivered = 0;
        if (asked == 0) return 0;
        // Bytes are still due here, so even a successful read that delivers nothing counts as a
        // failure.
        if (!file.read(into, asked, delivered) || delivered == 0) {
            broken = true;
            return 0;
        }
        at += delivered;
        return delivered;
    }

    std::uint64_t skip(std::uint64_t count) override {
        const std::uint64_t passed = std::min(count, bytes - at);
        std::int64_t position = 0;
        // Seeks instead of reading, so passing over a large stretch costs no reading; the target
        // stays within the size taken at opening.
        if (passed > 0 && !file.seekTo(static_cast<std::int64_t>(at + passed), position)) {
            broken = true;
            return 0;
        }
        at += passed;
        return passed;
    }

private:
    platform::readableFile file;
    std::uint64_t bytes = 0, at = 0;
    bool broken = false;
};

databaseStatus statusOf(parseOutcome outcome) {
    switch (outcome) {
        case parseOutcome::parsed: return databaseStatus::read;
        case parseOutcome::tooLarge: return databaseStatus::tooLarge;
        case parseOutcome::notADatabase: break;
    }
    return databaseStatus::unreadable;
}

databaseStatus readDatabaseFile(const std::u16string& path, trackDatabase& out) {
    if (!platform::exists(path)) return databaseStatus::absent;
    fileSource file;
    if (!file.open(path)) return databaseStatus::unreadable;
    const parseOutcome outcome = readTrackDatabase(file, file.size(), out);
    if (file.failed()) {
        // Clears what was parsed before the failure, so that no half-read database is left in out.
        out = trackDatabase{};
        return databaseStatus::unreadable;
    }
    return statusOf(outcome);
}

void addPlayCountsFile(const std::u16string& folder, trackDatabase& database) {
    fileSource file;
    if (!file.open(platform::joinPath(folder, u"Play Counts"))) return;
    byteStream in(file, file.size());
    std::vector<playCountEntry> entries;
    // Counts are added only once the entries were read without failure, so a broken file changes
    // nothing.
    if (readPlayCounts(in, file.size(), playCountsWanted(database), entries) && !file.failed())
        addPlayCounts(database, entries);
}

constexpr std::u16string_view onTheGoPrefix = u"OTGPlaylistInfo";

// "OTGPlaylistInfo" first, then "OTGPlaylistInfo_1", "_2" ... by number,
// so "_10" comes after "_9".
bool comesBefore(const std::u16string& a, const std::u16string& b) {
    // The shorter name comes first: with "_9" it has 17 characters and with "_10" 18, where plain
    // text order would put "_10" ahead.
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
        fileSource file;
        if (!file.open(platform::joinPath(folder, name))) continue;
        byteStream in(file, file.size());
        std::vector<std::uint32_t> indices;
        // The number goes up only for a list that is added: if the first file is empty, the second
        // becomes number 1.
        if (readOnTheGo(in, file.size(), indices) && !file.failed() && !indices.empty())
            addOnTheGoPlaylist(database, indices, ++number);
    }
}

}  // namespace

databaseStatus readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out) {
    databaseStatus status = readDatabaseFile(platform::joinPath(iTunesFolder, u"iTunesCDB"), out);
    // A compressed database that cannot be read may stand beside a plain one.
    if (status != databaseStatus::read) {
        const databaseStatus plain = readDatabaseFile(platform::joinPath(iTunesFolder, u"iTunesDB"), out);
        // The plain file's result counts unless it is absent while the other exists: unreadable
        // beside absent stays unreadable, tooLarge beside read becomes read.
        if (plain != databaseStatus::absent || status == databaseStatus::absent) status = plain;
    }
    if (status != databaseStatus::read) return status;
    addPlayCountsFile(iTunesFolder, out);
    addOnTheGoFiles(iTunesFolder, out);
    return status;
}
