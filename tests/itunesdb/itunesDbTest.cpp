// The database reader over a real database written by libgpod and over
// byte-built ones: header sizes of several versions, records and strings it
// does not know, the compressed form, and the broken shapes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "allocationProbe.h"
#include "databaseBuilder.h"
#include "itunesdb/itunesDb.h"
#include "namedCase.h"

namespace {

using fixture::bytes;
using fixture::operator<<;
namespace mhit = fixture::mhit;

bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bytes libgpodDatabase() { return fileBytes(TIDEWREN_FIXTURES "/database/iTunesDB"); }

bool parse(const bytes& b, trackDatabase& db) {
    return parseTrackDatabase(reinterpret_cast<const unsigned char*>(b.data()), b.size(), db);
}

trackDatabase parsed(const bytes& b) {
    trackDatabase db;
    EXPECT_TRUE(parse(b, db));
    return db;
}

using fixture::compressedForm;

constexpr std::uint32_t macEpochOffset = 2082844800;  // 1904-01-01 to 1970-01-01

// The rows makeIpodDatabase.c wrote, in its order.
struct expectedTrack {
    std::u16string location, title, artist, album, albumArtist, genre, composer, sortArtist;
    std::uint32_t track, tracks, disc, discs, year;
    bool compilation;
    std::uint32_t rating, plays, skips, lengthMs, mediaType, added, played;
};

const std::vector<expectedTrack> libgpodTracks = {
    {u":iPod_Control:Music:F00:bqxz.m4a", u"Morning Walk", u"The Testers", u"Field Recordings", u"", u"Folk", u"",
     u"Testers, The", 7, 12, 1, 2, 2009, false, 80, 3, 1, 61500, 1, 1300000000, 1301000000},
    {u":iPod_Control:Music:F00:KJWE.m4a", u"夜明けの歌", u"山田花子", u"春の記録", u"", u"J-Pop", u"山田太郎", u"", 3,
     10, 1, 1, 2010, false, 100, 12, 0, 203999, 1, 1300000100, 1302000000},
    {u":iPod_Control:Music:F00:TMRA.m4a", u"Summer Song", u"Various", u"Hits of the Summer", u"Various Artists",
     u"Pop", u"", u"", 2, 20, 2, 2, 2008, true, 40, 0, 4, 180000, 1, 1300000200, 0},
    {u":iPod_Control:Music:F01:PLOD.m4a", u"Cover Story", u"Picture Band", u"Artwork", u"", u"Rock", u"", u"", 1, 1,
     0, 0, 2007, false, 0, 1, 0, 1000, 1, 1300000300, 1300500000},
    {u":iPod_Control:Music:F01:HWYN.m4v", u"Test Card", u"Broadcast Unit", u"", u"", u"", u"", u"", 0, 0, 0, 0, 0,
     false, 0, 0, 0, 5000, 2, 1300000400, 0},
    {u":iPod_Control:Music:F02:QWPD.m4a", u"Recovered Song", u"Lost Artist", u"Salvage", u"Lost Artist", u"Blues",
     u"Anon", u"", 4, 9, 1, 1, 1999, false, 60, 7, 2, 242000, 1, 1300000500, 1303000000},
    {u":iPod_Control:Music:F03:GONE.mp3", u"Missing Track", u"Nobody", u"Nowhere", u"", u"", u"", u"", 1, 1, 1, 1,
     2001, false, 20, 0, 0, 30000, 1, 1300000600, 0},
    {u":iPod_Control:Music:F03:NTAG.mp3", u"Untitled Demo", u"Garage Band", u"Demos", u"", u"Rock", u"", u"", 2, 5, 0,
     0, 2003, false, 60, 4, 0, 2500, 1, 1300000700, 1304000000},
    {u":iPod_Control:Music:F04:BOOK.aa", u"The Long Story", u"A. Narrator", u"Spoken Word", u"", u"Audiobook", u"",
     u"", 1, 1, 0, 0, 2005, false, 0, 1, 0, 3600000, 8, 1300000800, 0},
    {u":iPod_Control:Music:F04:AIFT.aiff", u"Ignored Title", u"Ignored Artist", u"Studio Takes", u"", u"", u"", u"",
     3, 8, 0, 0, 0, false, 0, 0, 0, 333, 1, 1300000900, 0},
};

std::uint32_t macTime(std::uint32_t unixTime) { return unixTime == 0 ? 0 : unixTime + macEpochOffset; }

void expectLibgpodContents(const trackDatabase& db) {
    ASSERT_EQ(db.tracks.size(), libgpodTracks.size());
    for (std::size_t i = 0; i < db.tracks.size(); ++i) {
        const dbTrack& t = db.tracks[i];
        const expectedTrack& e = libgpodTracks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(t.location, e.location);
        EXPECT_EQ(t.title, e.title);
        EXPECT_EQ(t.artist, e.artist);
        EXPECT_EQ(t.album, e.album);
        EXPECT_EQ(t.albumArtist, e.albumArtist);
        EXPECT_EQ(t.genre, e.genre);
        EXPECT_EQ(t.composer, e.composer);
        EXPECT_EQ(t.sortArtist, e.sortArtist);
        EXPECT_EQ(t.trackNumber, e.track);
        EXPECT_EQ(t.trackTotal, e.tracks);
        EXPECT_EQ(t.discNumber, e.disc);
        EXPECT_EQ(t.discTotal, e.discs);
        EXPECT_EQ(t.year, e.year);
        EXPECT_EQ(t.compilation, e.compilation);
        EXPECT_EQ(t.rating, e.rating);
        EXPECT_EQ(t.playCount, e.plays);
        EXPECT_EQ(t.skipCount, e.skips);
        EXPECT_EQ(t.lengthMs, e.lengthMs);
        EXPECT_EQ(t.mediaType, e.mediaType);
        EXPECT_EQ(t.dateAdded, macTime(e.added));
        EXPECT_EQ(t.lastPlayed, macTime(e.played));
    }
    EXPECT_EQ(db.tracks[0].sortTitle, u"Walk, Morning");
    EXPECT_EQ(db.tracks[0].sortAlbum, u"Recordings, Field");
    EXPECT_EQ(db.tracks[0].sortAlbumArtist, u"Testers Band, The");
    EXPECT_EQ(db.tracks[0].sortComposer, u"Composer, Some");
    // Ids are libgpod's own; playlists name tracks by them.
    auto idOf = [&](std::size_t i) { return db.tracks[i].id; };
    ASSERT_EQ(db.playlists.size(), 5u);
    const std::vector<std::tuple<std::u16string, bool, bool, std::vector<std::uint32_t>>> expected = {
        {u"IPOD", true, false,
         {idOf(0), idOf(1), idOf(2), idOf(3), idOf(4), idOf(5), idOf(6), idOf(7), idOf(8), idOf(9)}},
        {u"Road Trip: Summer/Winter?", false, false, {idOf(5), idOf(0), idOf(6), idOf(2)}},
        {u"Favourites", false, false, {idOf(1), idOf(0)}},
        {u"Favourites", false, false, {idOf(3)}},
        {u"Top Rated", false, true, {idOf(1), idOf(0)}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(db.playlists[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(db.playlists[i].isMaster, std::get<1>(expected[i]));
        EXPECT_EQ(db.playlists[i].isSmart, std::get<2>(expected[i]));
        EXPECT_EQ(db.playlists[i].trackIds, std::get<3>(expected[i]));
    }
}

TEST(libgpodDatabase, givesEveryTrackAndPlaylistAsWritten) { expectLibgpodContents(parsed(libgpodDatabase())); }

TEST(libgpodDatabase, compressedFormGivesTheSame) {
    const bytes packed = compressedForm(libgpodDatabase());
    ASSERT_LT(packed.size(), libgpodDatabase().size());
    expectLibgpodContents(parsed(packed));
}

// Every prefix of a real file: a database cut short anywhere never reads
// past its end (the sanitizers watch) and never gives more than the whole.
TEST(libgpodDatabase, everyCutShortFileIsReadSafely) {
    const bytes whole = libgpodDatabase();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        trackDatabase db;
        parse(whole.substr(0, size), db);
        ASSERT_LE(db.tracks.size(), libgpodTracks.size());
    }
    const bytes packed = compressedForm(whole);
    for (std::size_t size = 0; size < packed.size(); size += 3) {
        trackDatabase db;
        parse(packed.substr(0, size), db);
    }
}

// Header lengths of the versions that wrote them: fields inside the header
// are read, fields past it count as 0, strings are found after it.
struct headerCase {
    const char* name;
    std::size_t trackHeader, databaseHeader, playlistHeader;
    bool hasSkipAndMediaType;
};

class headerSizes : public testing::TestWithParam<headerCase> {};

TEST_P(headerSizes, stepsByTheLengthsFound) {
    const headerCase& c = GetParam();
    const bytes track = fixture::trackRecord({{mhit::id, 41}, {mhit::trackNumber, 5}, {mhit::discTotal, 2},
                                              {mhit::playCount, 9}, {mhit::skipCount, 3}, {mhit::mediaType, 8},
                                              {mhit::dateAdded, 3400000000u}},
                                             fixture::stringRecord(1, u"Song") + fixture::stringRecord(4, u"Band"),
                                             c.trackHeader);
    const bytes playlists = fixture::list(
        "mhlp", 1, fixture::playlistRecord(u"Mix", false, {41, 41}, false, c.playlistHeader));
    const bytes sets = fixture::dataSet(1, fixture::list("mhlt", 2, track + track)) + fixture::dataSet(2, playlists);
    const trackDatabase db = parsed(fixture::database(sets, c.databaseHeader));
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[1].id, 41u);
    EXPECT_EQ(db.tracks[1].title, u"Song");
    EXPECT_EQ(db.tracks[1].artist, u"Band");
    EXPECT_EQ(db.tracks[1].trackNumber, 5u);
    EXPECT_EQ(db.tracks[1].discTotal, 2u);
    EXPECT_EQ(db.tracks[1].playCount, 9u);
    EXPECT_EQ(db.tracks[1].dateAdded, 3400000000u);
    EXPECT_EQ(db.tracks[1].skipCount, c.hasSkipAndMediaType ? 3u : 0u);
    EXPECT_EQ(db.tracks[1].mediaType, c.hasSkipAndMediaType ? 8u : 0u);
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_EQ(db.playlists[0].name, u"Mix");
    EXPECT_EQ(db.playlists[0].trackIds, (std::vector<std::uint32_t>{41, 41}));
}

INSTANTIATE_TEST_SUITE_P(versions, headerSizes,
                         testing::Values(headerCase{"itunes4_7", 0x9C, 0x68, 0x6C, false},
                                         headerCase{"itunes4_71", 0xF4, 0x68, 0x6C, true},
                                         headerCase{"itunes7_0", 0x148, 0x68, 0x6C, true},
                                         headerCase{"itunes7_1", 0x184, 0xBC, 0x6C, true},
                                         headerCase{"itunes8", 0x248, 0xF4, 0x6C, true},
                                         headerCase{"itunes9", 0x270, 0xF4, 0x8C, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(unknownRecords, arePassedOver) {
    const bytes strange = fixture::record("mhzz", 0x20, bytes(40, 'x'));
    const bytes strings = fixture::stringRecord(99, u"nobody reads this") +
                          fixture::stringRecordBytes(15, "http://example.com/feed") +  // UTF-8, no text header
                          fixture::stringRecord(1, u"Kept") + fixture::record("mhzz", 0x18);
    const bytes tracks = strange + fixture::trackRecord({{mhit::id, 7}}, strings) + strange +
                         fixture::trackRecord({{mhit::id, 8}}, fixture::stringRecord(1, u"Also"));
    const bytes podcasts = fixture::list("mhlp", 1, fixture::playlistRecord(u"Podcasts", false, {7}));
    const bytes playlists =
        fixture::list("mhlp", 2, strange + fixture::playlistRecord(u"Mine", false, {8, 7}) +
                                     fixture::record("mhyp", 0x6C, fixture::record("mhzz", 0x10) +
                                                                       fixture::memberRecord(8)));
    const bytes sets = strange + fixture::dataSet(4, bytes(64, '\0')) + fixture::dataSet(3, podcasts) +
                       fixture::dataSet(1, fixture::list("mhlt", 2, tracks)) + fixture::dataSet(9, strange) +
                       fixture::dataSet(2, playlists) + fixture::dataSet(5, podcasts) + strange;
    const trackDatabase db = parsed(fixture::database(sets));
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[0].title, u"Kept");
    EXPECT_EQ(db.tracks[1].title, u"Also");
    ASSERT_EQ(db.playlists.size(), 2u);  // the podcast and category sets repeat lists
    EXPECT_EQ(db.playlists[0].name, u"Mine");
    EXPECT_EQ(db.playlists[0].trackIds, (std::vector<std::uint32_t>{8, 7}));
    EXPECT_EQ(db.playlists[1].name, u"");
    EXPECT_EQ(db.playlists[1].trackIds, (std::vector<std::uint32_t>{8}));
}

struct stringCase {
    const char* name;
    bytes text;  // the string record's text bytes
    std::u16string expected;
};

class strings : public testing::TestWithParam<stringCase> {};

TEST_P(strings, decodeAsTheIpodShowsThem) {
    const bytes track = fixture::trackRecord({}, fixture::stringRecordBytes(1, GetParam().text));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track))));
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(db.tracks[0].title, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    texts, strings,
    testing::Values(stringCase{"plain", fixture::utf16le(u"Song"), u"Song"},
                    stringCase{"japanese", fixture::utf16le(u"夜明けの歌"), u"夜明けの歌"},
                    stringCase{"littleEndianMark", fixture::utf16le(u"\uFEFFSong"), u"Song"},
                    stringCase{"bigEndianMark", bytes("\xFE\xFF\x00S\x00o\x00n\x00g", 10), u"Song"},
                    stringCase{"controlCharacters", fixture::utf16le(u"So\u0001n\u0009g\u007F\u0085\u00AD"), u"Song"},
                    stringCase{"surrogatePairKept", fixture::utf16le(u"\U0001F3B5 Song"), u"\U0001F3B5 Song"},
                    stringCase{"oddByteCount", fixture::utf16le(u"Song") + "\x41", u"Song"},
                    stringCase{"empty", bytes(), u""}),
    [](const auto& info) { return std::string(info.param.name); });

// A string whose length field claims more than its record holds is no
// string; the track stays.
TEST(strings, lengthPastTheRecordIsDropped) {
    bytes text = fixture::stringRecord(1, u"Song");
    fixture::putWord(text, 0x18 + 4, 1000);
    const bytes track = fixture::trackRecord({{mhit::id, 3}}, text + fixture::stringRecord(4, u"Band"));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track))));
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(db.tracks[0].title, u"");
    EXPECT_EQ(db.tracks[0].artist, u"Band");
}

// The broken shapes: whatever the lengths and counts claim, the reader
// stops inside the bytes it has, keeps what came before, and allocates
// in proportion to the file, not to a claim.
struct brokenCase {
    const char* name;
    bytes file;
    bool isDatabase;
    std::size_t tracksKept;
};

bytes twoTracks() {
    return fixture::trackRecord({{mhit::id, 1}}, fixture::stringRecord(1, u"One")) +
           fixture::trackRecord({{mhit::id, 2}}, fixture::stringRecord(1, u"Two"));
}

bytes withTracks(const bytes& items, std::uint32_t count = 2) {
    return fixture::database(fixture::dataSet(1, fixture::list("mhlt", count, items)));
}

bytes patched(bytes b, std::size_t offset, std::uint32_t value) {
    fixture::putWord(b, offset, value);
    return b;
}

// A data set whose only child is a set claiming to be as long as the
// outer one, header included: it cannot fit, so nothing inside is read.
bytes setHoldingItself() {
    const bytes inner = fixture::dataSet(1, fixture::list("mhlt", 2, twoTracks()));
    const bytes claiming = patched(inner, 8, static_cast<std::uint32_t>(inner.size() + 0x60));
    return fixture::database(fixture::dataSet(1, claiming));
}

// Offsets in withTracks(): database header 0xF4, data set header 0x60,
// list header 0x5C, then the first track.
constexpr std::size_t setAt = 0xF4, firstTrackAt = 0xF4 + 0x60 + 0x5C;

std::vector<brokenCase> brokenCases() {
    const bytes good = withTracks(twoTracks());
    const std::size_t secondTrackAt = firstTrackAt + fixture::trackRecord({}, fixture::stringRecord(1, u"One")).size();
    return {
        {"empty", bytes(), false, 0},
        {"notADatabase", bytes("mhsd\x0C\0\0\0\x0C\0\0\0", 12), false, 0},
        {"headerPastTheEnd", patched(good.substr(0, 0x40), 4, 0xF4), false, 0},
        {"headerShorterThanItsFields", patched(good, 4, 4), false, 0},
        {"databaseTotalPastTheEnd", patched(good, 8, 0x7FFFFFFF), true, 2},
        {"setPastTheEnd", patched(good, setAt + 8, 0x7FFFFFFF), true, 2},
        {"secondTrackPastTheSet", patched(good, secondTrackAt + 8, 0x10000), true, 1},
        {"setHoldsItself", setHoldingItself(), true, 0},
        {"trackTotalBelowItsHeader", patched(good, secondTrackAt + 8, 12), true, 1},
        {"trackHeaderZero", patched(good, secondTrackAt + 4, 0), true, 1},
        {"setClaimsTheWholeFile", patched(good, setAt + 8, static_cast<std::uint32_t>(good.size())), true, 2},
        {"trackCountLargerThanTheFile", patched(good, setAt + 0x60 + 8, 0xFFFFFFFF), true, 2},
        {"stringCountLargerThanTheFile", patched(good, firstTrackAt + 12, 0xFFFFFFFF), true, 2},
        {"trackHeaderTooShortForATrack",
         withTracks(fixture::trackRecord({{mhit::id, 1}}, {}, 0x20) + twoTracks(), 3), true, 2},
        {"cutInsideTheSecondTrack", good.substr(0, secondTrackAt + 40), true, 1},
        {"compressedGarbage", fixture::database({}) + bytes("\x78\x9C garbage", 10), false, 0},
        {"compressedCutShort", compressedForm(good).substr(0, 0xF4 + 20), false, 0},
    };
}

class brokenShapes : public testing::TestWithParam<brokenCase> {};

TEST_P(brokenShapes, stayInsideTheFile) {
    const brokenCase& c = GetParam();
    const fixture::allocationProbe probe;
    trackDatabase db;
    EXPECT_EQ(parse(c.file, db), c.isDatabase);
    EXPECT_EQ(db.tracks.size(), c.tracksKept);
    EXPECT_LE(probe.largestRequest(), 4096 + 4 * c.file.size());
}

INSTANTIATE_TEST_SUITE_P(shapes, brokenShapes, testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(brokenShapes, playlistCountsLargerThanTheFileAreNotTrusted) {
    bytes playlist = fixture::playlistRecord(u"Mix", false, {1, 2});
    fixture::putWord(playlist, 12, 0xFFFFFFFF);
    fixture::putWord(playlist, 16, 0xFFFFFFFF);
    const bytes file = fixture::database(fixture::dataSet(1, fixture::list("mhlt", 2, twoTracks())) +
                                         fixture::dataSet(2, fixture::list("mhlp", 0xFFFFFFFF, playlist)));
    const fixture::allocationProbe probe;
    const trackDatabase db = parsed(file);
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_EQ(db.playlists[0].trackIds, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_LE(probe.largestRequest(), 4096 + 4 * file.size());
}

// A small stream that would unpack to far more than the limit allows is
// refused without taking more memory than the limit.
TEST(compressedForm, aStreamUnpackingBeyondTheLimitIsRefused) {
    const bytes zeros(2 * smallestUnpackLimit, '\0');
    const bytes bomb = compressedForm(fixture::database({}) + zeros);
    ASSERT_LT(unpackLimit(bomb.size()), zeros.size());
    const fixture::allocationProbe probe;
    trackDatabase db;
    EXPECT_FALSE(parse(bomb, db));
    EXPECT_LE(probe.largestRequest(), unpackLimit(bomb.size()));
}

TEST(compressedForm, limitGrowsWithTheFileUpToTheCeiling) {
    EXPECT_EQ(unpackLimit(1000), smallestUnpackLimit);
    EXPECT_EQ(unpackLimit(1u << 20), maximumExpansion << 20);
    EXPECT_EQ(unpackLimit(maximumDatabaseBytes), maximumDatabaseBytes);
}

}  // namespace
