// What only a POSIX disk holds: names that are not UTF-8, and entries that
// are neither files nor folders.
#include <sys/socket.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "namedCase.h"
#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "platform/systemError.h"
#include "../platformTesting.h"
#include "platform/text.h"
#include "tempFolder.h"
#include "waitingFifo.h"

namespace {

using fixture::operator<<;  // table rows print as their names

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name in Latin-1, as an old tool may have left it: listed, opened and
// copied under its own bytes.
TEST(PlatformNameNotUtf8, IsListedOpenedAndCopiedUnderItsRealName) {
    fixture::tempFolder folder;
    // E9 would lead a three-byte sequence in UTF-8, but the dot after it cannot continue one, so
    // the byte stands alone and does not decode.
    const std::string bytes = "caf\xE9.m4a";
    std::ofstream(folder.path() / bytes, std::ios::binary) << "track";

    // Overwritten by each entry other than the two dot names; the folder holds a single file, so
    // what remains is that file's name.
    std::u16string listed;
    platform::folderListing listing;
    ASSERT_TRUE(listing.open(folder.text()));
    // A successful open already stands on the first entry, so entry() is read before next() is
    // called.
    do {
        if (listing.entry().name != u"." && listing.entry().name != u"..") listed = listing.entry().name;
    } while (listing.next());
    EXPECT_EQ(listed, u"caf\xDCE9.m4a");

    const std::u16string path = folder.text() + u"/" + listed;
    platform::readableFile file;
    ASSERT_TRUE(file.open(path.c_str()));
    // Just the five letters of "track" with no room for a final zero, hence the string is built
    // from the delivered count.
    char got[5];
    std::uint32_t delivered = 0;
    ASSERT_TRUE(file.read(got, sizeof got, delivered));
    EXPECT_EQ(std::string(got, delivered), "track");
    EXPECT_TRUE(platform::exists(path));
    // The destination's name is escaped too: U+DCFF has to reach the disk as the single byte FF,
    // which the next line checks by opening the copy under its raw bytes.
    EXPECT_EQ(platformTesting::copyWhole(path, folder.text() + u"/copy \xDCFF"), platform::placeResult::placed);
    EXPECT_EQ(contentsOf(folder.path() / "copy \xFF"), "track");
}

// One kind of directory entry: make creates it at the given path and tells whether it could. The
// failure is compared only where opens is false, so the row that opens leaves it at its default.
struct specialCase {
    const char* name;
    std::function<bool(const fs::path&)> make;
    bool opens;
    platform::errorMeaning failure = platform::errorMeaning::other;
};

// It is bind that creates the entry in the folder; the entry outlives the descriptor, which can
// therefore be closed before the test looks at the path.
bool makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its final zero, so a length equal to the array's size is already too
    // long. Without this check strcpy would write past the array.
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) ::close(s);
    return bound;
}

const specialCase specialCases[] = {
    {"RegularFile", [](const fs::path& p) { return static_cast<bool>(std::ofstream(p) << "x"); }, true},
    // Never followed: a link on the iPod could lead to any file of the user's.
    {"LinkToAFile",
     [](const fs::path& p) {
         // The target is an ordinary file that would open by itself, so a refusal can come only
         // from the link.
         std::ofstream(p.string() + ".target") << "x";
         std::error_code error;
         fs::create_symlink(p.string() + ".target", p, error);
         return !error;
     },
     false, platform::errorMeaning::link},
    {"Folder", [](const fs::path& p) { return fs::create_directory(p); }, false},
    {"Socket", makeSocket, false},
    {"LinkToACharacterDevice",
     [](const fs::path& p) {
         // The expected meaning is that of a link, not of the device behind it: the refusal has to
         // come before the target's kind matters.
         std::error_code error;
         fs::create_symlink("/dev/null", p, error);
         return !error;
     },
     false, platform::errorMeaning::link},
};

class PlatformOpenForReading : public testing::TestWithParam<specialCase> {};

TEST_P(PlatformOpenForReading, OpensOnlyRegularFiles) {
    fixture::tempFolder folder;
    const fs::path path = folder / "entry";
    ASSERT_TRUE(GetParam().make(path));
    platform::readableFile file;
    EXPECT_EQ(file.open(platform::fromUtf8(path.string()).c_str()), GetParam().opens);
    EXPECT_EQ(file.isOpen(), GetParam().opens);
    if (!GetParam().opens) {
        EXPECT_EQ(platform::meaningOf(file.lastError()), GetParam().failure);
    }
}

// Nor is a link written through.
TEST(PlatformOpenForWriting, RefusesALink) {
    fixture::tempFolder folder;
    std::ofstream(folder.path() / "target") << "kept";
    fs::create_symlink(folder.path() / "target", folder.path() / "link");
    platform::writableFile file;
    EXPECT_FALSE(file.openExisting(folder.text() + u"/link"));
    EXPECT_EQ(platform::meaningOf(file.lastError()), platform::errorMeaning::link);
    // Unchanged content shows that the refused open did not truncate the target either.
    EXPECT_EQ(contentsOf(folder.path() / "target"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformOpenForReading, testing::ValuesIn(specialCases),
                         fixture::caseName());

// Opening a FIFO for reading waits for a writer that never comes.
TEST(PlatformOpenForReadingFifo, NeitherWaitsNorOpens) {
    fixture::tempFolder folder;
    const fixture::waitingFifo fifo(folder / "pipe");
    ASSERT_TRUE(fifo.isMade());
    const std::u16string path = platform::fromUtf8((folder / "pipe").string());
    // Both start as true, so the checks below pass only if each lambda ran as far as its
    // assignment.
    bool opened = true, copied = true;
    EXPECT_TRUE(fifo.endsUnwoken([&] {
        platform::readableFile file;
        opened = file.open(path.c_str());
    }));
    EXPECT_FALSE(opened);
    // copyWhole opens its source before it creates anything at the destination, so a refused FIFO
    // ends it early and no "copy" may appear.
    EXPECT_TRUE(fifo.endsUnwoken([&] {
        copied = platformTesting::copyWhole(path, folder.text() + u"/copy") == platform::placeResult::placed;
    }));
    EXPECT_FALSE(copied);
    EXPECT_FALSE(fs::exists(folder / "copy"));
}

}  // namespace
