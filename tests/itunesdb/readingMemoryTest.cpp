// What reading a database holds at once, through the allocation probe: the
// file is read in pieces and a compressed one unpacked as it is read, the
// records are compact, and the hostile shapes (a million records that name
// no file, playlists of nothing, one huge title listed many times) take
// little. The shapes are the hostile databases scaled down: the fault shows
// at this size, and the benchmark reads them at full size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "allocationProbe.h"
#include "databaseBuilder.h"
#include "itunesdb/byteStream.h"
#include "itunesdb/deviceDatabase.h"
#include "namedCase.h"
#include "platform/text.h"
#include "tempFolder.h"

namespace {

using fixture::bytes;
using fixture::operator<<;
namespace mhit = fixture::mhit;

std::u16string numbered(const char16_t* stem, std::size_t n) { return stem + platform::decimal(n); }

// Tracks as a large iPod holds them: long headers, eight strings, and a
// comment of 1,000 characters that is not kept.
bytes library(std::size_t tracks) {
    bytes items;
    for (std::size_t i = 0; i < tracks; ++i) {
        const bytes strings =
            fixture::stringRecord(1, numbered(u"A Track With An Ordinary Title ", i)) +
            fixture::locationRecord(numbered(u"TRK", i) + u".m4a") +
            fixture::stringRecord(3, numbered(u"Some Album ", i / 12)) +
            fixture::stringRecord(4, numbered(u"Some Artist ", i / 120)) + fixture::stringRecord(5, u"Rock") +
            fixture::stringRecord(6, u"AAC audio file") + fixture::stringRecord(22, numbered(u"Some Artist ", i / 120)) +
            fixture::stringRecord(8, std::u16string(1000, u'c'));
        items += fixture::trackRecord({{mhit::id, static_cast<std::uint32_t>(i + 1)}}, strings, 0x270);
    }
    return fixture::database(fixture::dataSet(1, fixture::list("mhlt", static_cast<std::uint32_t>(tracks), items)));
}

// Records with a header and nothing else: no location, no file of theirs.
bytes minimalTracks(std::size_t count) {
    bytes items;
    const bytes track = fixture::trackRecord({}, {}, 0x9C);
    for (std::size_t i = 0; i < count; ++i) items += track;
    return fixture::database(fixture::dataSet(1, fixture::list("mhlt", static_cast<std::uint32_t>(count), items)));
}

bytes namelessPlaylists(std::size_t count) {
    bytes items;
    const bytes playlist = fixture::record("mhyp", 0x30);
    for (std::size_t i = 0; i < count; ++i) items += playlist;
    return fixture::database(fixture::dataSet(2, fixture::list("mhlp", static_cast<std::uint32_t>(count), items)));
}

constexpr std::size_t hugeTitleUnits = 5000000;

// One track whose title has 5 million characters, in a playlist that lists
// it again and again.
bytes hugeTitleListed(std::size_t times) {
    const bytes track = fixture::trackRecord(
        {{mhit::id, 1}}, fixture::stringRecord(1, std::u16string(hugeTitleUnits, u't')) + fixture::locationRecord(u"T.mp3"));
    bytes members;
    const bytes member = fixture::memberRecord(1, 0x1C);
    for (std::size_t i = 0; i < times; ++i) members += member;
    const bytes playlist = fixture::record("mhyp", 0x6C, members);
    return fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track)) +
                             fixture::dataSet(2, fixture::list("mhlp", 1, playlist)));
}

// The windows a reading reads through, and what a device folder's reading
// takes besides (its paths, the file objects, the listing).
constexpr std::size_t readingItself = 2 * streamWindowBytes + (64u << 10);

struct memoryCase {
    const char* name;
    std::function<bytes()> make;
    bool compressed;
    std::size_t budget;
    std::size_t tracks, playlists;
};

class readingMemory : public testing::TestWithParam<memoryCase> {};

TEST_P(readingMemory, staysWithinItsBudget) {
    const memoryCase& c = GetParam();
    const fixture::tempFolder folder;
    {
        const bytes plain = c.make();
        const bytes file = c.compressed ? fixture::compressedForm(plain) : plain;
        std::ofstream(folder / (c.compressed ? "iTunesCDB" : "iTunesDB"), std::ios::binary) << file;
        ASSERT_GT(plain.size(), c.budget);  // holding the file or its unpacked form alone would pass it
    }
    const fixture::allocationProbe probe;
    trackDatabase db;
    ASSERT_EQ(readDeviceDatabase(folder.text(), db), databaseStatus::read);
    EXPECT_LE(probe.peakGrowth(), c.budget);
    EXPECT_EQ(db.tracks.size(), c.tracks);
    EXPECT_EQ(db.playlists.size(), c.playlists);
}

constexpr std::size_t libraryTracks = 3000;
// A track's record and its own texts (title and location), its share of
// the shared ones, and the location index's room.
constexpr std::size_t bytesPerTrack = 320;
constexpr std::size_t bytesPerPlaylist = 32;
constexpr std::size_t members = 100000;
// A growing list of members holds its old and new room at once.
constexpr std::size_t bytesPerMember = 3 * 4;

INSTANTIATE_TEST_SUITE_P(
    shapes, readingMemory,
    testing::Values(
        memoryCase{"plainLibraryReadInPieces", [] { return library(libraryTracks); }, false,
                   readingItself + libraryTracks * bytesPerTrack, libraryTracks, 0},
        memoryCase{"compressedLibraryUnpackedAsItIsRead", [] { return library(libraryTracks); }, true,
                   readingItself + libraryTracks * bytesPerTrack, libraryTracks, 0},
        memoryCase{"tracksOfNoFileKeepNothing", [] { return minimalTracks(100000); }, true, readingItself, 0, 0},
        memoryCase{"namelessPlaylistsAreSmall", [] { return namelessPlaylists(100000); }, true,
                   readingItself + 100000 * bytesPerPlaylist, 0, 100000},
        memoryCase{"hugeTitleIsCutWhereItIsRead", [] { return hugeTitleListed(members); }, true,
                   readingItself + members * bytesPerMember, 1, 1}),
    fixture::caseName());

TEST(readingMemory, aHugeTitleListedOftenIsCutAndEveryListingKept) {
    const fixture::tempFolder folder;
    std::ofstream(folder / "iTunesCDB", std::ios::binary) << fixture::compressedForm(hugeTitleListed(members));
    trackDatabase db;
    ASSERT_EQ(readDeviceDatabase(folder.text(), db), databaseStatus::read);
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(db.record(0).title(), std::u16string(maximumTextUnits, u't'));
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_EQ(db.playlists[0].trackIds().size(), members);
}

}  // namespace
