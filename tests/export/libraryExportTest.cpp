// The pieces the tables are made of: the playlists' file names, CSV
// fields and rows, the database's times, file URLs and XML text, and a
// track entry of the property list, byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engineTesting.h"
#include "export/libraryCsv.h"
#include "export/libraryPlist.h"
#include "export/playlistFile.h"
#include "export/trackKind.h"
#include "namedCase.h"
#include "timeZone.h"

namespace {

using engineTesting::u16;
using engineTesting::u8;
using exportTesting::timeZone;
using fixture::operator<<;  // table rows print as their names

// One run of the namer: the playlists' names in the order they are handed in, and at the same
// index the file name wanted for it, without the ".m3u8" that the test adds. The order is part of
// the case, because a name taken earlier decides the number a later one gets.
struct namesCase {
    const char* name;
    std::vector<std::string> playlists;
    std::vector<std::string> expected;
};

// Exactly as long as a name may be before the extension: forty + "yz" comes back as forty, and
// forty itself comes back whole.
const std::string forty(40, 'x');
// What is left of forty once " (2)" is to fit behind it: 36 + 4 = 40.
const std::string thirtySix(36, 'x');

class playlistNames : public testing::TestWithParam<namesCase> {};

// A single namer serves the whole case, since it has to remember the names it gave out; with a
// fresh one per name no suffix would ever appear. The results are collected first and compared as
// one list, so a failure shows the whole sequence.
TEST_P(playlistNames, areCleanedLikeFoldersAndKeptApart) {
    playlistNamer namer;
    std::vector<std::string> names;
    for (const std::string& name : GetParam().playlists) names.push_back(u8(namer.fileNameFor(u16(name))));
    std::vector<std::string> expected;
    // The extension comes on top of the limit of 40: a name of forty x's makes a file name of 45
    // characters.
    for (const std::string& name : GetParam().expected) expected.push_back(name + ".m3u8");
    EXPECT_EQ(names, expected);
}

// The first name is passed apart from the stem because it carries no suffix and so may be longer
// than what the numbered ones keep. With forty, thirtySix and 9 it gives the 40 x's, then 36 x's
// with " (2)" to " (9)"; a count below 2 gives the first name alone.
std::vector<std::string> numbered(const std::string& first, const std::string& stem, int count) {
    std::vector<std::string> names{first};
    for (int n = 2; n <= count; ++n) names.push_back(stem + " (" + std::to_string(n) + ")");
    return names;
}

// The number is the lowest from 2 up that makes a name not yet given out, so with "Mix (2)"
// already taken the second "Mix" becomes "Mix (3)". The suffix counts towards the 40 characters.
// In cutExposesBlank the name has 37, and " (2)" would make 41; the cut to 36 leaves a blank at
// the end, which goes too, so the result has 35 + 4 = 39. Names are compared after cleaning,
// cutting and case folding, but keep the case they came with.
INSTANTIATE_TEST_SUITE_P(
    names, playlistNames,
    testing::Values(
        namesCase{"plain", {"Road Trip"}, {"Road Trip"}},
        namesCase{"unsafeCharacters", {"Road Trip: Summer/Winter?"}, {"Road Trip_ Summer_Winter_"}},
        namesCase{"emptyOrBlank", {"", "   "}, {"Playlist", "Playlist (2)"}},
        namesCase{"finalDot", {"Slow..."}, {"Slow.._"}},
        namesCase{"deviceName", {"con", "Aux.old"}, {"con_", "Aux_.old"}},
        namesCase{"cutAtForty", {forty + "yz"}, {forty}},
        namesCase{"sameName", {"Favourites", "Favourites", "Favourites"},
                  {"Favourites", "Favourites (2)", "Favourites (3)"}},
        namesCase{"sameAfterCaseFolding", {"Mix", "MIX", "ÉTÉ", "été"}, {"Mix", "MIX (2)", "ÉTÉ", "été (2)"}},
        namesCase{"sameAfterCleaning", {"a/b", "a?b"}, {"a_b", "a_b (2)"}},
        namesCase{"suffixNameTaken", {"Mix (2)", "Mix", "Mix"}, {"Mix (2)", "Mix", "Mix (3)"}},
        namesCase{"cutToMakeRoom", {forty, forty}, {forty, thirtySix + " (2)"}},
        namesCase{"cutExposesBlank", {"abcdefghijklmnopqrstuvwxyzabcdefghi x", "abcdefghijklmnopqrstuvwxyzabcdefghi x"},
                  {"abcdefghijklmnopqrstuvwxyzabcdefghi x", "abcdefghijklmnopqrstuvwxyzabcdefghi (2)"}},
        // Two names that differ only past the cut share their numbered forms.
        namesCase{"namesCutToOneStem",
                  {thirtySix + "abcd", thirtySix + "abcd", thirtySix + "abce", thirtySix + "abce"},
                  {thirtySix + "abcd", thirtySix + " (2)", thirtySix + "abce", thirtySix + " (3)"}},
        namesCase{"tenAndOn", std::vector<std::string>(11, "Mix"), numbered("Mix", "Mix", 11)},
        // From " (10)" on the suffix is a character longer: the cut moves.
        namesCase{"longNameTenAndOn", std::vector<std::string>(11, forty),
                  [] {
                      // Up to " (9)" the suffix has four characters, so these nine names follow
                      // the plain rule of 36 + 4.
                      std::vector<std::string> names = numbered(forty, thirtySix, 9);
                      // " (10)" has five characters, so only 35 x's stay: 35 + 5 = 40.
                      names.push_back(std::string(35, 'x') + " (10)");
                      names.push_back(std::string(35, 'x') + " (11)");
                      return names;
                  }()}),
    fixture::caseName());

// The expected text is the field as it stands in the row, with its surrounding quotes where it has
// them.
struct fieldCase {
    const char* name;
    std::string text, expected;
};

class csvFields : public testing::TestWithParam<fieldCase> {};

// Two rules meet here. A comma, a quote or a line end puts the field in quotes, and quotes inside
// it are doubled. A first character that could start a formula gets an apostrophe before it, and
// the field is quoted as well: +1 becomes "'+1" with the quotes, though it holds nothing that CSV
// itself would need quoted.
TEST_P(csvFields, quoteWhatNeedsIt) { EXPECT_EQ(csvField(GetParam().text), GetParam().expected); }

// These fields must not meet the formula guard: in 1+1=2 the signs are not at the start, so the
// text stays bare. Blanks at either end are kept and do not call for quotes.
INSTANTIATE_TEST_SUITE_P(rfc4180, csvFields,
                         testing::Values(fieldCase{"plain", "Song", "Song"}, fieldCase{"empty", "", ""},
                                         fieldCase{"blanksKept", " a b ", " a b "},
                                         fieldCase{"comma", "a,b", "\"a,b\""},
                                         fieldCase{"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                                         fieldCase{"lineEnds", "a\r\nb", "\"a\r\nb\""},
                                         fieldCase{"apostrophe", "It's", "It's"},
                                         fieldCase{"japanese", "夜明けの歌", "夜明けの歌"},
                                         fieldCase{"formulaInside", "1+1=2", "1+1=2"}),
                         fixture::caseName());

// A spreadsheet runs a cell that begins so as a formula.
INSTANTIATE_TEST_SUITE_P(
    formulas, csvFields,
    testing::Values(fieldCase{"equals", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
                    fieldCase{"plus", "+1", "\"'+1\""}, fieldCase{"minus", "-5 dB", "\"'-5 dB\""},
                    fieldCase{"at", "@home", "\"'@home\""}, fieldCase{"tab", "\tx", "\"'\tx\""},
                    fieldCase{"carriageReturn", "\rx", "\"'\rx\""}),
    fixture::caseName());

// The zone is a POSIX TZ string, whose sign runs against the usual one: JST-9 is nine hours ahead
// of UTC, EST5 five behind.
struct timeCase {
    const char* name;
    const char* zone;
    std::uint64_t seconds;  // since 1904 on the iPod's clock
    // Both are empty where the clock finds no instant, as for 0 seconds, which stands for "never".
    std::string local, utc;
};

class databaseTimes : public testing::TestWithParam<timeCase> {};

// The seconds count wall-clock time, not UTC: 3382844800 less the 2082844800 between 1904 and 1970
// is 1300000000, read as 07:06:40 in whichever zone is set. In Tokyo that is 22:06:40 UTC the day
// before. An hour the clocks skip is moved on, 02:30 to 03:30-04:00, and an hour that comes twice
// is taken as its first pass, still in summer time.
TEST_P(databaseTimes, areTheIpodsClockWithTheZonesOffset) {
    // The clock is not handed the zone, so this object is its only link to it. It is named to live
    // until the end of the test and comes before the first conversion.
    const timeZone zone(GetParam().zone);
    databaseClock clock;
    zonedTime time;
    // The time is read only when this is true; otherwise empty text stands in for it, so a refusal
    // is compared like a result.
    const bool placed = clock.instantOf(GetParam().seconds, time);
    EXPECT_EQ(placed ? localTimeText(time) : "", GetParam().local);
    EXPECT_EQ(placed ? utcTimeText(time.utcSeconds) : "", GetParam().utc);
}

// 3382844800 is 2011-03-13 07:06:40 on the iPod's clock, the day the
// clocks of the US east went forward at 02:00.
INSTANTIATE_TEST_SUITE_P(
    zones, databaseTimes,
    testing::Values(
        timeCase{"never", "UTC0", 0, "", ""},
        timeCase{"utc", "UTC0", 3382844800u, "2011-03-13T07:06:40+00:00", "2011-03-13T07:06:40Z"},
        timeCase{"tokyo", "JST-9", 3382844800u, "2011-03-13T07:06:40+09:00", "2011-03-12T22:06:40Z"},
        timeCase{"tokyoNewYear", "JST-9", 3376684800u, "2011-01-01T00:00:00+09:00", "2010-12-31T15:00:00Z"},
        timeCase{"westOfUtc", "EST5", 3382844800u, "2011-03-13T07:06:40-05:00", "2011-03-13T12:06:40Z"},
        timeCase{"summerTime", "EST5EDT", 3392625600u, "2011-07-04T12:00:00-04:00", "2011-07-04T16:00:00Z"},
        timeCase{"winterTime", "EST5EDT", 3377937600u, "2011-01-15T12:00:00-05:00", "2011-01-15T17:00:00Z"},
        timeCase{"beforeTheClocksGoForward", "EST5EDT", 3382824600u, "2011-03-13T01:30:00-05:00",
                 "2011-03-13T06:30:00Z"},
        timeCase{"afterTheClocksGoForward", "EST5EDT", 3382844800u, "2011-03-13T07:06:40-04:00",
                 "2011-03-13T11:06:40Z"},
        timeCase{"skippedHour", "EST5EDT", 3382828200u, "2011-03-13T03:30:00-04:00", "2011-03-13T07:30:00Z"},
        timeCase{"repeatedHourFirstTime", "EST5EDT", 3403387800u, "2011-11-06T01:30:00-04:00",
                 "2011-11-06T05:30:00Z"},
        // It converts to -1, which mktime also returns for failure.
        timeCase{"lastSecondBefore1970", "UTC0", 2082844799u, "1969-12-31T23:59:59+00:00", "1969-12-31T23:59:59Z"},
        timeCase{"before1970InTokyo", "JST-9", 2082844799u, "1969-12-31T23:59:59+09:00", "1969-12-31T14:59:59Z"},
        timeCase{"firstSecond", "UTC0", 1, "1904-01-01T00:00:01+00:00", "1904-01-01T00:00:01Z"},
        timeCase{"leapDay", "UTC0", 3413318400u, "2012-02-29T00:00:00+00:00", "2012-02-29T00:00:00Z"},
        timeCase{"latest", "UTC0", 0xFFFFFFFFu, "2040-02-06T06:28:15+00:00", "2040-02-06T06:28:15Z"},
        timeCase{"widerThanTheField", "UTC0", 0x100000000u, "2040-02-06T06:28:16+00:00", "2040-02-06T06:28:16Z"}),
    fixture::caseName());

// One clock remembers what it learnt of each day: times of a day with a
// change of the clocks and of days around it, in any order, each get their
// own offset.
TEST(databaseClock, keepsEachDaysOffsetsApart) {
    const timeZone zone("EST5EDT");
    // Shared by all the rows below: a clock made anew for each would have nothing remembered to
    // mix up.
    databaseClock clock;
    // The March day is asked for at 01:30 and at 07:06:40, on either side of the change, so one
    // offset kept for the whole day would fail a row. July comes back after the 2017 day to show
    // that the day pushed out of its place is worked out again. The sum for 2017 is 3569572800,
    // which still fits 32 unsigned bits.
    const std::pair<std::uint64_t, std::string> times[] = {
        {3392625600u, "2011-07-04T12:00:00-04:00"}, {3382824600u, "2011-03-13T01:30:00-05:00"},
        {3382844800u, "2011-03-13T07:06:40-04:00"}, {3377937600u, "2011-01-15T12:00:00-05:00"},
        {3382824600u, "2011-03-13T01:30:00-05:00"}, {3392625600u, "2011-07-04T12:00:00-04:00"},
        // A winter day whose place in the memory is a summer day's.
        {3392625600u + 2048u * 86400u, "2017-02-10T12:00:00-05:00"}, {3392625600u, "2011-07-04T12:00:00-04:00"}};
    for (const auto& [seconds, expected] : times) {
        zonedTime time;
        // Stops the test here, as without an instant there is no time to compare.
        ASSERT_TRUE(clock.instantOf(seconds, time));
        EXPECT_EQ(localTimeText(time), expected) << seconds;
    }
}

// The path is UTF-16 as the engine holds it; the expected URL is plain ASCII, with other
// characters as the percent-encoded bytes of their UTF-8.
struct urlCase {
    const char* name;
    std::u16string path;
    std::string expected;
};

class fileUrls : public testing::TestWithParam<urlCase> {};

TEST_P(fileUrls, areWhatITunesWroteOnEachPlatform) { EXPECT_EQ(fileUrl(GetParam().path), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    paths, fileUrls,
    testing::Values(
        urlCase{"posix", u"/home/me/Music Out", "file:///home/me/Music%20Out"},
        urlCase{"posixRoot", u"/", "file://"}, urlCase{"trailingSeparator", u"/home/me/", "file:///home/me"},
        urlCase{"kept", u"/a-b._~!$&'()*+,=:@", "file:///a-b._~!$&'()*+,=:@"},
        // ';' would be read as parameters, '?' and '#' as a query and a fragment.
        urlCase{"encoded", u"/a;b?c#d%e[f]g\"h<i>j\\k^l`m{n}o|p", "file:///a%3Bb%3Fc%23d%25e%5Bf%5Dg%22h%3Ci%3Ej%5Ck%5El%60m%7Bn%7Do%7Cp"},
        urlCase{"utf8", u"/音楽/Café", "file:///%E9%9F%B3%E6%A5%BD/Caf%C3%A9"},
        // A POSIX name that is no UTF-8 keeps its bytes.
        urlCase{"rawByte", u"/caf\xDCE9", "file:///caf%E9"},
        urlCase{"windowsLongPath", u"\\\\?\\C:\\Users\\Me\\Music", "file://localhost/C:/Users/Me/Music"},
        urlCase{"windowsPlain", u"D:\\Backup", "file://localhost/D:/Backup"},
        urlCase{"windowsDrive", u"\\\\?\\E:\\", "file://localhost/E:"},
        urlCase{"windowsShare", u"\\\\?\\UNC\\server\\share\\Music", "file://localhost//server/share/Music"}),
    fixture::caseName());

TEST(xmlText, holdsOnlyWhatXmlCan) {
    std::string out;
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and the B would be one.
    appendXmlText(out, u"Fish & Chips <Live>\r\n\tA\x01" u"B\xFFFE\xD800!");
    // The carriage return is written as a reference since an XML parser turns a bare CR LF into
    // LF; line feed and tab can stand as they are. U+0001, U+FFFE and the lone surrogate have no
    // place in XML, and each becomes one U+FFFD.
    EXPECT_EQ(out, "Fish &#38; Chips &#60;Live&#62;&#13;\n\tA\xEF\xBF\xBD" "B\xEF\xBF\xBD\xEF\xBF\xBD!");
}

TEST(trackKinds, comeFromTheExtension) {
    EXPECT_EQ(trackKind(u"Music/A/B/01 Song.mp3"), "MPEG audio file");
    // The extension is matched whatever its case.
    EXPECT_EQ(trackKind(u"Music/A/B/01 Song.M4P"), "Protected AAC audio file");
    EXPECT_EQ(trackKind(u"Music/A/B/01 Song.aiff"), "AIFF audio file");
    // An extension without a kind of its own is named in upper case.
    EXPECT_EQ(trackKind(u"Music/A/B/01 Song.xyz"), "XYZ file");
    // The only dot belongs to the folder, so there is no extension; a search for the last dot of
    // the whole path would take "B/Song" for one.
    EXPECT_EQ(trackKind(u"Music/A.B/Song"), "file");
}

// A copy with a record of every field, and one without a record.
struct copies {
    // The bare copy sets only its paths, title, artist and size. The rest stays as copiedTrack
    // starts out, and the tests expect those columns empty or those keys absent. The full copy has
    // no album artist either, so that column is empty in both rows.
    copiedTrack full, bare;
    copies() {
        // The comma and the quotes make both path and album need CSV quoting.
        full.copyPath = u"Music/The Testers/Field, \"Live\"/1-07 Morning Walk.m4a";
        // Relative to the music folder; the CSV row puts "iPod_Control/Music/" before it.
        full.sourcePath = u"F00/ABCD.m4a";
        full.title = u"Morning Walk";
        full.artist = u"The Testers";
        full.album = u"Field, \"Live\"";
        full.genre = u"Folk";
        // Starts like a formula: the CSV row guards it with an apostrophe, the property list
        // writes it unchanged.
        full.composer = u"=cmd|' /C calc'!A0";
        // Four different numbers, so that two columns or keys swapped by mistake show up.
        full.trackNumber = 7, full.trackTotal = 12, full.discNumber = 1, full.discTotal = 2;
        full.year = 2011;
        full.compilation = true;
        full.bytes = 4000;
        full.unreadableBytes = 1024;
        full.hasRecord = true;
        // Turns up in neither table: the property list's track ID is the number passed to
        // plistTrack.
        full.recordId = 100;
        // Twenty to a star: the CSV row says 4, the property list keeps 80.
        full.rating = 80;
        full.playCount = 0xFFFFFFFFull + 7;  // a wrapped 32-bit sum would give 6
        full.skipCount = 1;
        // Just short of 62 seconds, so rounding would show: 61.999 in the CSV row, 61999 in the
        // property list.
        full.lengthMs = 61999;
        full.dateAdded = 3382844800u;   // 2011-03-13 07:06:40
        full.lastPlayed = 3383844800u;  // 2011-03-24 20:53:20
        // One hour after the last play, so the two dates cannot be mistaken for each other; only
        // the property list has it.
        full.lastSkipped = 3383848400u;
        bare.copyPath = u"Music/Unknown Artist/Unknown Album/Intro.mp3";
        bare.sourcePath = u"F01/XYZW.mp3";
        // This title and the artist below begin with two more of the guarded characters, here in
        // whole rows.
        bare.title = u"-5 dB Intro";
        bare.artist = u"@home";
        bare.bytes = 10;
    }
};

TEST(libraryCsv, rowsHoldEveryColumnInItsForm) {
    const timeZone zone("JST-9");
    databaseClock clock;
    const copies c;
    // The byte order mark belongs to the header, so it stands once at the start of the table and
    // not in the rows.
    EXPECT_EQ(libraryCsvHeader(),
              "\xEF\xBB\xBF"
              "path,title,artist,album,album_artist,rating,play_count,skip_count,last_played,date_added,"
              "track_number,track_total,disc_number,disc_total,year,genre,composer,length_seconds,kind,"
              "source_path,unreadable_bytes\r\n");
    // Times are local with the zone's offset here, while the property list gives the same instants
    // in UTC.
    EXPECT_EQ(libraryCsvRow(c.full, clock),
              "\"Music/The Testers/Field, \"\"Live\"\"/1-07 Morning Walk.m4a\",Morning Walk,The Testers,"
              "\"Field, \"\"Live\"\"\",,4,4294967302,1,2011-03-24T20:53:20+09:00,2011-03-13T07:06:40+09:00,"
              "7,12,1,2,2011,Folk,\"'=cmd|' /C calc'!A0\",61.999,MPEG-4 audio file,iPod_Control/Music/F00/ABCD.m4a,"
              "1024\r\n");
    // Sixteen commas lead from the artist, column 3, to the kind, column 19. What is not known
    // stays empty instead of 0, but the unreadable bytes are written even when there are none.
    EXPECT_EQ(libraryCsvRow(c.bare, clock),
              "Music/Unknown Artist/Unknown Album/Intro.mp3,\"'-5 dB Intro\",\"'@home\",,,,,,,,"
              ",,,,,,,,MPEG audio file,iPod_Control/Music/F01/XYZW.mp3,0\r\n");
}

TEST(libraryPlist, aTrackEntryHasWhatITunesWrote) {
    const timeZone zone("JST-9");
    databaseClock clock;
    // Not const, unlike in the CSV test, because path and title are changed to hold characters
    // that URL and XML treat differently.
    copies c;
    c.full.copyPath = u"Music/Fish & Chips/Café/01 #1; Hit.m4a";
    c.full.title = u"Fish & Chips <Live>";
    // The location is encoded twice, first as a URL and then as XML text: the blank becomes %20
    // and the "&" passes the URL step as it is, to become &#38; in the second.
    EXPECT_EQ(plistTrack(c.full, 7, "file:///home/me/Out", clock),
              "\t\t<key>7</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>Track ID</key><integer>7</integer>\n"
              "\t\t\t<key>Name</key><string>Fish &#38; Chips &#60;Live&#62;</string>\n"
              "\t\t\t<key>Artist</key><string>The Testers</string>\n"
              "\t\t\t<key>Album</key><string>Field, \"Live\"</string>\n"
              "\t\t\t<key>Genre</key><string>Folk</string>\n"
              "\t\t\t<key>Composer</key><string>=cmd|' /C calc'!A0</string>\n"
              "\t\t\t<key>Kind</key><string>MPEG-4 audio file</string>\n"
              "\t\t\t<key>Size</key><integer>4000</integer>\n"
              "\t\t\t<key>Total Time</key><integer>61999</integer>\n"
              "\t\t\t<key>Disc Number</key><integer>1</integer>\n"
              "\t\t\t<key>Disc Count</key><integer>2</integer>\n"
              "\t\t\t<key>Track Number</key><integer>7</integer>\n"
              "\t\t\t<key>Track Count</key><integer>12</integer>\n"
              "\t\t\t<key>Year</key><integer>2011</integer>\n"
              "\t\t\t<key>Date Added</key><date>2011-03-12T22:06:40Z</date>\n"
              "\t\t\t<key>Play Count</key><integer>4294967302</integer>\n"
              "\t\t\t<key>Play Date UTC</key><date>2011-03-24T11:53:20Z</date>\n"
              "\t\t\t<key>Skip Count</key><integer>1</integer>\n"
              "\t\t\t<key>Skip Date</key><date>2011-03-24T12:53:20Z</date>\n"
              "\t\t\t<key>Rating</key><integer>80</integer>\n"
              "\t\t\t<key>Compilation</key><true/>\n"
              "\t\t\t<key>Location</key><string>file:///home/me/Out/Music/Fish%20&#38;%20Chips/Caf%C3%A9/"
              "01%20%231%3B%20Hit.m4a</string>\n"
              "\t\t</dict>\n");
    // What a track lacks is left out; a track without a title is called by
    // its file's name.
    c.bare.title = u"";
    // The name comes from the copy's path, "Intro", and not from the source file XYZW.mp3. The
    // artist keeps its "@" without an apostrophe, as the formula guard is for CSV alone.
    EXPECT_EQ(plistTrack(c.bare, 8, "file://localhost/C:/Out", clock),
              "\t\t<key>8</key>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>Track ID</key><integer>8</integer>\n"
              "\t\t\t<key>Name</key><string>Intro</string>\n"
              "\t\t\t<key>Artist</key><string>@home</string>\n"
              "\t\t\t<key>Kind</key><string>MPEG audio file</string>\n"
              "\t\t\t<key>Size</key><integer>10</integer>\n"
              "\t\t\t<key>Location</key><string>file://localhost/C:/Out/Music/Unknown%20Artist/Unknown%20Album/"
              "Intro.mp3</string>\n"
              "\t\t</dict>\n");
}

}  // namespace
