// The database reader over real databases written by libgpod and over
// byte-built ones: header sizes of several versions, records and strings it
// does not know, both text encodings and the cut of overlong strings, the
// compressed form, the broken shapes, and the memory a reading keeps.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "allocationProbe.h"
#include "databaseBuilder.h"
#include "itunesdb/byteStream.h"
#include "itunesdb/itunesDb.h"
#include "namedCase.h"

namespace {

using fixture::bytes;
using fixture::operator<<;
namespace mhit = fixture::mhit;

// A file that cannot be opened gives empty bytes here, not an error, and a missing fixture first
// shows when parsed() finds that the reader refused it. Binary mode keeps Windows from changing
// line ends or stopping at a 0x1A byte.
bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bytes libgpodDatabase() { return fileBytes(TIDEWREN_FIXTURES "/database/iTunesDB"); }
bytes libgpodEdges() { return fileBytes(TIDEWREN_FIXTURES "/database/edges/iTunesDB"); }

// Makes an owned copy, so a view from the database compares with literals and strings by its
// units.
std::u16string text(std::u16string_view view) { return std::u16string(view); }
// Keeps the playlist's own order and its duplicates, so comparing the result with a list of ids
// checks both.
std::vector<std::uint32_t> idsOf(const dbPlaylist& playlist) {
    return {playlist.trackIds().begin(), playlist.trackIds().end()};
}

// Gives the reader's verdict alone. True does not mean that the whole file was read: a database
// cut inside its second track still gives true, with one track in db.
bool parse(const bytes& b, trackDatabase& db) {
    return parseTrackDatabase(reinterpret_cast<const unsigned char*>(b.data()), b.size(), db);
}

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a refusal the test goes on with whatever db holds, which is why callers assert the sizes before
// they index.
trackDatabase parsed(const bytes& b) {
    trackDatabase db;
    EXPECT_TRUE(parse(b, db));
    return db;
}

using fixture::compressedForm;

// 66 years of 365 days and 17 leap days make 24,107 days, times 86,400 seconds.
constexpr std::uint32_t macEpochOffset = 2082844800;  // 1904-01-01 to 1970-01-01

// The rows makeIpodDatabase.c wrote, in its order.
struct expectedTrack {
    std::u16string location, title, artist, album, albumArtist, genre, composer, sortArtist;  // sort orders not kept
    std::uint32_t track, tracks, disc, discs, year;
    bool compilation;
    // The two dates are Unix seconds, with 0 for none; macTime() turns them into the form the
    // database holds.
    std::uint32_t rating, plays, skips, lengthMs, mediaType, added, played;
};

// The index of a row matters: row i is compared with track i and with position i, and the expected
// playlists pick their members by row. A row moved or added here has to match the fixture and
// those indexes.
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

// Zero stands for no date and has to stay 0, or a track never played would be expected to hold
// 2082844800. A real date such as 1300000000 becomes 3382844800, which still fits in 32 unsigned
// bits.
std::uint32_t macTime(std::uint32_t unixTime) { return unixTime == 0 ? 0 : unixTime + macEpochOffset; }

// Shared by the plain and the compressed test, so both forms are held to the same rows. It returns
// void because it uses ASSERT, and a failed ASSERT leaves only this function, not the test that
// called it.
void expectLibgpodContents(const trackDatabase& db) {
    ASSERT_EQ(db.tracks.size(), libgpodTracks.size());
    for (std::size_t i = 0; i < db.tracks.size(); ++i) {
        const dbTrack& t = db.tracks[i];
        // The numbers are read from the track itself, the texts through the record for the same
        // index.
        const recordedTrack r = db.record(i);
        const expectedTrack& e = libgpodTracks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.location(), e.location);
        EXPECT_EQ(r.title(), e.title);
        EXPECT_EQ(text(r.artist()), e.artist);
        EXPECT_EQ(text(r.album()), e.album);
        EXPECT_EQ(text(r.albumArtist()), e.albumArtist);
        EXPECT_EQ(text(r.genre()), e.genre);
        EXPECT_EQ(text(r.composer()), e.composer);
        EXPECT_EQ(t.trackNumber, e.track);
        EXPECT_EQ(t.trackTotal, e.tracks);
        EXPECT_EQ(t.discNumber, e.disc);
        EXPECT_EQ(t.discTotal, e.discs);
        EXPECT_EQ(t.year, e.year);
        EXPECT_EQ(t.compilation, e.compilation);
        EXPECT_EQ(t.rating, e.rating);
        // Position and index agree here because each of these rows has a location, so no record
        // was left out before any of them.
        EXPECT_EQ(t.position, i);
        EXPECT_EQ(t.playCount(), e.plays);
        EXPECT_EQ(t.skipCount(), e.skips);
        EXPECT_EQ(t.lengthMs, e.lengthMs);
        EXPECT_EQ(t.mediaType, e.mediaType);
        EXPECT_EQ(t.dateAdded, macTime(e.added));
        EXPECT_EQ(t.lastPlayed, macTime(e.played));
    }
    // Ids are libgpod's own; playlists name tracks by them.
    auto idOf = [&](std::size_t i) { return db.tracks[i].id; };
    // Checked before the loop below, which indexes the playlists by the expected rows.
    ASSERT_EQ(db.playlists.size(), 5u);
    // Each row holds the name, the master flag, the smart flag and the member ids. Road Trip lists
    // rows 5, 0, 6 and 2, so a reader that sorted members into track order would fail. The two
    // lists named Favourites have different members and must not be merged.
    const std::vector<std::tuple<std::u16string, bool, bool, std::vector<std::uint32_t>>> expected = {
        {u"IPOD", true, false, {}},  // the master list: its members are the tracks
        {u"Road Trip: Summer/Winter?", false, false, {idOf(5), idOf(0), idOf(6), idOf(2)}},
        {u"Favourites", false, false, {idOf(1), idOf(0)}},
        {u"Favourites", false, false, {idOf(3)}},
        {u"Top Rated", false, true, {idOf(1), idOf(0)}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(db.playlists[i].name()), std::get<0>(expected[i]));
        EXPECT_EQ(db.playlists[i].isMaster, std::get<1>(expected[i]));
        EXPECT_EQ(db.playlists[i].isSmart, std::get<2>(expected[i]));
        EXPECT_EQ(idsOf(db.playlists[i]), std::get<3>(expected[i]));
    }
}

TEST(libgpodDatabase, givesEveryTrackAndPlaylistAsWritten) { expectLibgpodContents(parsed(libgpodDatabase())); }

TEST(libgpodDatabase, compressedFormGivesTheSame) {
    const bytes packed = compressedForm(libgpodDatabase());
    // Shows that the packed bytes really differ from the plain ones; if nothing had been
    // compressed, the comparison below would only repeat the test above.
    ASSERT_LT(packed.size(), libgpodDatabase().size());
    expectLibgpodContents(parsed(packed));
}

// libgpod's database of values at their limits (makeIpodDatabase.c
// --edges): a 5,000-character title is cut at 4,096 units, counts of
// 0xFFFFFFFF stay whole, file types are kept, and the record without a
// location is not (its place still counts).
TEST(libgpodDatabase, valuesAtTheirLimits) {
    const trackDatabase db = parsed(libgpodEdges());
    ASSERT_EQ(db.tracks.size(), 2u);
    // The first and the last kept units are the same marker and the 4,094 between them are all t,
    // so the checks below notice a cut that drops the front, shifts the text or changes a unit
    // within it.
    const std::u16string title = db.record(0).title();
    ASSERT_EQ(title.size(), maximumTextUnits);
    EXPECT_EQ(title.front(), u'あ');
    EXPECT_EQ(title.back(), u'あ');
    EXPECT_EQ(title.substr(1, maximumTextUnits - 2), std::u16string(maximumTextUnits - 2, u't'));
    EXPECT_EQ(text(db.record(0).fileType()), u"MPEG audio file");
    EXPECT_EQ(text(db.record(1).title()), u"Played To The Limit");
    EXPECT_EQ(text(db.record(1).fileType()), u"AAC audio file");
    // The largest 32-bit value: a count kept in fewer bits, or one with anything added to it,
    // would come out different.
    EXPECT_EQ(db.tracks[1].playCount(), 0xFFFFFFFFu);
    EXPECT_EQ(db.tracks[1].skipCount(), 0xFFFFFFFFu);
    EXPECT_EQ(db.tracks[1].rating, 40u);
    // Position 1 means that the record left out does not stand before this one, or the position
    // would be 2.
    EXPECT_EQ(db.tracks[1].position, 1u);
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_TRUE(db.playlists[0].isMaster);
    EXPECT_TRUE(db.playlists[0].trackIds().empty());
}

// Every prefix of a real file: a database cut short anywhere never reads
// past its end (the sanitizers watch) and never gives more than the whole.
TEST(libgpodDatabase, everyCutShortFileIsReadSafely) {
    const bytes whole = libgpodDatabase();
    // The verdict of parse() is ignored, since the shortest prefixes are no database while longer
    // ones are. Each prefix is a copy of its own, so a read past the cut cannot quietly find the
    // rest of the file there, as it could if only the size were lowered.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        trackDatabase db;
        parse(whole.substr(0, size), db);
        ASSERT_LE(db.tracks.size(), libgpodTracks.size());
    }
    const bytes packed = compressedForm(whole);
    // Compressed prefixes are tried at every third length, 0, 3, 6 and so on, and nothing is
    // expected of their contents: the reading only has to end without a fault.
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
    // True where the track header is long enough to hold both the skip count and the media type;
    // where it is not, the test expects 0 for both.
    bool hasSkipAndMediaType;
};

class headerSizes : public testing::TestWithParam<headerCase> {};

// The same track is written twice and the checks look at the second copy, which is found only if
// the reader steps over the first by the lengths in its record. A fixed header size would land in
// the wrong place for the other versions.
TEST_P(headerSizes, stepsByTheLengthsFound) {
    const headerCase& c = GetParam();
    // The date 3400000000 lies above 2147483647, so reading it as a signed number would show.
    const bytes track = fixture::trackRecord({{mhit::id, 41}, {mhit::trackNumber, 5}, {mhit::discTotal, 2},
                                              {mhit::playCount, 9}, {mhit::skipCount, 3}, {mhit::mediaType, 8},
                                              {mhit::dateAdded, 3400000000u}},
                                             fixture::stringRecord(1, u"Song") + fixture::stringRecord(4, u"Band") +
                                                 fixture::locationRecord(u"SONG.mp3"),
                                             c.trackHeader);
    // The list names id 41 twice, and both entries must come back: members are not made unique.
    const bytes playlists = fixture::list(
        "mhlp", 1, fixture::playlistRecord(u"Mix", false, {41, 41}, false, c.playlistHeader));
    const bytes sets = fixture::dataSet(1, fixture::list("mhlt", 2, track + track)) + fixture::dataSet(2, playlists);
    const trackDatabase db = parsed(fixture::database(sets, c.databaseHeader));
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[1].id, 41u);
    EXPECT_EQ(text(db.record(1).title()), u"Song");
    EXPECT_EQ(text(db.record(1).artist()), u"Band");
    EXPECT_EQ(db.tracks[1].trackNumber, 5u);
    EXPECT_EQ(db.tracks[1].discTotal, 2u);
    EXPECT_EQ(db.tracks[1].playCount(), 9u);
    EXPECT_EQ(db.tracks[1].dateAdded, 3400000000u);
    EXPECT_EQ(db.tracks[1].skipCount(), c.hasSkipAndMediaType ? 3u : 0u);
    EXPECT_EQ(db.tracks[1].mediaType, c.hasSkipAndMediaType ? 8u : 0u);
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_EQ(text(db.playlists[0].name()), u"Mix");
    EXPECT_EQ(idsOf(db.playlists[0]), (std::vector<std::uint32_t>{41, 41}));
}

// No tag reader takes a track or disc number past 65535 for one, and the
// record keeps none either.
TEST(tracks, numbersPastAnyRealOneAreNone) {
    // 65535 is the largest number kept and 65536 the first one dropped. Values merely cut to 16
    // bits would fail: 70000 would turn into 4464 and 0xFFFFFFFF into 65535, where 0 is expected.
    const bytes track = fixture::trackRecord({{mhit::trackNumber, 70000}, {mhit::trackTotal, 65535},
                                              {mhit::discNumber, 65536}, {mhit::discTotal, 0xFFFFFFFFu}},
                                             fixture::locationRecord(u"SONG.mp3"));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track))));
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(db.tracks[0].trackNumber, 0u);
    EXPECT_EQ(db.tracks[0].trackTotal, 65535u);
    EXPECT_EQ(db.tracks[0].discNumber, 0u);
    EXPECT_EQ(db.tracks[0].discTotal, 0u);
}

// A track's own texts are kept a byte a unit where every unit allows it;
// each comes back unit for unit either way, even or odd in length.
TEST(tracks, ownTextsComeBackAsWritten) {
    const std::u16string texts[] = {u"a", u"ab", u"Caf\u00e9", u"\u00ff\u00fe\u00fd", u"\u00ff\u0100", u"\u3042",
                                    u"\U0001F3B5 x", std::u16string(maximumTextUnits, u'\u00e9')};
    bytes items;
    for (const std::u16string& t : texts)
        items += fixture::trackRecord({}, fixture::stringRecord(1, t) + fixture::locationRecord(t + u".mp3"));
    // The count of 8 repeats the number of texts above and has to change along with them.
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 8, items))));
    ASSERT_EQ(db.tracks.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(db.record(i).title(), texts[i]);
        // The folder part takes 24 units and the ending 4, so the longest text makes a location of
        // 4,124 units. The expected value therefore goes through cutText() as well; for the short
        // texts that changes nothing.
        const std::u16string location = std::u16string(musicFolderLocation) + u"F00:" + texts[i] + u".mp3";
        EXPECT_EQ(db.record(i).location(), cutText(location));
    }
}

// The numbers are the track, database and playlist header lengths, in that order. Only the track
// header decides the flag: at 0x9C bytes it ends before the skip count and media type, and from
// 0xF4 on it holds them.
INSTANTIATE_TEST_SUITE_P(versions, headerSizes,
                         testing::Values(headerCase{"itunes4_7", 0x9C, 0x68, 0x6C, false},
                                         headerCase{"itunes4_71", 0xF4, 0x68, 0x6C, true},
                                         headerCase{"itunes7_0", 0x148, 0x68, 0x6C, true},
                                         headerCase{"itunes7_1", 0x184, 0xBC, 0x6C, true},
                                         headerCase{"itunes8", 0x248, 0xF4, 0x6C, true},
                                         headerCase{"itunes9", 0x270, 0xF4, 0x8C, true}),
                         fixture::caseName());

TEST(unknownRecords, arePassedOver) {
    // A well-formed record of an unknown kind: its lengths are right, so it can be stepped over
    // without knowing what is in it.
    const bytes strange = fixture::record("mhzz", 0x20, bytes(40, 'x'));
    const bytes strings = fixture::stringRecord(99, u"nobody reads this") +
                          fixture::stringRecordBytes(15, "http://example.com/feed") +  // UTF-8, no text header
                          fixture::stringRecord(1, u"Kept") + fixture::locationRecord(u"KEPT.mp3") +
                          fixture::record("mhzz", 0x18);
    // The list says 2 but holds four records. Counting the unknown ones against that number would
    // lose the second track.
    const bytes tracks =
        strange + fixture::trackRecord({{mhit::id, 7}}, strings) + strange +
        fixture::trackRecord({{mhit::id, 8}}, fixture::stringRecord(1, u"Also") + fixture::locationRecord(u"ALSO.mp3"));
    const bytes podcasts = fixture::list("mhlp", 1, fixture::playlistRecord(u"Podcasts", false, {7}));
    // The second playlist is put together by hand, with an unknown record before its member and no
    // name string, which is why its name is expected to be empty.
    const bytes playlists =
        fixture::list("mhlp", 2, strange + fixture::playlistRecord(u"Mine", false, {8, 7}) +
                                     fixture::record("mhyp", 0x6C, fixture::record("mhzz", 0x10) +
                                                                       fixture::memberRecord(8)));
    // Set 3 comes before the tracks and set 5 after the playlists, and both hold the Podcasts
    // list. Neither may add to the two lists of set 2, wherever it stands in the file.
    const bytes sets = strange + fixture::dataSet(4, bytes(64, '\0')) + fixture::dataSet(3, podcasts) +
                       fixture::dataSet(1, fixture::list("mhlt", 2, tracks)) + fixture::dataSet(9, strange) +
                       fixture::dataSet(2, playlists) + fixture::dataSet(5, podcasts) + strange;
    const trackDatabase db = parsed(fixture::database(sets));
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(text(db.record(0).title()), u"Kept");
    EXPECT_EQ(text(db.record(1).title()), u"Also");
    ASSERT_EQ(db.playlists.size(), 2u);  // the podcast and category sets repeat lists
    EXPECT_EQ(text(db.playlists[0].name()), u"Mine");
    // The tracks stand in the file as 7 and then 8, so this also shows that members keep the
    // list's order.
    EXPECT_EQ(idsOf(db.playlists[0]), (std::vector<std::uint32_t>{8, 7}));
    EXPECT_EQ(text(db.playlists[1].name()), u"");
    EXPECT_EQ(idsOf(db.playlists[1]), (std::vector<std::uint32_t>{8}));
}

struct stringCase {
    const char* name;
    bytes text;  // the string record's text bytes
    std::uint32_t encoding;
    // An empty value means more than an empty title: the same bytes are also the location, so the
    // whole track is expected to be missing.
    std::u16string expected;
};

class strings : public testing::TestWithParam<stringCase> {};

// As title and as location: both are read alike.
TEST_P(strings, decodeAsTheIpodShowsThem) {
    const stringCase& c = GetParam();
    // String type 1 is the title and type 2 the location. Both get the same raw bytes and
    // encoding, so one case checks both ways a text is kept.
    const bytes track = fixture::trackRecord(
        {}, fixture::stringRecordBytes(1, c.text, c.encoding) + fixture::stringRecordBytes(2, c.text, c.encoding));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track))));
    if (c.expected.empty()) {
        EXPECT_TRUE(db.tracks.empty());  // no location
        return;
    }
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(text(db.record(0).title()), c.expected);
    EXPECT_EQ(text(db.record(0).location()), c.expected);
}

// Repeats a piece of several bytes, which the string constructor cannot do, as it repeats a single
// char; the three UTF-8 bytes of one Japanese character need this.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

const std::u16string longest(maximumTextUnits, u'a');
// Leaves room for one more unit, so a surrogate pair put after it lies across the limit. Keeping
// its first half would leave a broken character, and the text is therefore expected to end one
// unit early.
const std::u16string oneShort(maximumTextUnits - 1, u'a');
using fixture::utf16Text;
using fixture::utf8Text;

// The limit counts UTF-16 units, not bytes: 4,105 characters of three UTF-8 bytes each are cut to
// 4,096. A byte order mark decides the byte order and is then dropped. An odd last byte is dropped
// as well, while in UTF-8 the stray 0xFF and the unfinished pair E3 81 give one U+FFFD each. The
// big-endian case passes its length of 10 because its zero bytes would otherwise end the literal
// early.
INSTANTIATE_TEST_SUITE_P(
    texts, strings,
    testing::Values(
        stringCase{"plain", fixture::utf16le(u"Song"), utf16Text, u"Song"},
        stringCase{"japanese", fixture::utf16le(u"夜明けの歌"), utf16Text, u"夜明けの歌"},
        stringCase{"littleEndianMark", fixture::utf16le(u"\uFEFFSong"), utf16Text, u"Song"},
        stringCase{"bigEndianMark", bytes("\xFE\xFF\x00S\x00o\x00n\x00g", 10), utf16Text, u"Song"},
        stringCase{"controlCharacters", fixture::utf16le(u"So\u0001n\u0009g\u007F\u0085\u00AD"), utf16Text, u"Song"},
        stringCase{"surrogatePairKept", fixture::utf16le(u"\U0001F3B5 Song"), utf16Text, u"\U0001F3B5 Song"},
        stringCase{"oddByteCount", fixture::utf16le(u"Song") + "\x41", utf16Text, u"Song"},
        stringCase{"encodingZeroIsUtf16", fixture::utf16le(u"Song"), 0, u"Song"},
        stringCase{"empty", bytes(), utf16Text, u""},
        stringCase{"utf8", "Song", utf8Text, u"Song"},
        stringCase{"utf8Japanese", "夜明けの歌", utf8Text, u"夜明けの歌"},
        stringCase{"utf8BeyondTheBmp", "\xF0\x9F\x8E\xB5 Song", utf8Text, u"\U0001F3B5 Song"},
        stringCase{"utf8Mark", "\xEF\xBB\xBF" "Song", utf8Text, u"Song"},
        stringCase{"utf8Malformed", "So\xFFng\xE3\x81", utf8Text, u"So\uFFFDng\uFFFD"},
        stringCase{"utf8ControlCharacters", "So\x01n\tg\x7F", utf8Text, u"Song"},
        // Longer than any real string: cut at the limit, never inside a
        // surrogate pair, in either encoding.
        stringCase{"longCut", fixture::utf16le(longest + u"bbbb"), utf16Text, longest},
        stringCase{"longPairAtTheCut", fixture::utf16le(oneShort + u"\U0001F3B5b"), utf16Text, oneShort},
        stringCase{"longUtf8Cut", std::string(5 * maximumTextUnits, 'a'), utf8Text, longest},
        stringCase{"longUtf8PairAtTheCut", std::string(maximumTextUnits - 1, 'a') + "\xF0\x9F\x8E\xB5" + "b",
                   utf8Text, oneShort},
        stringCase{"longUtf8ThreeByteCharacters", repeated("あ", maximumTextUnits + 9), utf8Text,
                   std::u16string(maximumTextUnits, u'あ')},
        // A location below the music folder is kept without that part and
        // given back whole, cut as any other text.
        stringCase{"belowTheMusicFolder", fixture::utf16le(u":iPod_Control:Music:F00:A.mp3"), utf16Text,
                   u":iPod_Control:Music:F00:A.mp3"},
        stringCase{"theMusicFolderAlone", fixture::utf16le(u":iPod_Control:Music:"), utf16Text,
                   u":iPod_Control:Music:"},
        stringCase{"theMusicFolderInCapitals", fixture::utf16le(u":IPOD_CONTROL:MUSIC:F00:A.mp3"), utf16Text,
                   u":IPOD_CONTROL:MUSIC:F00:A.mp3"},
        stringCase{"longBelowTheMusicFolder", fixture::utf16le(u":iPod_Control:Music:" + longest), utf16Text,
                   (u":iPod_Control:Music:" + longest).substr(0, maximumTextUnits)}),
    fixture::caseName());

// A string whose length field claims more than its record holds is no
// string; the track stays.
TEST(strings, lengthPastTheRecordIsDropped) {
    bytes title = fixture::stringRecord(1, u"Song");
    // The string record's header takes 0x18 bytes, and the text length stands 4 bytes after it. It
    // now claims 1000 where the text has 8 bytes. The record's own total length is left alone, so
    // the artist after it can still be found.
    fixture::putWord(title, 0x18 + 4, 1000);
    const bytes track =
        fixture::trackRecord({{mhit::id, 3}}, title + fixture::stringRecord(4, u"Band") + fixture::locationRecord(u"A.mp3"));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 1, track))));
    ASSERT_EQ(db.tracks.size(), 1u);
    EXPECT_EQ(text(db.record(0).title()), u"");
    EXPECT_EQ(text(db.record(0).artist()), u"Band");
}

// A record without a location names no file: it is not kept, and the
// records after it keep their places, which Play Counts counts by.
TEST(tracks, withoutALocationAreNotKeptButCounted) {
    // The four records take places 0 to 3. The first has no location string and the third an empty
    // one, and both count as having none, so the kept tracks stand at 1 and 3 although their
    // indexes are 0 and 1.
    const bytes tracks = fixture::trackRecord({{mhit::id, 1}}, fixture::stringRecord(1, u"Nowhere")) +
                         fixture::trackRecord({{mhit::id, 2}}, fixture::locationRecord(u"B.mp3")) +
                         fixture::trackRecord({{mhit::id, 3}}, fixture::stringRecord(2, u"")) +
                         fixture::trackRecord({{mhit::id, 4}}, fixture::locationRecord(u"D.mp3"));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 4, tracks))));
    ASSERT_EQ(db.tracks.size(), 2u);
    EXPECT_EQ(db.tracks[0].id, 2u);
    EXPECT_EQ(db.tracks[0].position, 1u);
    EXPECT_EQ(db.tracks[1].id, 4u);
    EXPECT_EQ(db.tracks[1].position, 3u);
}

// Texts that repeat are kept once; every record still gives its own.
TEST(tracks, repeatedTextsAreSharedAndEachRecordGivesItsOwn) {
    bytes tracks;
    for (char16_t n = u'0'; n <= u'9'; ++n)
        tracks += fixture::trackRecord({}, fixture::stringRecord(3, u"Album") + fixture::stringRecord(1, u"Title " + std::u16string(1, n)) +
                                               fixture::locationRecord(std::u16string(1, n) + u".mp3"));
    const trackDatabase db = parsed(fixture::database(fixture::dataSet(1, fixture::list("mhlt", 10, tracks))));
    ASSERT_EQ(db.tracks.size(), 10u);
    // Compares addresses, not texts: two equal copies of the album name would pass the text checks
    // below but fail here.
    EXPECT_EQ(db.record(0).album().data(), db.record(9).album().data());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(text(db.record(i).album()), u"Album");
        EXPECT_EQ(text(db.record(i).title()), u"Title " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(text(db.record(i).location()),
                  u":iPod_Control:Music:F00:" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".mp3");
    }
}

// The broken shapes: whatever the lengths and counts claim, the reader
// stops inside the bytes it has, keeps what came before, and allocates
// in proportion to the file, not to a claim (beyond the window a
// compressed stream is unpacked through).
struct brokenCase {
    const char* name;
    bytes file;
    // What parse() must return. It is false when the file cannot be taken for a database at all,
    // and true when a damaged one still gives what came before the damage.
    bool isDatabase;
    std::size_t tracksKept;
};

// Also used for its size, which gives the offset of the second track, so it has to build the same
// bytes on each call.
bytes firstTrack() {
    return fixture::trackRecord({{mhit::id, 1}}, fixture::stringRecord(1, u"One") + fixture::locationRecord(u"ONE.mp3"));
}

bytes twoTracks() {
    return firstTrack() +
           fixture::trackRecord({{mhit::id, 2}}, fixture::stringRecord(1, u"Two") + fixture::locationRecord(u"TWO.mp3"));
}

// The count is what the list header claims, and it is not worked out from the items; pass it when
// they are not two tracks.
bytes withTracks(const bytes& items, std::uint32_t count = 2) {
    return fixture::database(fixture::dataSet(1, fixture::list("mhlt", count, items)));
}

// Takes its bytes by value, so the one good file can be the start of many broken ones without
// being changed.
bytes patched(bytes b, std::size_t offset, std::uint32_t value) {
    fixture::putWord(b, offset, value);
    return b;
}

// A data set whose only child is a set claiming to be as long as the
// outer one, header included: it cannot fit, so nothing inside is read.
bytes setHoldingItself() {
    const bytes inner = fixture::dataSet(1, fixture::list("mhlt", 2, twoTracks()));
    // Word 8 of a record is its total length. The claim equals the outer set's full length, 0x60
    // more than the bytes that the outer set has left for its contents.
    const bytes claiming = patched(inner, 8, static_cast<std::uint32_t>(inner.size() + 0x60));
    return fixture::database(fixture::dataSet(1, claiming));
}

// Offsets in withTracks(): database header 0xF4, data set header 0x60,
// list header 0x5C, then the first track.
constexpr std::size_t setAt = 0xF4, firstTrackAt = 0xF4 + 0x60 + 0x5C;

// The patches rely on the record layout: the header length is at +4 and the total length at +8,
// but a list has its count at +8, and a track has its number of strings at +12. In the compressed
// form the 0xF4 bytes of the database header come before the stream, so cutting at 0xF4 + 20
// leaves 20 bytes of it.
std::vector<brokenCase> brokenCases() {
    const bytes good = withTracks(twoTracks());
    const std::size_t secondTrackAt = firstTrackAt + firstTrack().size();
    // The level of the damage decides what is kept. A database or set that claims too much is read
    // up to the bytes there are, and both tracks stay. A track that claims too much is dropped and
    // the one before it stays. A track whose header is too short is passed over, and the two after
    // it are still read.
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
        {"compressedCutInsideTheSecondTrack", compressedForm(good.substr(0, secondTrackAt + 40)), true, 1},
        {"compressedSetPastTheEnd", compressedForm(patched(good, setAt + 8, 0x7FFFFFFF)), true, 2},
        {"compressedTrackCountLargerThanTheStream", compressedForm(patched(good, setAt + 0x60 + 8, 0xFFFFFFFF)),
         true, 2},
    };
}

class brokenShapes : public testing::TestWithParam<brokenCase> {};

TEST_P(brokenShapes, stayInsideTheFile) {
    const brokenCase& c = GetParam();
    // Has to be set up before the reading, whose memory requests it measures.
    const fixture::allocationProbe probe;
    trackDatabase db;
    EXPECT_EQ(parse(c.file, db), c.isDatabase);
    EXPECT_EQ(db.tracks.size(), c.tracksKept);
    // Trusting a claim such as 0x7FFFFFFF would ask for about 2 GB at once, far above this bound.
    // The window is allowed for plain files too, which keeps one bound for all the shapes.
    EXPECT_LE(probe.largestRequest(), streamWindowBytes + 4 * c.file.size());
}

INSTANTIATE_TEST_SUITE_P(shapes, brokenShapes, testing::ValuesIn(brokenCases()), fixture::caseName());

TEST(brokenShapes, playlistCountsLargerThanTheFileAreNotTrusted) {
    bytes playlist = fixture::playlistRecord(u"Mix", false, {1, 2});
    // Words 12 and 16 are the playlist's own counts, and the list around it claims 0xFFFFFFFF
    // playlists as well. The one playlist and its two members must still be read.
    fixture::putWord(playlist, 12, 0xFFFFFFFF);
    fixture::putWord(playlist, 16, 0xFFFFFFFF);
    const bytes file = fixture::database(fixture::dataSet(1, fixture::list("mhlt", 2, twoTracks())) +
                                         fixture::dataSet(2, fixture::list("mhlp", 0xFFFFFFFF, playlist)));
    const fixture::allocationProbe probe;
    const trackDatabase db = parsed(file);
    ASSERT_EQ(db.playlists.size(), 1u);
    EXPECT_EQ(idsOf(db.playlists[0]), (std::vector<std::uint32_t>{1, 2}));
    // The file is not compressed, so no stream window is allowed for; the fixed 4096 leaves room
    // for small requests that do not depend on the file's size.
    EXPECT_LE(probe.largestRequest(), 4096 + 4 * file.size());
}

// A small stream that would unpack to far more than the limit allows is
// too large, and its reading holds no more than its windows meanwhile.
TEST(compressedForm, aStreamUnpackingBeyondTheLimitIsTooLarge) {
    const bytes zeros(2 * smallestUnpackLimit, '\0');
    const bytes bomb = compressedForm(fixture::database({}) + zeros);
    // Makes sure that the refusal below has the right cause: the limit for so small a file must
    // lie below what its stream unpacks to.
    ASSERT_LT(unpackLimit(bomb.size()), zeros.size());
    // Set up after the zeros and the packed file exist, so their memory is not counted. Here it is
    // the growth in total that is bounded, not the largest single request, because many small
    // pieces could add up to the unpacked size too.
    const fixture::allocationProbe probe;
    trackDatabase db;
    EXPECT_FALSE(parse(bomb, db));
    EXPECT_LE(probe.peakGrowth(), 2 * streamWindowBytes);
}

TEST(compressedForm, limitGrowsWithTheFileUpToTheCeiling) {
    // One value for each part of the rule: a tiny file gets the fixed minimum, one of 1 MiB gets
    // its size times maximumExpansion, and one of the largest size is held at the ceiling.
    EXPECT_EQ(unpackLimit(1000), smallestUnpackLimit);
    EXPECT_EQ(unpackLimit(1u << 20), maximumExpansion << 20);
    EXPECT_EQ(unpackLimit(maximumDatabaseBytes), maximumDatabaseBytes);
}

// Records built as the exports' tests build them.
TEST(building, recordsGiveTheTextsTheyWereGiven) {
    trackDatabase db;
    // The reference is used only before the next addTrack(), which may move the tracks as it makes
    // room.
    dbTrack& first = db.addTrack({{dbText::title, u"T"}, {dbText::location, u":iPod_Control:Music:F00:A.mp3"}});
    first.id = 7;
    db.setText(first, dbText::artist, u"A");
    // This record has no location and is kept all the same: addTrack() does not leave such records
    // out as the reader does, and it still gives the record position 1.
    db.addTrack({{dbText::title, u"U"}});
    db.addPlaylist(u"Mix", {7, 7});
    // Everything is checked on the moved database, so a record or playlist that still looked for
    // its texts or ids in the old object would show here.
    trackDatabase moved = std::move(db);
    EXPECT_EQ(text(moved.record(0).title()), u"T");
    EXPECT_EQ(text(moved.record(0).artist()), u"A");
    EXPECT_EQ(text(moved.record(0).location()), u":iPod_Control:Music:F00:A.mp3");
    EXPECT_EQ(text(moved.record(1).title()), u"U");
    EXPECT_EQ(moved.tracks[1].position, 1u);
    EXPECT_EQ(text(moved.playlists[0].name()), u"Mix");
    EXPECT_EQ(idsOf(moved.playlists[0]), (std::vector<std::uint32_t>{7, 7}));
}

}  // namespace
