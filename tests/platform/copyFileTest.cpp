// Copies on their way: a temporary file of the program's own name beside
// the destination, put in place only whole, never over a file it was not
// meant to replace; what a killed run left is swept, and nothing else.
#include "platform/copyFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "namedCase.h"
#include "platform/fileSystem.h"
#include "platform/text.h"
#include "platformTesting.h"
#include "tempFolder.h"

#ifdef _WIN32
#include <process.h>
#define processId _getpid
#else
#include <unistd.h>
#define processId getpid
#endif

namespace {

using fixture::operator<<;  // table rows print as their names

namespace fs = std::filesystem;
using namespace platformTesting;

TEST(PlatformCopy, IsWholeWithTheSourcesTimeAndLeavesNothingElse) {
    fixture::tempFolder folder;
    writeText(folder / "source", std::string(300000, 's') + "end");
    fs::last_write_time(folder / "source", fs::file_time_type::clock::now() - std::chrono::hours(48));
    ASSERT_EQ(copyWhole(platformPath(folder / "source"), platformPath(folder / "copy")), platform::placeResult::placed);
    EXPECT_EQ(readText(folder / "copy"), readText(folder / "source"));
    EXPECT_EQ(platform::statusOf(platformPath(folder / "copy")).modified,
              platform::statusOf(platformPath(folder / "source")).modified);
    EXPECT_EQ(folderContents(folder.path()).size(), 2u);
}

// asNew finds the name taken and leaves the file there alone; the copy
// waits, and takes another name.
TEST(PlatformCopy, AsNewNeverReplacesAndWaitsForAnotherName) {
    fixture::tempFolder folder;
    writeText(folder / "source", "new");
    writeText(folder / "copy", "someone else's");
    platform::readableFile from;
    ASSERT_TRUE(from.open(platformPath(folder / "source").c_str()));
    platform::partialCopy partial;
    ASSERT_TRUE(partial.create(platformPath(folder / "copy")));
    ASSERT_EQ(platform::copyRange(from, partial.file(), 0, 3).copied, 3u);
    EXPECT_EQ(partial.place(platformPath(folder / "copy"), platform::placing::asNew), platform::placeResult::nameTaken);
    EXPECT_EQ(readText(folder / "copy"), "someone else's");
    EXPECT_EQ(partial.place(platformPath(folder / "copy (2)"), platform::placing::asNew), platform::placeResult::placed);
    EXPECT_EQ(readText(folder / "copy (2)"), "new");
    EXPECT_EQ(folderContents(folder.path()).size(), 3u);
}

TEST(PlatformCopy, ReplacingReplacesTheEarlierCopy) {
    fixture::tempFolder folder;
    writeText(folder / "source", "new contents");
    writeText(folder / "copy", "old contents, longer than the new");
    EXPECT_EQ(copyWhole(platformPath(folder / "source"), platformPath(folder / "copy"), platform::placing::replacing),
              platform::placeResult::placed);
    EXPECT_EQ(readText(folder / "copy"), "new contents");
    EXPECT_EQ(folderContents(folder.path()).size(), 2u);
}

struct failedCopyCase {
    const char* name;
    const char* source;
    const char* destination;
    platform::placing how;
};

const failedCopyCase failedCopyCases[] = {
    {"IntoMissingFolder", "source", "missing/copy", platform::placing::asNew},
    {"OntoFolderReplacing", "source", "folder", platform::placing::replacing},
    {"FromMissingSource", "absent", "copy", platform::placing::asNew},
    {"FromFolder", "folder", "copy", platform::placing::asNew},
};

class PlatformFailedCopy : public testing::TestWithParam<failedCopyCase> {};

// A failed copy leaves the destination folder as it was: no temporary
// file, the folder in the way untouched.
TEST_P(PlatformFailedCopy, LeavesNothingBehind) {
    fixture::tempFolder folder;
    writeText(folder / "source", "contents");
    fs::create_directory(folder / "folder");
    writeText(folder / "folder" / "inside", "kept");
    const auto before = folderContents(folder.path());

    EXPECT_NE(copyWhole(platformPath(folder / GetParam().source), platformPath(folder / GetParam().destination),
                        GetParam().how),
              platform::placeResult::placed);
    EXPECT_EQ(folderContents(folder.path()), before);
    EXPECT_EQ(folderContents(folder / "folder"), std::vector<fs::path>{"inside"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformFailedCopy, testing::ValuesIn(failedCopyCases), fixture::caseName());

// What a second Ctrl-C calls: the copy in hand goes, a placed one stays.
TEST(PlatformCopyInHand, IsRemovedUntilItIsPlaced) {
    fixture::tempFolder folder;
    platform::partialCopy partial;
    ASSERT_TRUE(partial.create(platformPath(folder / "copy")));
    const std::vector<fs::path> during = folderContents(folder.path());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].u8string().rfind("copy.partial-" + std::to_string(processId()) + "-", 0), 0u)
        << during[0].u8string();
    platform::removeCopyInHand();
    // On Windows the name goes when the file is closed, as the process
    // ending closes it; placing it closes it here.
    EXPECT_EQ(partial.place(platformPath(folder / "copy"), platform::placing::asNew), platform::placeResult::failed);
    EXPECT_TRUE(folderContents(folder.path()).empty());

    platform::partialCopy placed;
    ASSERT_TRUE(placed.create(platformPath(folder / "kept")));
    ASSERT_EQ(placed.place(platformPath(folder / "kept"), platform::placing::asNew), platform::placeResult::placed);
    platform::removeCopyInHand();
    EXPECT_EQ(folderContents(folder.path()), std::vector<fs::path>{"kept"});
}

struct staleCase {
    const char* name;
    std::string entry;
    bool isFolder;
    bool removed;
};

// 4000000000 is no process on either system.
const staleCase staleCases[] = {
    {"EndedProcess", "01 Song.m4a.partial-4000000000-7", false, true},
    {"TableOfAnEndedProcess", "library.csv.partial-4000000000-0", false, true},
    {"RunningProcess", "01 Song.m4a.partial-" + std::to_string(processId()) + "-7", false, false},
    {"NoNameBefore", ".partial-4000000000-7", false, false},
    {"NotDigits", "01 Song.m4a.partial-40x-7", false, false},
    {"NoSerial", "01 Song.m4a.partial-4000000000-", false, false},
    {"SomethingAfter", "01 Song.m4a.partial-4000000000-7.m4a", false, false},
    {"AFolder", "Album.partial-4000000000-7", true, false},
    {"AnyOtherFile", "01 Song.m4a", false, false},
};

class PlatformStalePartials : public testing::TestWithParam<staleCase> {};

TEST_P(PlatformStalePartials, OnlyTheProgramsOwnOfEndedRunsGo) {
    const staleCase& c = GetParam();
    fixture::tempFolder folder;
    if (c.isFolder) {
        fs::create_directory(folder / c.entry);
    } else {
        writeText(folder / c.entry, "x");
    }
    platform::removeStalePartials(platformPath(folder.path()));
    EXPECT_EQ(fs::exists(folder / c.entry), !c.removed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformStalePartials, testing::ValuesIn(staleCases), fixture::caseName());

// Past the cache, a read still gives the file's own bytes, and the last
// sector comes back short.
TEST(PlatformReadUncached, GivesTheBytesOfTheFile) {
    fixture::tempFolder folder;
    std::string content;
    for (int i = 0; i < 1300; ++i) content.push_back(static_cast<char>('a' + i % 26));
    writeText(folder / "file", content);
    platform::readableFile file;
    ASSERT_TRUE(file.open(platformPath(folder / "file").c_str()));
    std::string got(1024, '\0');
    std::uint32_t delivered = 0;
    ASSERT_TRUE(file.readUncached(512, got.data(), 1024, delivered));
    EXPECT_EQ(got.substr(0, delivered), content.substr(512));
    EXPECT_FALSE(file.readUncached(100, got.data(), 512, delivered)) << "off a sector's boundary";
}

}  // namespace
