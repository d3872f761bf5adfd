// A folder whose listing breaks off part-way, as readdir does with EIO on a
// failing disk. No file system here can be made to do that on demand, so
// this program brings its own opendir, readdir and closedir: the
// executable's symbols come before the C library's, and its versions hand
// everything on except for the one folder that a test names.
#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "../transferRig.h"

namespace {

struct listingBreak {
    std::string folder;  // empty: no listing breaks
    int entriesBefore = 0;
    DIR* stream = nullptr;
    int served = 0;
    int breaks = 0;
    bool folderOpened = false;
};
listingBreak planned;

template <typename function>
function next(const char* name) {
    return reinterpret_cast<function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" DIR* opendir(const char* name) {
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    DIR* stream = real(name);
    if (stream && !planned.folder.empty() && planned.folder == name) {
        planned.stream = stream;
        planned.served = 0;
        planned.folderOpened = true;
    }
    return stream;
}

extern "C" int closedir(DIR* stream) {
    static const auto real = next<int (*)(DIR*)>("closedir");
    if (stream == planned.stream) planned.stream = nullptr;
    return real(stream);
}

extern "C" struct dirent* readdir(DIR* stream) {
    static const auto real = next<struct dirent* (*)(DIR*)>("readdir");
    if (stream == planned.stream && planned.served >= planned.entriesBefore) {
        ++planned.breaks;
        errno = EIO;
        return nullptr;
    }
    struct dirent* entry = real(stream);
    if (entry && stream == planned.stream) ++planned.served;
    return entry;
}

namespace {

namespace fs = std::filesystem;
using namespace engineTesting;

// Breaks every listing of `folder` after `entries` entries while it lives.
class brokenListing {
public:
    brokenListing(const fs::path& folder, int entries) { planned = listingBreak{folder.string(), entries}; }
    ~brokenListing() { planned = listingBreak{}; }
    int breaks() const { return planned.breaks; }
    bool seen() const { return planned.folderOpened; }
};

TEST(PlatformFolderListing, TellsABreakFromTheEnd) {
    fixture::tempFolder folder;
    for (const char* name : {"a", "b", "c", "d"}) fixture::writeFile((folder.path() / name).string(), "x");
    platform::folderListing listing;

    ASSERT_TRUE(listing.open(enginePath(folder.path())));
    while (listing.next()) {
    }
    EXPECT_FALSE(listing.brokeOff()) << "a listing read to its end";

    const brokenListing breaking(folder.path(), 3);
    ASSERT_TRUE(listing.open(enginePath(folder.path())));
    if (!breaking.seen()) GTEST_SKIP() << "this platform's listing cannot be broken from a test";
    int entries = 1;
    while (listing.next()) ++entries;
    EXPECT_EQ(entries, 3);
    EXPECT_TRUE(listing.brokeOff());
    ASSERT_TRUE(listing.open(enginePath(folder.path())));
    EXPECT_FALSE(listing.brokeOff()) << "opened again, the listing starts afresh";
}

// The tracks after the break are not copied, and not lost without a word:
// the folder gets the line of a folder that cannot be read.
TEST(EngineRun, FolderWhoseListingBreaksOffGetsItsLine) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    for (const char* name : {"BBBB", "CCCC", "DDDD", "EEEE", "FFFF"})
        rig.library.add(std::string("F01/") + name + ".m4a", trackBytes({name, "A", "B", 0}));
    const brokenListing breaking(rig.library.music() / "F01", 3);

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    if (!breaking.seen()) GTEST_SKIP() << "this platform's listing cannot be broken from a test";
    EXPECT_GT(breaking.breaks(), 0);
    EXPECT_EQ(rig.errorLines(), std::vector<std::string>{"フォルダを読み込めませんでした。:F01"});
    EXPECT_LT(rig.fileLines().size(), 6u) << "what came after the break was never seen";
    EXPECT_TRUE(isEndLine(u8(rig.lists.normalLines.back())));
}

}  // namespace
