#include "platform/fileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "namedCase.h"
#include "platform/readableFile.h"
#include "platform/text.h"
#include "platformTesting.h"
#include "tempFolder.h"

namespace {

using fixture::operator<<;  // table rows print as their names

namespace fs = std::filesystem;
using namespace platformTesting;

std::vector<platform::folderEntry> listAll(const std::u16string& folder) {
    std::vector<platform::folderEntry> entries;
    platform::folderListing listing;
    if (!listing.open(folder)) return entries;
    do {
        entries.push_back(listing.entry());
    } while (listing.next());
    return entries;
}

// The listing must keep the platform's own order (an iPod's FAT32 order on
// Windows), never a sorted one: compared with the order the standard
// library's own walk over the same platform call gives.
TEST(PlatformFolderListing, KeepsThePlatformsOrder) {
    fixture::tempFolder folder;
    for (const char* name : {"zeta", "Alpha", "m", "beta.m4a", ".hidden", "F00", "10", "9"})
        writeText(folder / name, name);
    std::vector<std::u16string> listed;
    for (const auto& entry : listAll(platformPath(folder.path())))
        if (entry.name != u"." && entry.name != u"..") listed.push_back(entry.name);
    std::vector<std::u16string> expected;
    for (const auto& name : folderContents(folder.path())) expected.push_back(name.u16string());
    EXPECT_EQ(listed, expected);
}

TEST(PlatformFolderListing, TellsFoldersAndSizes) {
    fixture::tempFolder folder;
    fs::create_directory(folder / "F00");
    writeText(folder / "small", "12345");
    writeText(folder / "empty", "");

    int seen = 0;
    for (const auto& entry : listAll(platformPath(folder.path()))) {
        if (entry.name == u"F00") { EXPECT_TRUE(entry.isFolder); ++seen; }
        if (entry.name == u"small") { EXPECT_FALSE(entry.isFolder); EXPECT_EQ(entry.size, 5u); ++seen; }
        if (entry.name == u"empty") { EXPECT_FALSE(entry.isFolder); EXPECT_EQ(entry.size, 0u); ++seen; }
    }
    EXPECT_EQ(seen, 3);
}

// Past 4 GiB the size needs both 32-bit halves. The file is sparse and costs
// no disk, but mingw-w64's runtime refuses to extend a file past the disk's
// free space, so a nearly full test machine cannot make it.
TEST(PlatformFolderListing, TellsSizesPastFourGibibytes) {
    fixture::tempFolder folder;
    const std::uint64_t large = (std::uint64_t{1} << 32) + 7;
    writeText(folder / "large", "");
    std::error_code error;
    fs::resize_file(folder / "large", large, error);
    if (error) GTEST_SKIP() << "no sparse file of 4 GiB can be made here: " << error.message();

    const auto entries = listAll(platformPath(folder.path()));
    const auto found = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == u"large"; });
    ASSERT_NE(found, entries.end());
    EXPECT_FALSE(found->isFolder);
    EXPECT_EQ(found->size, large);
}

// A link to a folder is never walked into, so a link back up the tree
// cannot make a walk endless.
TEST(PlatformFolderListing, LinkedFolderIsNoFolder) {
    fixture::tempFolder folder;
    fs::create_directory(folder / "real");
    std::error_code error;
    fs::create_directory_symlink(folder.path(), folder / "loop", error);
    if (error) GTEST_SKIP() << "no folder links here: " << error.message();
    int seen = 0;
    for (const auto& entry : listAll(platformPath(folder.path()))) {
        if (entry.name == u"loop") { EXPECT_FALSE(entry.isFolder); EXPECT_TRUE(entry.isLink); ++seen; }
        if (entry.name == u"real") { EXPECT_TRUE(entry.isFolder); EXPECT_FALSE(entry.isLink); ++seen; }
    }
    EXPECT_EQ(seen, 2);
}

// The copying walk asks for kinds only: a link still shows as a link, a
// folder as a folder, whichever the listing is asked for.
TEST(PlatformFolderListing, TellsKindsInEitherDetail) {
    fixture::tempFolder folder;
    fs::create_directory(folder / "F00");
    writeText(folder / "track", "12345");
    std::error_code error;
    fs::create_symlink(folder / "track", folder / "link", error);
    if (error) GTEST_SKIP() << "no file links here: " << error.message();
    for (const platform::listingDetail detail : {platform::listingDetail::sizes, platform::listingDetail::kinds}) {
        platform::folderListing listing;
        ASSERT_TRUE(listing.open(platformPath(folder.path()), detail));
        int seen = 0;
        do {
            const platform::folderEntry& entry = listing.entry();
            // Folder, link, special: each flag as a letter.
            const std::string flags = std::string(entry.isFolder ? "F" : "-") + (entry.isLink ? "L" : "-") +
                                      (entry.isSpecial ? "S" : "-");
            if (entry.name == u"F00") { EXPECT_EQ(flags, "F--"); ++seen; }
            if (entry.name == u"link") { EXPECT_EQ(flags, "-L-"); ++seen; }
            if (entry.name == u"track") { EXPECT_EQ(flags, "---"); ++seen; }
        } while (listing.next());
        EXPECT_EQ(seen, 3);
    }
}

TEST(PlatformFolderListing, MissingFolderCannotBeListed) {
    fixture::tempFolder folder;
    platform::folderListing listing;
    EXPECT_FALSE(listing.open(platformPath(folder / "missing")));
    EXPECT_FALSE(listing.next());
}

TEST(PlatformFolderListing, FolderWithFinalSeparatorIsListed) {
    fixture::tempFolder folder;
    writeText(folder / "only", "x");
    bool found = false;
    for (const auto& entry : listAll(platformPath(folder.path()) + std::u16string(1, platform::pathSeparator)))
        found = found || entry.name == u"only";
    EXPECT_TRUE(found);
}

std::string readSome(platform::readableFile& file, std::uint32_t count) {
    std::string bytes(count, '\0');
    std::uint32_t delivered = 0;
    if (!file.read(bytes.data(), count, delivered)) return "(failed)";
    bytes.resize(delivered);
    return bytes;
}

// A moved file reads on from where it was; the one moved from is closed,
// and the one moved onto gives up its own file.
TEST(PlatformReadableFile, MovedFileKeepsItsPosition) {
    fixture::tempFolder folder;
    writeText(folder / "digits", "0123456789");
    writeText(folder / "letters", "abcdef");
    platform::readableFile first;
    ASSERT_TRUE(first.open(platformPath(folder / "digits").c_str()));
    EXPECT_EQ(readSome(first, 3), "012");

    platform::readableFile second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(readSome(first, 3), "(failed)");
    EXPECT_EQ(readSome(second, 3), "345");

    platform::readableFile third;
    ASSERT_TRUE(third.open(platformPath(folder / "letters").c_str()));
    third = std::move(second);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(readSome(third, 3), "678");

    ASSERT_TRUE(first.open(platformPath(folder / "letters").c_str())) << "a moved-from file opens again";
    EXPECT_EQ(readSome(first, 2), "ab");
}

// A listing moved half-way gives the rest of the entries, none twice.
TEST(PlatformFolderListing, MovedListingGoesOnWhereItWas) {
    fixture::tempFolder folder;
    for (const char* name : {"a", "b", "c", "d"}) writeText(folder / name, name);
    std::multiset<std::u16string> seen;
    platform::folderListing first;
    ASSERT_TRUE(first.open(platformPath(folder.path())));
    seen.insert(first.entry().name);
    ASSERT_TRUE(first.next());
    seen.insert(first.entry().name);

    platform::folderListing second;
    ASSERT_TRUE(second.open(platformPath(folder.path())));
    second = std::move(first);
    EXPECT_FALSE(first.next()) << "moved from: nothing left to list";
    while (second.next()) seen.insert(second.entry().name);

    std::multiset<std::u16string> expected{u"a", u"b", u"c", u"d"};
    seen.erase(u".");
    seen.erase(u"..");
    EXPECT_EQ(seen, expected);
}

TEST(PlatformPathTests, ExistsAndIsFolder) {
    fixture::tempFolder folder;
    fs::create_directory(folder / "sub");
    writeText(folder / "file", "x");
    EXPECT_TRUE(platform::isFolder(platformPath(folder / "sub")));
    EXPECT_TRUE(platform::exists(platformPath(folder / "sub")));
    EXPECT_FALSE(platform::isFolder(platformPath(folder / "file")));
    EXPECT_TRUE(platform::exists(platformPath(folder / "file")));
    EXPECT_FALSE(platform::isFolder(platformPath(folder / "none")));
    EXPECT_FALSE(platform::exists(platformPath(folder / "none")));
}

TEST(PlatformStatusOf, TellsWhatLiesThereWithoutFollowingALink) {
    fixture::tempFolder folder;
    fs::create_directory(folder / "sub");
    writeText(folder / "file", "12345");
    fs::last_write_time(folder / "file", fs::file_time_type::clock::now() - std::chrono::hours(30));
    using kind = platform::pathStatus::kind;
    EXPECT_EQ(platform::statusOf(platformPath(folder / "none")).what, kind::none);
    EXPECT_EQ(platform::statusOf(platformPath(folder / "sub")).what, kind::folder);
    const platform::pathStatus file = platform::statusOf(platformPath(folder / "file"));
    EXPECT_EQ(file.what, kind::file);
    EXPECT_EQ(file.size, 5u);
    platform::readableFile opened;
    ASSERT_TRUE(opened.open(platformPath(folder / "file").c_str()));
    EXPECT_EQ(file.modified, opened.times().modified) << "the time a copy is compared by is the one it was given";
    std::error_code error;
    fs::create_directory_symlink(folder / "sub", folder / "link", error);
    if (!error) {
        EXPECT_EQ(platform::statusOf(platformPath(folder / "link")).what, kind::other);
    }
}

TEST(PlatformCreateFolder, CreatesOnceThenReportsExisting) {
    fixture::tempFolder folder;
    const std::u16string path = platformPath(folder / "new");
    EXPECT_TRUE(platform::createFolder(path));
    EXPECT_TRUE(fs::is_directory(folder / "new"));
    EXPECT_FALSE(platform::createFolder(path));
    EXPECT_FALSE(platform::createFolder(platformPath(folder / "missing" / "new")));
}

// The same folder under other names is the same folder; another one, even
// with the same name elsewhere, is not.
TEST(PlatformIdentify, TellsFoldersApartByWhatTheyAre) {
    fixture::tempFolder folder;
    fs::create_directories(folder / "a" / "same");
    fs::create_directories(folder / "b" / "same");
    platform::fileIdentity a, again, viaParent, b, missing;
    ASSERT_TRUE(platform::identify(platformPath(folder / "a" / "same"), a));
    ASSERT_TRUE(platform::identify(platformPath(folder / "a" / "same") + std::u16string(1, platform::pathSeparator), again));
    ASSERT_TRUE(platform::identify(platformPath(folder / "b" / "same"), b));
    EXPECT_TRUE(a == again);
    EXPECT_FALSE(a == b);
    std::error_code error;
    fs::create_directory_symlink(folder / "a", folder / "link", error);
    if (!error) {
        ASSERT_TRUE(platform::identify(platformPath(folder / "link" / "same"), viaParent));
        EXPECT_TRUE(a == viaParent) << "a folder reached through a link";
    }
    EXPECT_FALSE(platform::identify(platformPath(folder / "c"), missing));
}

TEST(PlatformFreeSpace, AnswersForAnExistingFolderOnly) {
    fixture::tempFolder folder;
    std::uint64_t bytes = 0;
    // Other tests write and delete meanwhile, and a journal's commit can
    // give back at once what many deletions freed: the answer is checked
    // against the standard library's just before and just after it.
    const std::uint64_t before = fs::space(folder.path()).available;
    ASSERT_TRUE(platform::freeSpace(platformPath(folder.path()), bytes));
    const std::uint64_t after = fs::space(folder.path()).available;
    const std::uint64_t slack = 64ull << 20;
    EXPECT_LE(bytes, std::max(before, after) + slack);
    EXPECT_GE(bytes + slack, std::min(before, after));
    EXPECT_FALSE(platform::freeSpace(platformPath(folder / "missing" / "deeper"), bytes));
}

}  // namespace
