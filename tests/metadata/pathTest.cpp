// What the reader takes from the path, and that it lets go of the file.
#include <gtest/gtest.h>

#include "namedCase.h"
#include "boxBuilder.h"
#include "openHandles.h"
#include "trackJson.h"
#include "trackLayout.h"

namespace {

using fixture::operator<<;

// Checks m4aReader at its two edges, the path going in and the file handle afterwards. One table
// feeds paths that cannot be opened and compares the extension left behind; another writes real
// files, lets readTrack read them and asks heldOpen whether the file is still open. The last two
// tests cover heldOpen itself and a reader on which read() was never called.
struct extensionCase {
    const char* name;
    std::u16string path;
    std::u16string extension;
};

class extensionTest : public testing::TestWithParam<extensionCase> {};

// Set from the file name before the file is opened, so also when the read
// fails (none of these paths exists).
TEST_P(extensionTest, fromFirstDotOfFileName) {
    m4aReader reader(GetParam().path.c_str());
    EXPECT_EQ(reader.read(), readerBase::readFailed);
    EXPECT_EQ(reader.getExtension(), GetParam().extension);
}

// The name starts after the last slash or backslash, on either system, and the extension at the
// first dot in it: track.old.m4a gives .old.m4a, while C:\a.b\track gives nothing because its only
// dot is in a folder.
INSTANTIATE_TEST_SUITE_P(
    metadata_paths, extensionTest,
    testing::Values(extensionCase{"ipodTrack", u"X:\\iPod_Control\\Music\\F00\\ABCD.m4a", u".m4a"},
                    extensionCase{"dotInFolder", u"C:\\a.b\\c.m4a", u".m4a"},
                    extensionCase{"dotInPosixFolder", u"/media/a.b/c.m4v", u".m4v"},
                    extensionCase{"extendedLength", u"\\\\?\\M:\\iPod_Control\\Music\\F01\\WXYZ.m4v", u".m4v"},
                    extensionCase{"firstDotOfName", u"C:\\music\\track.old.m4a", u".old.m4a"},
                    extensionCase{"noDotInName", u"C:\\a.b\\track", u""},
                    extensionCase{"noDotAtAll", u"ABCD", u""},
                    extensionCase{"trailingSeparator", u"C:\\a.b\\", u""},
                    extensionCase{"japaneseName", u"C:\\\u97F3\u697D\\\u6B4C.m4a", u".m4a"}),
    fixture::caseName());

struct closeCase {
    const char* name;
    fixture::bytes content;
    int result;
};

class closeTest : public testing::TestWithParam<closeCase> {};

TEST_P(closeTest, fileClosedAfterRead) {
    // The constructor has already called read(), and track keeps the reader alive to the end of
    // the test, so a closed file is the work of read() and not of the reader's destructor.
    fixture::readTrack track(GetParam().content);
    ASSERT_EQ(track.result, GetParam().result);
    // The file must still exist here: on Linux heldOpen resolves it with canonical, which throws
    // for a missing path, and on Windows a missing file would simply count as not held.
    EXPECT_FALSE(fixture::heldOpen(track.file()));
}

INSTANTIATE_TEST_SUITE_P(
    metadata_results, closeTest,
    testing::Values(closeCase{"ok", fixture::trackLayout{}.build(), readerBase::readOk},
                    closeCase{"failed", fixture::ftyp() + fixture::boxWithSize(0, "mdat"), readerBase::readFailed},
                    closeCase{"unsupported", fixture::ftyp("mp42"), readerBase::readUnsupported}),
    fixture::caseName());

// The check itself would pass if the file were held: show that it can tell.
TEST(metadata_fileHandling, heldFileIsSeenAsHeld) {
    fixture::tempFolder folder;
    fixture::writeFile((folder / "ABCD.m4a").string(), fixture::ftyp());
    platform::readableFile held;
    ASSERT_TRUE(held.open((folder / "ABCD.m4a").u16string().c_str()));
    EXPECT_TRUE(fixture::heldOpen(folder / "ABCD.m4a"));
}

TEST(metadata_fileHandling, fieldsBeforeReadAreInitial) {
    // The name ends in .m4a, yet the expected extension is empty, because it is read() that sets
    // it. The file and result entries come from the first two arguments, not from the reader.
    const m4aReader reader(u"C:\\F00\\ABCD.m4a");
    EXPECT_EQ(trackJson(u"", 0, reader),
              "{\"file\":\"\",\"result\":\"readOk\",\"compilation\":false,\"gapless\":false,\"bpm\":0,"
              "\"discNumber\":0,\"discTotal\":0,\"trackNumber\":0,\"trackTotal\":0,\"tvEpisode\":0,"
              "\"tvSeason\":0,\"album\":\"\",\"albumArtist\":\"\",\"artist\":\"\",\"comment\":\"\","
              "\"composer\":\"\",\"description\":\"\",\"encoder\":\"\",\"genre\":\"\",\"grouping\":\"\","
              "\"lyrics\":\"\",\"sortAlbum\":\"\",\"sortAlbumArtist\":\"\",\"sortArtist\":\"\","
              "\"sortComposer\":\"\",\"sortName\":\"\",\"sortShow\":\"\",\"title\":\"\",\"tvEpisodeId\":\"\","
              "\"tvShow\":\"\",\"year\":\"\",\"extension\":\"\"}");
}

}  // namespace
