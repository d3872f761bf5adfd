// The playlists and library.csv written from the iPod's database: their
// exact bytes, the file names, and the replacing write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "export/libraryCsv.h"
#include "export/playlistFile.h"
#include "engineTesting.h"
#include "namedCase.h"

namespace {

using engineTesting::u16;
using engineTesting::u8;
using fixture::operator<<;  // table rows print as their names
namespace fs = std::filesystem;

// Sets this process's time zone, POSIX style ("JST-9" is nine hours east),
// for the length of a test; both C runtimes read TZ.
class timeZone {
public:
    explicit timeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (hadOld) oldValue = old;
        set(zone);
    }
    ~timeZone() { set(hadOld ? oldValue.c_str() : nullptr); }

private:
    static void set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone ? zone : "");
        _tzset();
#else
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    bool hadOld = false;
    std::string oldValue;
};

// Appends the playlist to db.
dbPlaylist playlist(trackDatabase& db, const std::string& name, const std::vector<std::uint32_t>& ids = {},
                    bool master = false) {
    dbPlaylist& p = db.addPlaylist(u16(name), ids);
    p.isMaster = master;
    return p;
}

struct namesCase {
    const char* name;
    std::vector<std::string> playlists;
    std::vector<std::string> expected;
};

const std::string forty(40, 'x');

class playlistNames : public testing::TestWithParam<namesCase> {};

TEST_P(playlistNames, areCleanedLikeFoldersAndKeptApart) {
    trackDatabase db;
    playlist(db, "Library", {}, true);
    for (const std::string& name : GetParam().playlists) playlist(db, name);
    std::vector<std::string> expected = {""};  // the master list is never written
    for (const std::string& name : GetParam().expected) expected.push_back(name + ".m3u8");
    EXPECT_EQ(u8(playlistFileNames(db)), expected);
}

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
        namesCase{"cutToMakeRoom", {forty, forty}, {forty, std::string(36, 'x') + " (2)"}},
        namesCase{"cutExposesBlank", {"abcdefghijklmnopqrstuvwxyzabcdefghi x", "abcdefghijklmnopqrstuvwxyzabcdefghi x"},
                  {"abcdefghijklmnopqrstuvwxyzabcdefghi x", "abcdefghijklmnopqrstuvwxyzabcdefghi (2)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three tracks in the database, two of them copied.
struct exportRig {
    trackDatabase db;
    std::vector<copiedTrack> copies;

    exportRig() {
        dbTrack a;
        a.id = 100;
        a.lengthMs = 61999;
        a.rating = 80;
        a.playCount = 3;
        a.skipCount = 1;
        a.dateAdded = 3382844800u;   // 2011-03-13 07:06:40 on the iPod's clock
        a.lastPlayed = 3383844800u;  // 2011-03-24 20:53:20
        dbTrack b;
        b.id = 200;
        b.lengthMs = 999;
        dbTrack missing;
        missing.id = 300;
        db.tracks = {a, b, missing};
        copies.push_back({u"Music/The Testers/Field, \"Live\"/1-07 Morning Walk.m4a", u"Morning Walk",
                          u"The Testers", u"Field, \"Live\"", u"", 0});
        copies.push_back({u"Music/Unknown Artist/Unknown Album/Intro.m4a", u"Intro", u"", u"", u"", 1});
        copies.push_back({u"Music/山田花子/春の記録/03 夜明けの歌.m4a", u"夜明けの歌", u"山田花子", u"春の記録",
                          u"山田花子", noDatabaseRecord});
    }
};

TEST(playlistText, listsTheCopiedMembersInTheirOrder) {
    exportRig rig;
    rig.copies[1].artist.assign(2, u'\u3000');  // blank is no artist
    const playlistMembers members(rig.db, rig.copies);
    EXPECT_EQ(members.textOf(playlist(rig.db, "Mix", {200, 300, 100, 999, 200})),
              "#EXTM3U\n"
              "#EXTINF:0,Intro\n"
              "../Music/Unknown Artist/Unknown Album/Intro.m4a\n"
              "#EXTINF:61,The Testers - Morning Walk\n"
              "../Music/The Testers/Field, \"Live\"/1-07 Morning Walk.m4a\n"
              "#EXTINF:0,Intro\n"
              "../Music/Unknown Artist/Unknown Album/Intro.m4a\n");
    EXPECT_EQ(members.textOf(playlist(rig.db, "Empty")), "#EXTM3U\n");
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(playlistFiles, areWrittenWholeAndReplaceEarlierOnes) {
    fixture::tempFolder out;
    exportRig rig;
    playlist(rig.db, "Library", {100, 200, 300}, true);
    playlist(rig.db, "Mix", {100});
    playlist(rig.db, "mix", {200});
    playlist(rig.db, "夜/朝", {});
    fs::create_directories(out / "Playlists");
    std::ofstream(out / "Playlists" / "Mix.m3u8") << "earlier run";
    std::ofstream(out / "Playlists" / "Old.m3u8") << "earlier run";
    EXPECT_TRUE(writePlaylists(engineTesting::enginePath(out.path()), rig.db, rig.copies).empty());
    EXPECT_EQ(fileText(out / "Playlists" / "Mix.m3u8"),
              "#EXTM3U\n#EXTINF:61,The Testers - Morning Walk\n../Music/The Testers/Field, \"Live\"/1-07 Morning "
              "Walk.m4a\n");
    EXPECT_EQ(fileText(out / "Playlists" / "mix (2).m3u8"),
              "#EXTM3U\n#EXTINF:0,Intro\n../Music/Unknown Artist/Unknown Album/Intro.m4a\n");
    EXPECT_EQ(fileText(out / "Playlists/夜_朝.m3u8"), "#EXTM3U\n");
    EXPECT_EQ(fileText(out / "Playlists" / "Old.m3u8"), "earlier run");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out / "Playlists")) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u);  // no temporary left behind
}

TEST(playlistFiles, folderThatCannotBeMadeIsReported) {
    fixture::tempFolder out;
    std::ofstream(out / "Playlists") << "a file where the folder would go";
    exportRig rig;
    playlist(rig.db, "Mix", {100});
    EXPECT_EQ(u8(writePlaylists(engineTesting::enginePath(out.path()), rig.db, rig.copies)),
              std::vector<std::string>{"Mix.m3u8"});
}

struct fieldCase {
    const char* name;
    std::string text, expected;
};

class csvFields : public testing::TestWithParam<fieldCase> {};

TEST_P(csvFields, quoteOnlyWhatNeedsIt) { EXPECT_EQ(csvField(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(rfc4180, csvFields,
                         testing::Values(fieldCase{"plain", "Song", "Song"}, fieldCase{"empty", "", ""},
                                         fieldCase{"blanksKept", " a b ", " a b "},
                                         fieldCase{"comma", "a,b", "\"a,b\""},
                                         fieldCase{"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                                         fieldCase{"lineEnds", "a\r\nb", "\"a\r\nb\""},
                                         fieldCase{"apostrophe", "It's", "It's"},
                                         fieldCase{"japanese", "夜明けの歌", "夜明けの歌"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct timeCase {
    const char* name;
    const char* zone;
    std::uint32_t seconds;
    std::string expected;
};

class databaseTimes : public testing::TestWithParam<timeCase> {};

TEST_P(databaseTimes, areTheIpodsLocalTimeInUtc) {
    const timeZone zone(GetParam().zone);
    EXPECT_EQ(databaseTimeText(GetParam().seconds), GetParam().expected);
}

// 3382844800 is 2011-03-13 07:06:40 on the iPod's clock.
INSTANTIATE_TEST_SUITE_P(zones, databaseTimes,
                         testing::Values(timeCase{"never", "UTC0", 0, ""},
                                         timeCase{"utc", "UTC0", 3382844800u, "2011-03-13T07:06:40Z"},
                                         timeCase{"tokyo", "JST-9", 3382844800u, "2011-03-12T22:06:40Z"},
                                         timeCase{"tokyoAcrossTheYear", "JST-9", 3376684800u + 3600,
                                                  "2010-12-31T16:00:00Z"},
                                         timeCase{"westOfUtc", "EST5", 3382844800u, "2011-03-13T12:06:40Z"},
                                         timeCase{"leapDay", "UTC0", 3413318400u, "2012-02-29T00:00:00Z"},
                                         timeCase{"latest", "UTC0", 0xFFFFFFFFu, "2040-02-06T06:28:15Z"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(libraryCsv, oneRowPerCopyInTheWalksOrder) {
    const timeZone zone("JST-9");
    exportRig rig;
    rig.db.tracks[0].playCount = 7;
    rig.db.tracks[1].rating = 255;  // past 100 in a broken record: still five stars at most
    EXPECT_EQ(libraryCsvText(rig.db, rig.copies),
              "\xEF\xBB\xBF"
              "path,title,artist,album,album_artist,rating,play_count,skip_count,last_played,date_added\r\n"
              "\"Music/The Testers/Field, \"\"Live\"\"/1-07 Morning Walk.m4a\",Morning Walk,The Testers,"
              "\"Field, \"\"Live\"\"\",,4,7,1,2011-03-24T11:53:20Z,2011-03-12T22:06:40Z\r\n"
              "Music/Unknown Artist/Unknown Album/Intro.m4a,Intro,,,,5,0,0,,\r\n"
              "Music/山田花子/春の記録/03 夜明けの歌.m4a,夜明けの歌,山田花子,春の記録,山田花子,,,,,\r\n");
}

TEST(libraryCsv, isWrittenOverAnEarlierOne) {
    fixture::tempFolder out;
    std::ofstream(out / "library.csv") << "earlier run";
    exportRig rig;
    ASSERT_TRUE(writeLibraryCsv(engineTesting::enginePath(out.path()), rig.db, {}));
    EXPECT_EQ(fileText(out / "library.csv"),
              "\xEF\xBB\xBFpath,title,artist,album,album_artist,rating,play_count,skip_count,last_played,"
              "date_added\r\n");
}

}  // namespace
