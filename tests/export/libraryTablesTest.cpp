// The tables as files: written whole beside the copies, over earlier ones
// or keeping them, named when they cannot be written, cut at the output
// bound on crafted databases, and in memory that does not grow with what
// they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "allocationProbe.h"
#include "databaseBuilder.h"
#include "engineTesting.h"
#include "export/deviceCatalog.h"
#include "export/libraryCsv.h"
#include "export/libraryTables.h"
#include "metadata/fieldsReader.h"
#include "platform/fileSystem.h"
#include "tempFolder.h"
#include "timeZone.h"

namespace {

using engineTesting::enginePath;
using engineTesting::u16;
using engineTesting::u8;
namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().u8string());
    return names;
}

// Appends the playlist to database.
void addPlaylist(trackDatabase& database, const std::string& name, const std::vector<std::uint32_t>& ids,
                 bool master = false) {
    database.addPlaylist(u16(name), ids).isMaster = master;
}

// The text between the first open after at and its close, and where the
// close ends; npos when there is none.
std::string between(const std::string& text, std::size_t& at, const std::string& open, const std::string& close) {
    const std::size_t start = text.find(open, at);
    const std::size_t end = start == std::string::npos ? start : text.find(close, start + open.size());
    at = end == std::string::npos ? end : end + close.size();
    return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

// The property list's playlists: each one's name and its items' track ids.
std::vector<std::pair<std::string, std::vector<int>>> plistPlaylists(const std::string& plist) {
    std::vector<std::pair<std::string, std::vector<int>>> found;
    std::size_t at = plist.find("<key>Playlists</key>");
    while (at != std::string::npos) {
        const std::string name = between(plist, at, "<key>Name</key><string>", "</string>");
        if (at == std::string::npos) break;
        std::size_t itemsAt = 0;
        const std::string items = between(plist, at, "<array>", "</array>");
        std::vector<int> ids;
        for (std::string id; !(id = between(items, itemsAt, "<integer>", "</integer>")).empty();)
            ids.push_back(std::stoi(id));
        found.emplace_back(name, ids);
    }
    return found;
}

using playlistItems = std::vector<std::pair<std::string, std::vector<int>>>;

// Three tracks in the database (100, 200, 300) with playlists; two of them
// copied, and a copy that no record names.
struct tablesRig {
    fixture::tempFolder out;
    trackDatabase database;
    copiedTrack walk, intro, ownOnly;

    tablesRig() {
        addPlaylist(database, "Library", {100, 200, 300}, true);
        addPlaylist(database, "Mix", {200, 300, 100, 999, 200});
        addPlaylist(database, "mix", {200});
        addPlaylist(database, "夜/朝", {});
        walk.copyPath = u"Music/The Testers/Field, \"Live\"/1-07 Morning Walk.m4a";
        walk.sourcePath = u"F00/ABCD.m4a";
        walk.title = u"Morning Walk";
        walk.artist = u"The Testers";
        walk.hasRecord = true;
        walk.recordId = 100;
        walk.lengthMs = 61999;
        intro.copyPath = u"Music/Unknown Artist/Unknown Album/Intro.m4a";
        intro.sourcePath = u"F01/EFGH.m4a";
        intro.title = u"Intro";
        intro.artist = u"\u3000\u3000";  // blank is no artist
        intro.hasRecord = true;
        intro.recordId = 200;
        intro.lengthMs = 999;
        ownOnly.copyPath = u"Music/山田花子/春の記録/03 夜明けの歌.m4a";
        ownOnly.sourcePath = u"F02/IJKL.m4a";
        ownOnly.title = u"夜明けの歌";
    }

    std::u16string folder() const { return enginePath(out.path()); }

    void placeAll(libraryTables& tables) const {
        tables.writeInto(folder());
        for (const copiedTrack* copy : {&walk, &intro, &ownOnly}) tables.add(*copy);
    }
};

const std::string mixText =
    "#EXTM3U\n"
    "#EXTINF:0,Intro\n../Music/Unknown Artist/Unknown Album/Intro.m4a\n"
    "#EXTINF:61,The Testers - Morning Walk\n../Music/The Testers/Field, \"Live\"/1-07 Morning Walk.m4a\n"
    "#EXTINF:0,Intro\n../Music/Unknown Artist/Unknown Album/Intro.m4a\n";
const std::string secondMixText = "#EXTM3U\n#EXTINF:0,Intro\n../Music/Unknown Artist/Unknown Album/Intro.m4a\n";

TEST(libraryTables, areWrittenWholeOverEarlierOnes) {
    const exportTesting::timeZone zone("UTC0");
    tablesRig rig;
    fs::create_directories(rig.out / "Playlists");
    for (const char* earlier : {"Playlists/Mix.m3u8", "Playlists/Old.m3u8", "library.csv", "iTunes Library.xml"})
        putFile(rig.out / earlier, "earlier run");
    libraryTables tables(rig.database, 0);
    rig.placeAll(tables);
    const tablesOutcome outcome = tables.finish(earlierTables::replace);

    EXPECT_TRUE(outcome.unwritten.empty());
    EXPECT_TRUE(outcome.cut.empty());
    EXPECT_EQ(fileText(rig.out / "Playlists/Mix.m3u8"), mixText);
    EXPECT_EQ(fileText(rig.out / "Playlists/mix (2).m3u8"), secondMixText);
    EXPECT_EQ(fileText(rig.out / "Playlists/夜_朝.m3u8"), "#EXTM3U\n");
    EXPECT_EQ(fileText(rig.out / "Playlists/Old.m3u8"), "earlier run") << "a file this run does not write stays";
    databaseClock clock;
    EXPECT_EQ(fileText(rig.out / "library.csv"), libraryCsvHeader() + libraryCsvRow(rig.walk, clock) +
                                                    libraryCsvRow(rig.intro, clock) +
                                                    libraryCsvRow(rig.ownOnly, clock));
    const std::string plist = fileText(rig.out / "iTunes Library.xml");
    EXPECT_EQ(plistPlaylists(plist), (playlistItems{{"Mix", {2, 1, 2}}, {"mix", {2}}, {"夜/朝", {}}}));
    EXPECT_EQ(plist.substr(plist.size() - 27), "\t</array>\n</dict>\n</plist>\n");
    // No temporary file and no scratch file left behind.
    EXPECT_EQ(namesIn(rig.out.path()), (std::set<std::string>{"Playlists", "library.csv", "iTunes Library.xml"}));
    EXPECT_EQ(namesIn(rig.out / "Playlists"),
              (std::set<std::string>{"Mix.m3u8", "mix (2).m3u8", "夜_朝.m3u8", "Old.m3u8"}));
}

TEST(libraryTables, thatAreNotFinishedLeaveTheEarlierOnes) {
    tablesRig rig;
    putFile(rig.out / "library.csv", "earlier run");
    {
        libraryTables tables(rig.database, 0);
        rig.placeAll(tables);
    }
    EXPECT_EQ(namesIn(rig.out.path()), std::set<std::string>{"library.csv"});
    EXPECT_EQ(fileText(rig.out / "library.csv"), "earlier run");
}

// After a run that could not read every folder: this run's tables lack its
// tracks, so only the tables that no earlier run wrote are written.
TEST(libraryTables, keepingEarlierOnesWritesOnlyWhatIsMissing) {
    tablesRig rig;
    fs::create_directories(rig.out / "Playlists");
    putFile(rig.out / "Playlists/Mix.m3u8", "earlier run");
    putFile(rig.out / "library.csv", "earlier run");
    libraryTables tables(rig.database, 0);
    rig.placeAll(tables);
    const tablesOutcome outcome = tables.finish(earlierTables::keep);

    EXPECT_TRUE(outcome.unwritten.empty());
    EXPECT_EQ(fileText(rig.out / "library.csv"), "earlier run");
    EXPECT_EQ(fileText(rig.out / "Playlists/Mix.m3u8"), "earlier run");
    EXPECT_EQ(fileText(rig.out / "Playlists/mix (2).m3u8"), secondMixText);
    EXPECT_NE(fileText(rig.out / "iTunes Library.xml").find("<key>Name</key><string>Morning Walk</string>"),
              std::string::npos);
}

TEST(libraryTables, thatCannotBeWrittenAreNamed) {
    tablesRig rig;
    putFile(rig.out / "Playlists", "a file where the folder would go");
    fs::create_directories(rig.out / "library.csv" / "a folder where the file would go");
    libraryTables tables(rig.database, 0);
    rig.placeAll(tables);
    const tablesOutcome outcome = tables.finish(earlierTables::replace);

    std::vector<std::string> names;
    for (const unwrittenTable& table : outcome.unwritten) names.push_back(u8(table.name));
    EXPECT_EQ(names, (std::vector<std::string>{"Mix.m3u8", "mix (2).m3u8", "夜_朝.m3u8", "library.csv"}));
    // Each with the system's reason; a playlist's is that of its folder,
    // which the file in the way keeps from being made, not its own create's.
    int folderError = 0;
    EXPECT_FALSE(platform::createFolder(enginePath(rig.out / "Playlists"), folderError));
    for (const unwrittenTable& table : outcome.unwritten) {
        EXPECT_NE(table.systemError, 0) << u8(table.name);
        EXPECT_EQ(table.systemError == folderError, table.name != u"library.csv") << u8(table.name);
    }
    EXPECT_TRUE(fs::is_regular_file(rig.out / "iTunes Library.xml"));
    EXPECT_EQ(namesIn(rig.out.path()), (std::set<std::string>{"Playlists", "library.csv", "iTunes Library.xml"}));
}

// A database as the iPod holds it, read back through the reader.
trackDatabase parsed(const fixture::bytes& file) {
    trackDatabase database;
    EXPECT_TRUE(parseTrackDatabase(reinterpret_cast<const unsigned char*>(file.data()), file.size(), database));
    return database;
}

fixture::bytes playlistSet(const fixture::bytes& playlists, std::uint32_t count) {
    return fixture::list("mhlp", count + 1, fixture::playlistRecord(u"IPOD", true, {1}) + playlists);
}

std::size_t filesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// One copy of the database's track 1 through tables of its own, under the
// allocation probe; what the bound of that run allows.
struct boundedRun {
    fixture::tempFolder out;
    tablesOutcome outcome;
    std::uint64_t limit = 0;
    std::size_t peakGrowth = 0;

    boundedRun(const fixture::bytes& file, copiedTrack copy) {
        const trackDatabase database = parsed(file);
        copy.hasRecord = true;
        copy.recordId = 1;
        outputBound bound(file.size());
        bound.copied(copy.bytes);
        limit = bound.limit();
        libraryTables tables(database, file.size());
        tables.writeInto(enginePath(out.path()));
        const fixture::allocationProbe probe;
        tables.add(copy);
        outcome = tables.finish(earlierTables::replace);
        peakGrowth = probe.peakGrowth();
    }
};

// A 14 KB database whose playlist lists one track 500 times; the track's
// title and artist are a million characters each. Written in full, its
// playlist file would take a gigabyte.
TEST(libraryTables, aPlaylistOfALongTitleEndsAtTheBound) {
    const fixture::bytes file =
        fixture::simpleDatabase({{1, u"t", u":iPod_Control:Music:F00:LONG.mp3"}},
                                playlistSet(fixture::playlistRecord(u"Amplified", false, std::vector<std::uint32_t>(500, 1)), 1));
    ASSERT_EQ(parsed(file).playlists.at(1).trackIds().size(), 500u);
    const std::u16string title(1u << 20, u'T'), artist(1u << 20, u'A');
    copiedTrack copy;
    copy.copyPath = u"Music/A/B/Long.mp3";
    copy.title = title;
    copy.artist = artist;
    copy.bytes = (2u << 20) + 4096;  // what a file holding both tags has at least
    const boundedRun run(file, copy);

    EXPECT_EQ(u8(run.outcome.cut), std::vector<std::string>{"Playlists"});
    EXPECT_TRUE(run.outcome.unwritten.empty());
    const std::uintmax_t written = fs::file_size(run.out / "Playlists/Amplified.m3u8");
    EXPECT_LE(written, run.limit);
    EXPECT_GE(written, run.limit / 2) << "it is written up to the bound";
    EXPECT_LT(run.peakGrowth, 16u << 20) << "no playlist is held whole";
    const std::string plist = fileText(run.out / "iTunes Library.xml");
    EXPECT_EQ(plistPlaylists(plist), (playlistItems{{"Amplified", std::vector<int>(500, 1)}}))
        << "the property list names the track, not its text, and holds every item";
}

// A compressed database of tens of thousands of nameless playlists is a few
// kilobytes: its files stop at the bound, each counted as a sector at least.
TEST(libraryTables, playlistsPastTheBoundAreNotWritten) {
    constexpr std::uint32_t count = 20000;
    fixture::bytes playlists;
    for (std::uint32_t i = 0; i < count; ++i) playlists += fixture::playlistRecord(u"", false, {1});
    const fixture::bytes file = fixture::compressedForm(fixture::simpleDatabase(
        {{1, u"Song", u":iPod_Control:Music:F00:SONG.mp3"}}, playlistSet(playlists, count)));
    ASSERT_LT(file.size(), 64u << 10);
    ASSERT_EQ(parsed(file).playlists.size(), count + 1);
    copiedTrack copy;
    copy.copyPath = u"Music/A/B/Song.mp3";
    copy.title = u"Song";
    copy.bytes = 4000;
    const boundedRun run(file, copy);

    EXPECT_EQ(u8(run.outcome.cut), (std::vector<std::string>{"iTunes Library.xml", "Playlists"}));
    const std::size_t files = filesIn(run.out / "Playlists");
    EXPECT_LE(files, run.limit / tableBudget::FILE_COST);
    EXPECT_GE(files, run.limit / tableBudget::FILE_COST / 2);
    EXPECT_TRUE(fs::exists(run.out / "Playlists/Playlist.m3u8"));
    EXPECT_TRUE(fs::exists(run.out / ("Playlists/Playlist (" + std::to_string(files) + ").m3u8")));
    const std::string plist = fileText(run.out / "iTunes Library.xml");
    EXPECT_LE(plist.size(), run.limit + 4096);
    EXPECT_EQ(plist.substr(plist.size() - 27), "\t</array>\n</dict>\n</plist>\n") << "what is written is whole";
    EXPECT_LT(run.peakGrowth, 8u << 20);
}

// A real database's size leaves room for all its playlists, however many
// share one name.
TEST(libraryTables, manyPlaylistsOfOneNameAreAllWritten) {
    fixture::tempFolder out;
    constexpr std::uint32_t count = 3000;
    fixture::bytes playlists;
    for (std::uint32_t i = 0; i < count; ++i) playlists += fixture::playlistRecord(u"Mix", false, {1});
    const fixture::bytes file = fixture::simpleDatabase({{1, u"Song", u":iPod_Control:Music:F00:SONG.mp3"}},
                                                         playlistSet(playlists, count));
    const trackDatabase database = parsed(file);
    libraryTables tables(database, file.size());
    tables.writeInto(enginePath(out.path()));
    const tablesOutcome outcome = tables.finish(earlierTables::replace);

    EXPECT_TRUE(outcome.cut.empty());
    EXPECT_TRUE(outcome.unwritten.empty());
    EXPECT_EQ(filesIn(out / "Playlists"), count);
    EXPECT_TRUE(fs::exists(out / "Playlists/Mix (3000).m3u8"));
}

// What a run keeps for each copy once it is under way: a few bytes for a
// track that a playlist lists, whatever its names and paths.
TEST(deviceCatalog, keepsAFewBytesPerCopy) {
    fixture::tempFolder out;
    constexpr std::size_t count = 10000, warmUp = 100;
    trackDatabase database;
    std::vector<std::uint32_t> everyTrack;
    std::vector<std::u16string> paths;
    for (std::size_t i = 0; i < count + warmUp; ++i) {
        const std::u16string title = u"A title of some length, number " + platform::decimal(i);
        const std::u16string location = u":iPod_Control:Music:F00:T" + platform::decimal(i) + u".mp3";
        dbTrack& track = database.addTrack({{dbText::title, title}, {dbText::location, location}});
        track.id = static_cast<std::uint32_t>(i + 1);
        paths.push_back(u"F00/T" + platform::decimal(i) + u".mp3");
        everyTrack.push_back(track.id);
    }
    addPlaylist(database, "Library", everyTrack, true);
    addPlaylist(database, "Everything", everyTrack);
    deviceCatalog catalog(std::move(database));
    catalog.writeTablesInto(enginePath(out.path()));
    std::vector<fileReport> reports(count + warmUp);
    std::vector<fieldsReader> names(count + warmUp);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        reports[i].result = FILE_COPIED;
        reports[i].sourcePath = paths[i];
        reports[i].copyPath = u"Music/An Artist of Some Length/An Album of Some Length/" + platform::decimal(i) + u".mp3";
        reports[i].bytes = 20000;
        names[i].fields.title = std::u16string(catalog.database().record(i).title());
        names[i].fields.artist = u"An Artist of Some Length";
    }
    auto place = [&](std::size_t i) {
        catalog.fileFound(paths[i]);
        catalog.placed(reports[i], names[i]);
    };
    for (std::size_t i = 0; i < warmUp; ++i) place(i);
    const fixture::allocationProbe probe;
    for (std::size_t i = warmUp; i < count + warmUp; ++i) place(i);
    EXPECT_LE(probe.growth(), static_cast<long long>(64 * count));
}

}  // namespace
