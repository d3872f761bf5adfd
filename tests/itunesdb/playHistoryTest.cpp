// Play Counts and On-The-Go files, the location matching, and the whole
// device folder as readDeviceDatabase finds it: its plays and ratings, its
// lists, and the databases it passes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "allocationProbe.h"
#include "databaseBuilder.h"
#include "itunesdb/deviceDatabase.h"
#include "itunesdb/ipodLocation.h"
#include "itunesdb/playHistory.h"
#include "namedCase.h"
#include "tempFolder.h"

namespace {

using fixture::bytes;
using fixture::le32;
using fixture::operator<<;

const unsigned char* data(const bytes& b) { return reinterpret_cast<const unsigned char*>(b.data()); }

std::u16string text(std::u16string_view view) { return std::u16string(view); }
std::vector<std::uint32_t> idsOf(const dbPlaylist& playlist) {
    return {playlist.trackIds().begin(), playlist.trackIds().end()};
}

constexpr std::uint32_t noRating = 0xFFFFFFFF;

// A Play Counts file: header of 0x60 bytes, then entries of entryLength
// bytes holding play count, last played, bookmark, rating (0xFFFFFFFF for
// an entry without one), an unknown word, skip count and last skipped, cut
// to entryLength.
bytes playCountsFile(std::uint32_t entryLength, const std::vector<playCountEntry>& entries,
                     std::uint32_t claimedCount = 0) {
    // The words are the tag at 0, header length at 4, entry length at 8 and entry count at 12,
    // which withWord patches below. A claimedCount of 0 stands for the true count.
    bytes b = "mhdp" + le32(0x60) + le32(entryLength) +
              le32(claimedCount ? claimedCount : static_cast<std::uint32_t>(entries.size()));
    b.resize(0x60, '\0');
    for (const playCountEntry& e : entries) {
        // All seven words, 28 bytes, are written first, and resize then cuts or zero-fills them. A
        // length of 0x10 keeps four words and ends with the rating; 0x40 adds 36 zero bytes after
        // the last word.
        bytes entry = le32(e.playCount) + le32(e.lastPlayed) + le32(0) + le32(e.hasRating ? e.rating : noRating) +
                      le32(0) + le32(e.skipCount) + le32(0);
        entry.resize(entryLength, '\0');
        b += entry;
    }
    return b;
}

playCountEntry rated(std::uint32_t plays, std::uint8_t rating) { return {plays, 0, 0, true, rating}; }

bytes onTheGoFile(const std::vector<std::uint32_t>& indices, std::uint32_t claimedCount = 0) {
    bytes b = "mhpo" + le32(20) + le32(4) +
              le32(claimedCount ? claimedCount : static_cast<std::uint32_t>(indices.size())) + le32(0);
    for (std::uint32_t i : indices) b += le32(i);
    return b;
}

struct entryLengthCase {
    const char* name;
    std::uint32_t entryLength;
    // Whether an entry of this length reaches the word: the rating fills bytes 12 to 15, so it
    // needs 0x10, and the skip count fills bytes 20 to 23, so it needs 0x18. Hence 0x14 has a
    // rating but no skip count.
    bool hasRating, hasSkipCount;
};

class playCountEntries : public testing::TestWithParam<entryLengthCase> {};

TEST_P(playCountEntries, giveCountsByTheirLength) {
    const entryLengthCase& c = GetParam();
    // 3400000000 is past the signed 32-bit limit of 2147483647, so a reader that took the time as
    // signed would fail here. The second entry tells a rating of 0 from no rating.
    const bytes file = playCountsFile(c.entryLength, {{2, 3400000000u, 5, true, 80}, {0, 0, 1, true, 0}});
    std::vector<playCountEntry> entries;
    ASSERT_TRUE(parsePlayCounts(data(file), file.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].playCount, 2u);
    EXPECT_EQ(entries[0].lastPlayed, 3400000000u);
    EXPECT_EQ(entries[0].skipCount, c.hasSkipCount ? 5u : 0u);
    EXPECT_EQ(entries[1].skipCount, c.hasSkipCount ? 1u : 0u);
    // A field past the entry's end must come out as absent, not be taken from the next entry: at
    // 0x0C, byte 12 counted from the first entry is already the second one's play count.
    EXPECT_EQ(entries[0].hasRating, c.hasRating);
    EXPECT_EQ(entries[0].rating, c.hasRating ? 80u : 0u);
    EXPECT_EQ(entries[1].hasRating, c.hasRating);  // a rating set to none on the iPod
}

INSTANTIATE_TEST_SUITE_P(firmwares, playCountEntries,
                         testing::Values(entryLengthCase{"firmware1_3", 0x0C, false, false},
                                         entryLengthCase{"firmware2_0", 0x10, true, false},
                                         entryLengthCase{"version0x0d", 0x14, true, false},
                                         entryLengthCase{"version0x13", 0x1C, true, true},
                                         entryLengthCase{"longer", 0x40, true, true}),
                         fixture::caseName());

// A rating word is a rating from 0 to 100; 0xFFFFFFFF and anything else
// past 100 is none, and the database's stays.
TEST(playCountEntries, ratingWordsPast100AreNone) {
    bytes words = playCountsFile(0x1C, {rated(1, 0), rated(1, 0), rated(1, 0), rated(1, 0)});
    const std::uint32_t ratings[] = {100, 101, noRating, 0};
    // rated takes 8 bits and cannot carry 0xFFFFFFFF, so the words are patched in the file itself.
    // Entry i begins at 0x60 + 0x1C * i with its rating 12 bytes in: for i = 1 that is 96 + 28 +
    // 12 = 136.
    for (std::size_t i = 0; i < 4; ++i) fixture::putWord(words, 0x60 + 0x1C * i + 12, ratings[i]);
    const bytes file = words;
    std::vector<playCountEntry> entries;
    ASSERT_TRUE(parsePlayCounts(data(file), file.size(), entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].hasRating);
    EXPECT_EQ(entries[0].rating, 100u);
    EXPECT_FALSE(entries[1].hasRating);
    EXPECT_FALSE(entries[2].hasRating);
    EXPECT_TRUE(entries[3].hasRating);
    EXPECT_EQ(entries[3].rating, 0u);
}

struct brokenHistoryCase {
    const char* name;
    bytes file;
    bool accepted;
    std::size_t entries;
};

bytes withWord(bytes b, std::size_t offset, std::uint32_t v) {
    fixture::putWord(b, offset, v);
    return b;
}

class brokenPlayCounts : public testing::TestWithParam<brokenHistoryCase> {};

TEST_P(brokenPlayCounts, stayInsideTheFile) {
    // The probe starts once the file is in memory, so it sees what the parse asks for. The 180
    // bytes of threeEntries allow 4096 + 720 = 4816 bytes, far below the room for 0xFFFFFFFF
    // claimed entries.
    const fixture::allocationProbe probe;
    std::vector<playCountEntry> entries;
    EXPECT_EQ(parsePlayCounts(data(GetParam().file), GetParam().file.size(), entries), GetParam().accepted);
    EXPECT_EQ(entries.size(), GetParam().entries);
    EXPECT_LE(probe.largestRequest(), 4096 + 4 * GetParam().file.size());
}

const bytes threeEntries = playCountsFile(0x1C, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});

// Whole entries inside the file decide the result, not the claimed count. threeEntries has 96 + 3
// * 28 = 180 bytes; cut to 179, it has 83 bytes of entries, which hold two whole ones. An entry
// length past the file's end is accepted with no entries, but 0, which could not step from one
// entry to the next, is refused.
INSTANTIATE_TEST_SUITE_P(
    shapes, brokenPlayCounts,
    testing::Values(brokenHistoryCase{"empty", bytes(), false, 0},
                    brokenHistoryCase{"otherTag", "mhdq" + threeEntries.substr(4), false, 0},
                    brokenHistoryCase{"headerPastTheEnd", withWord(threeEntries, 4, 0x10000), false, 0},
                    brokenHistoryCase{"entryLengthZero", withWord(threeEntries, 8, 0), false, 0},
                    brokenHistoryCase{"countLargerThanTheFile", withWord(threeEntries, 12, 0xFFFFFFFF), true, 3},
                    brokenHistoryCase{"entryLengthLargerThanTheFile", withWord(threeEntries, 8, 0x7FFFFFFF), true, 0},
                    brokenHistoryCase{"cutInsideTheLastEntry", threeEntries.substr(0, threeEntries.size() - 1), true,
                                      2}),
    fixture::caseName());

TEST(onTheGo, membersAreTrackIndicesBoundedByTheFile) {
    std::vector<std::uint32_t> indices;
    const bytes file = onTheGoFile({2, 0, 7});
    ASSERT_TRUE(parseOnTheGo(data(file), file.size(), indices));
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{2, 0, 7}));
    // One index is there and 4294967295 are claimed. Reserving by the claim would ask for about 16
    // GiB, so the bound of 4096 bytes shows that the claim did not set the room.
    const bytes claiming = onTheGoFile({1}, 0xFFFFFFFF);
    const fixture::allocationProbe probe;
    ASSERT_TRUE(parseOnTheGo(data(claiming), claiming.size(), indices));
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{1}));
    EXPECT_LE(probe.largestRequest(), 4096u);
    EXPECT_FALSE(parseOnTheGo(data(file), 12, indices));
    EXPECT_FALSE(parseOnTheGo(data(withWord(file, 4, 4)), file.size(), indices));
}

// Tracks at the places 0, 1 and 3 of the file's records (the record at 2
// had no location), rated 60.
trackDatabase threeTracks() {
    trackDatabase db;
    for (std::uint32_t id : {30u, 10u, 20u}) {
        dbTrack& t = db.addTrack();
        t.id = id;
        t.setCounts(id, 1);
        t.lastPlayed = 3400000000u;
        t.rating = 60;
    }
    // Index 2 in tracks now stands for place 3 in the file, so code that used the index instead of
    // position would show up in the tests below.
    db.tracks[2].position = 3;
    return db;
}

TEST(playHistory, playsSinceTheSyncAddToTheDatabaseCountsByPlace) {
    trackDatabase db = threeTracks();
    // Fewer entries than places; the second was last played before the
    // sync; the third is the record that was not kept.
    addPlayCounts(db, {{2, 3500000000u, 3}, {1, 3300000000u, 0}, {50, 0, 0}});
    // 30 + 2 plays and 1 + 3 skips; the later of the two times is kept.
    EXPECT_EQ(db.tracks[0].playCount(), 32u);
    EXPECT_EQ(db.tracks[0].skipCount(), 4u);
    EXPECT_EQ(db.tracks[0].lastPlayed, 3500000000u);
    EXPECT_EQ(db.tracks[1].playCount(), 11u);
    EXPECT_EQ(db.tracks[1].lastPlayed, 3400000000u);
    // The 50 plays belong to place 2, which no track holds, and the three entries end before place
    // 3, so this count stays at 20.
    EXPECT_EQ(db.tracks[2].playCount(), 20u);
    // Now the entry at index 3 exists and adds its one play; entries 4 to 9 have no track and are
    // ignored.
    addPlayCounts(db, std::vector<playCountEntry>(10, {1, 0, 0}));  // more entries than places
    EXPECT_EQ(db.tracks[2].playCount(), 21u);
}

// Counts at their limit add in 64 bits; a rating set on the iPod replaces
// the database's, an entry without one leaves it.
TEST(playHistory, countsPassThirtyTwoBitsAndRatingsSetOnTheIpodWin) {
    trackDatabase db = threeTracks();
    db.tracks[0].setCounts(0xFFFFFFFFu, 0xFFFFFFFFu);
    addPlayCounts(db, {{7, 0, 0xFFFFFFFFu, true, 100}, {0, 0, 0}, {0, 0, 0, true, 0}, rated(0, 0)});
    // 4294967295 + 7 = 4294967302, and the skips double to 8589934590; 32-bit sums would wrap to 6
    // and 4294967294.
    EXPECT_EQ(db.tracks[0].playCount(), 4294967302u);
    EXPECT_EQ(db.tracks[0].skipCount(), 8589934590u);
    EXPECT_EQ(db.tracks[0].rating, 100u);
    EXPECT_EQ(db.tracks[1].rating, 60u);
    // A rating of 0 with hasRating set is a real change and replaces the 60; hasRating, not the
    // value, decides.
    EXPECT_EQ(db.tracks[2].rating, 0u);
}

TEST(playHistory, onTheGoListsNameTracksByTheirPlaceAmongTheRecords) {
    trackDatabase db = threeTracks();
    // Place 3 is id 20 and place 0 is id 30. Place 2 has no track, and 4 and 0xFFFFFFFF lie past
    // the last one, so these three are dropped; the repeated 3 is kept.
    addOnTheGoPlaylist(db, {3, 0, 2, 4, 0xFFFFFFFF, 3}, 1);
    addOnTheGoPlaylist(db, {1}, 2);
    ASSERT_EQ(db.playlists.size(), 2u);
    EXPECT_EQ(text(db.playlists[0].name()), u"On-The-Go 1");
    EXPECT_EQ(idsOf(db.playlists[0]), (std::vector<std::uint32_t>{20, 30, 20}));
    EXPECT_FALSE(db.playlists[0].isMaster);
    EXPECT_EQ(text(db.playlists[1].name()), u"On-The-Go 2");
    EXPECT_EQ(idsOf(db.playlists[1]), (std::vector<std::uint32_t>{10}));
}

struct locationCase {
    const char* name;
    std::u16string location, walkPath;
    bool matches;
};

class locations : public testing::TestWithParam<locationCase> {};

TEST_P(locations, matchAsTheIpodsFileSystemCompares) {
    const locationCase& c = GetParam();
    // The wanted track sits at index 1, between a decoy and a twin with the same location. Getting
    // 1 shows that find returns an index into db.tracks, not an id, and that the first of equal
    // locations wins.
    const bytes file = fixture::simpleDatabase({{5, u"Other", u":iPod_Control:Music:F09:AAAA.mp3"},
                                                {6, u"Song", c.location},
                                                {7, u"Later twin", c.location}});
    trackDatabase db;
    ASSERT_TRUE(parseTrackDatabase(data(file), file.size(), db));
    const locationIndex index(db);
    EXPECT_EQ(index.find(c.walkPath), c.matches ? 1u : locationIndex::notFound);
}

// Case is ignored beyond ASCII too, and either separator is taken. A location that shares only its
// tail, under Other instead of Music, must not match, nor an empty one.
INSTANTIATE_TEST_SUITE_P(
    names, locations,
    testing::Values(locationCase{"sameSpelling", u":iPod_Control:Music:F00:ABCD.mp3", u"F00/ABCD.mp3", true},
                    locationCase{"windowsSeparator", u":iPod_Control:Music:F00:ABCD.mp3", u"F00\\ABCD.mp3", true},
                    locationCase{"otherCase", u":iPod_Control:Music:f00:abcd.MP3", u"F00/ABCD.mp3", true},
                    locationCase{"musicFolderInOtherCase", u":IPOD_CONTROL:music:F00:ABCD.mp3", u"F00/ABCD.mp3", true},
                    locationCase{"latinLetters", u":iPod_Control:Music:F00:café.m4a", u"F00/CAFÉ.m4a", true},
                    locationCase{"latinExtended", u":iPod_Control:Music:F00:łódź.m4a", u"F00/ŁÓDŹ.m4a", true},
                    locationCase{"greekAndCyrillic", u":iPod_Control:Music:F00:αβ-жя.m4a", u"F00/ΑΒ-ЖЯ.m4a", true},
                    locationCase{"japaneseUnchanged", u":iPod_Control:Music:F00:歌.m4a", u"F00/歌.m4a", true},
                    locationCase{"otherFolder", u":iPod_Control:Music:F00:ABCD.mp3", u"F01/ABCD.mp3", false},
                    locationCase{"otherName", u":iPod_Control:Music:F00:ABCD.mp3", u"F00/ABCE.mp3", false},
                    locationCase{"outsideTheMusicFolder", u":iPod_Control:Other:F00:ABCD.mp3", u"F00/ABCD.mp3",
                                 false},
                    locationCase{"noLocation", u"", u"", false}),
    fixture::caseName());

// A location in UTF-8 names its file as one in UTF-16 does.
TEST(locations, utf8LocationsMatchTheirFiles) {
    const bytes tracks =
        fixture::trackRecord({{fixture::mhit::id, 1}},
                             fixture::stringRecordBytes(2, ":iPod_Control:Music:F00:café.m4a", fixture::utf8Text)) +
        fixture::trackRecord({{fixture::mhit::id, 2}},
                             fixture::stringRecordBytes(2, ":iPod_Control:Music:F01:歌.mp3", fixture::utf8Text));
    const bytes file = fixture::database(fixture::dataSet(1, fixture::list("mhlt", 2, tracks)));
    trackDatabase db;
    ASSERT_TRUE(parseTrackDatabase(data(file), file.size(), db));
    const locationIndex index(db);
    // The query is UTF-16 in capitals: the two UTF-8 bytes C3 A9 of é have to be decoded to one
    // unit before a comparison without case can match É.
    EXPECT_EQ(index.find(u"F00/CAFÉ.m4a"), 0u);
    EXPECT_EQ(index.find(u"F01\\歌.mp3"), 1u);
}

TEST(locations, relativePathFromTheDatabaseForm) {
    EXPECT_EQ(musicRelativePath(u":iPod_Control:Music:F00:ABCD.mp3"), u"F00/ABCD.mp3");
    EXPECT_EQ(musicRelativePath(u"iPod_Control:Music:F00:ABCD.mp3"), u"");
}

// A device folder as the iPod leaves it.
class deviceFolder : public testing::Test {
protected:
    fixture::tempFolder folder;

    void put(const std::string& name, const bytes& content) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a read. Opening it truncates, so a second put under the same name replaces the first.
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    trackDatabase read() {
        trackDatabase db;
        // EXPECT, because a fatal ASSERT returns no value and cannot stand in a function that must
        // return one. After a failure the test goes on with db as it is.
        EXPECT_EQ(readDeviceDatabase(folder.text(), db), databaseStatus::read);
        return db;
    }
};

TEST_F(deviceFolder, readsTheDatabaseWithItsPlaysAndOnTheGoLists) {
    put("iTunesDB", fixture::simpleDatabase({{11, u"A", u":iPod_Control:Music:F00:A.mp3"},
                                             {12, u"B", u":iPod_Control:Music:F00:B.mp3"}}));
    put("Play Counts", playCountsFile(0x1C, {{4, 3500000000u, 2}}));
    put("OTGPlaylistInfo", onTheGoFile({}));  // the iPod's empty current list
    put("OTGPlaylistInfo_10", onTheGoFile({0}));
    put("OTGPlaylistInfo_2", onTheGoFile({1, 0}));
    put("OTGPlaylistInfo_9", bytes("broken"));
    const trackDatabase db = read();
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[0].playCount(), 4u);
    EXPECT_EQ(db.tracks[0].skipCount(), 2u);
    // Lists are taken by the number in their name, 2 before 10, where text order would put 10
    // first. The empty list and the broken one give no playlist and use up no number, so file 2
    // becomes On-The-Go 1 and file 10 On-The-Go 2.
    ASSERT_EQ(db.playlists.size(), 2u);
    EXPECT_EQ(text(db.playlists[0].name()), u"On-The-Go 1");
    EXPECT_EQ(idsOf(db.playlists[0]), (std::vector<std::uint32_t>{12, 11}));
    EXPECT_EQ(text(db.playlists[1].name()), u"On-The-Go 2");
    EXPECT_EQ(idsOf(db.playlists[1]), (std::vector<std::uint32_t>{11}));
}

// libgpod's database of counts at their limit, with the plays and the
// rating the iPod recorded since: 0xFFFFFFFF + 7 plays are 4,294,967,302.
TEST_F(deviceFolder, playsAddInSixtyFourBitsAndTheIpodsRatingWins) {
    std::filesystem::copy_file(std::filesystem::u8path(TIDEWREN_FIXTURES) / "database" / "edges" / "iTunesDB",
                               folder / "iTunesDB");
    put("Play Counts", playCountsFile(0x1C, {{0, 0, 0}, {7, 3500000000u, 2, true, 100}}));
    const trackDatabase db = read();
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[1].playCount(), 4294967302u);
    EXPECT_EQ(db.tracks[1].skipCount(), 4294967297u);
    EXPECT_EQ(db.tracks[1].rating, 100u);
    EXPECT_EQ(db.tracks[1].lastPlayed, 3500000000u);
    EXPECT_EQ(db.tracks[0].rating, 0u);
}

TEST_F(deviceFolder, compressedDatabaseComesFirst) {
    put("iTunesDB", fixture::simpleDatabase({{1, u"Old", u":iPod_Control:Music:F00:A.mp3"}}));
    put("iTunesCDB", fixture::simpleDatabase({{2, u"New", u":iPod_Control:Music:F00:A.mp3"}}));
    EXPECT_EQ(text(read().record(0).title()), u"New");
    // An unreadable iTunesCDB does not end the search: iTunesDB is read in its place.
    put("iTunesCDB", bytes("not a database"));
    EXPECT_EQ(text(read().record(0).title()), u"Old");
}

TEST_F(deviceFolder, withoutADatabaseThereIsNone) {
    trackDatabase db;
    EXPECT_EQ(readDeviceDatabase(folder.text(), db), databaseStatus::absent);
    EXPECT_EQ(readDeviceDatabase(folder.text() + u"/missing", db), databaseStatus::absent);
    put("iTunesDB", bytes("mhbd"));
    EXPECT_EQ(readDeviceDatabase(folder.text(), db), databaseStatus::unreadable);
}

// A database past the reader's limits is told apart from a broken one: a
// plain file larger than any real one, a compressed one that unpacks
// beyond its limit. A plain one beside a compressed one that is too large
// is read.
struct limitCase {
    const char* name;
    // Each flag writes one file. largePlain and goodPlain share the name iTunesDB, and the two
    // compressed flags iTunesCDB, so a case sets at most one of each pair.
    bool largePlain, compressedBomb, brokenCompressed, goodPlain;
    databaseStatus expected;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring a second testing::Test
// base beside deviceFolder's.
class databaseLimits : public deviceFolder, public testing::WithParamInterface<limitCase> {};

TEST_P(databaseLimits, areToldApart) {
    const limitCase& c = GetParam();
    const bytes good = fixture::simpleDatabase({{1, u"Plain", u":iPod_Control:Music:F00:A.mp3"}});
    if (c.largePlain) {
        put("iTunesDB", good);
        // The start of the file is a good database and the rest zeros, so its length, one byte
        // past the maximum, is the reason it is refused.
        std::filesystem::resize_file(folder / "iTunesDB", maximumDatabaseBytes + 1);
    }
    // The unpacked form passes smallestUnpackLimit by the length of good, while its run of zeros
    // packs small.
    if (c.compressedBomb)
        put("iTunesCDB", fixture::compressedForm(good + bytes(smallestUnpackLimit, '\0')));
    if (c.brokenCompressed) put("iTunesCDB", fixture::database({}) + bytes("\x78\x9C garbage", 10));
    if (c.goodPlain) put("iTunesDB", good);
    trackDatabase db;
    EXPECT_EQ(readDeviceDatabase(folder.text(), db), c.expected);
    // good's track comes first in the oversized files, so a reader that parses as it goes could
    // have added it before the limit is met; a refused database must still leave none.
    EXPECT_EQ(db.tracks.size(), c.expected == databaseStatus::read ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    files, databaseLimits,
    testing::Values(limitCase{"plainPastTheLimit", true, false, false, false, databaseStatus::tooLarge},
                    limitCase{"compressedUnpackingPastItsLimit", false, true, false, false, databaseStatus::tooLarge},
                    limitCase{"bothPastTheirLimits", true, true, false, false, databaseStatus::tooLarge},
                    limitCase{"plainBesideACompressedOneTooLarge", false, true, false, true, databaseStatus::read},
                    limitCase{"brokenCompressed", false, false, true, false, databaseStatus::unreadable}),
    fixture::caseName());

}  // namespace
