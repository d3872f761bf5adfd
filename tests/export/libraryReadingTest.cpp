// The two readings of a library (the Windows program's and the whole
// library's) through one factory, the names the iPod's database fills in,
// and the database in a whole run: copies noted, missing tracks reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "namedCase.h"
#include "export/commandTransfer.h"
#include "export/deviceCatalog.h"
#include "export/filledNames.h"
#include "metadata/fieldsReader.h"
#include "folderLock.h"
#include "tagBuilder.h"
#include "transferRig.h"

#ifndef _WIN32
#include "waitingFifo.h"
#endif

namespace {

using fixture::operator<<;  // table rows print as their names

using namespace engineTesting;
namespace fs = std::filesystem;

struct readingCase {
    const char* name;
    std::function<void(musicFolder&)> lay;
    // The one line of each reading.
    std::string windowsProgram, wholeLibrary;
};

const readingCase readingCases[] = {
    {"M4aIsEverybodys", [](musicFolder& m) { m.add("F00/ABCD.m4a", trackBytes(song)); },
     "正常終了:07 Song.m4a", "正常終了:07 Song.m4a"},
    {"OtherMp4Brand",
     [](musicFolder& m) {
         m.add("F00/WXYZ.mp4", fixture::trackFile(fixture::textItem(itunesName("nam"), "X"), "mp42"));
     },
     "対応していないファイル種別です。:WXYZ.mp4", "正常終了:X.mp4"},
    {"AudiobookBrand", [](musicFolder& m) { m.addCopy("F00/BOOK.m4b", realMp4("audiobook.m4b")); },
     "対応していないファイル種別です。:BOOK.m4b", "正常終了:01 Chapter One.m4b"},
    // Cut inside its metadata list: failed for the Windows program, copied
    // for the whole library under the items still wholly in the file (the
    // title; the track number was cut off).
    {"BrokenMp4Structure",
     [](musicFolder& m) {
         const fixture::bytes whole = trackBytes(song);
         m.add("F02/BRKN.m4a", whole.substr(0, whole.size() - 84));
     },
     "処理が失敗しました。:BRKN.m4a", "正常終了:Song.m4a"},
    {"Mp3ById3", [](musicFolder& m) { m.addCopy("F03/V24B.mp3", realFormat("id3v24.mp3")); },
     "対応していないファイル種別です。:V24B.mp3", "正常終了:03 夜明けの歌.mp3"},
    {"Mp3ByItsFrames", [](musicFolder& m) { m.addCopy("F03/NTAG.mp3", realFormat("notag.mp3")); },
     "対応していないファイル種別です。:NTAG.mp3", "正常終了:Unknown.mp3"},
    // The tag claims far more than the file has: the frame read before the
    // end names it.
    {"Mp3TagPastTheEnd",
     [](musicFolder& m) {
         const fixture::bytes title = fixture::id3Frame(3, "TIT2", fixture::latin1("Cut"));
         m.add("F03/LONG.mp3", fixture::id3TagWithSize(3, 0x0FFFFFFF, title));
     },
     "対応していないファイル種別です。:LONG.mp3", "正常終了:Cut.mp3"},
    {"Wave", [](musicFolder& m) { m.addCopy("F04/WAVE.wav", realFormat("info.wav")); },
     "対応していないファイル種別です。:WAVE.wav", "正常終了:06 Wave Title.wav"},
    {"Aiff", [](musicFolder& m) { m.addCopy("F04/AIFT.aiff", realFormat("text.aiff")); },
     "対応していないファイル種別です。:AIFT.aiff", "正常終了:Aiff Title.aiff"},
    {"Audible",
     [](musicFolder& m) {
         m.add("F04/BOOK.aa", fixture::bytes("\0\0\0\x40\x57\x90\x75\x36", 8) + fixture::bytes(56, '\0'));
     },
     "対応していないファイル種別です。:BOOK.aa", "正常終了:Unknown.aa"},
    {"NoMedia", [](musicFolder& m) { m.add("F01/NOTE.txt", "not a track\n"); },
     "対応していないファイル種別です。:NOTE.txt", "対応していないファイル種別です。:NOTE.txt"},
    {"EmptyFile", [](musicFolder& m) { m.add("F01/EMPT.m4a", ""); },
     "対応していないファイル種別です。:EMPT.m4a", "対応していないファイル種別です。:EMPT.m4a"},
};

class EngineReading : public testing::TestWithParam<readingCase> {};

std::vector<std::string> linesOfRun(libraryReading reading, const readingCase& c) {
    transferRig rig;
    c.lay(rig.library);
    rig.command.reading = reading;
    rig.command.pauseBeforeCopy = nullptr;
    rig.command.run();
    std::vector<std::string> lines = rig.fileLines();
    for (const std::string& line : rig.errorLines()) lines.push_back(line);
    return lines;
}

TEST_P(EngineReading, GivesEachReadingItsLine) {
    const readingCase& c = GetParam();
    EXPECT_EQ(linesOfRun(libraryReading::windowsProgram, c), std::vector<std::string>{c.windowsProgram});
    EXPECT_EQ(linesOfRun(libraryReading::wholeLibrary, c), std::vector<std::string>{c.wholeLibrary});
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineReading, testing::ValuesIn(readingCases),
                         fixture::caseName());

#ifndef _WIN32
// The whole library opens no FIFO either: it is no track, and the run goes on.
TEST(EngineReading, FifoIsUnsupportedInTheWholeLibrary) {
    transferRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    const fixture::waitingFifo fifo(rig.library.music() / "F00" / "PIPE.mp3");
    ASSERT_TRUE(fifo.isMade());
    rig.command.reading = libraryReading::wholeLibrary;
    EXPECT_TRUE(fifo.endsUnwoken([&] { rig.command.run(); })) << "the run waited on the FIFO";
    EXPECT_EQ(rig.fileLines(), std::vector<std::string>{"正常終了:07 Song.m4a"});
    EXPECT_EQ(rig.errorLines(), std::vector<std::string>{"対応していないファイル種別です。:PIPE.mp3"});
}
#endif

// The naming fields the file's own tags leave empty take the record's.
struct fillCase {
    const char* name;
    std::function<void(trackFields&)> own;
    std::function<void(trackDatabase&, dbTrack&)> record;
    std::function<void(const readerBase&)> expect;
};

const fillCase fillCases[] = {
    {"EmptyTextsFromTheRecord", [](trackFields&) {},
     [](trackDatabase& db, dbTrack& t) {
         db.setText(t, dbText::title, u"T"), db.setText(t, dbText::artist, u"A");
         db.setText(t, dbText::albumArtist, u"AA"), db.setText(t, dbText::album, u"B");
     },
     [](const readerBase& r) {
         EXPECT_EQ(r.getTitle(), u"T");
         EXPECT_EQ(r.getArtist(), u"A");
         EXPECT_EQ(r.getAlbumArtist(), u"AA");
         EXPECT_EQ(r.getAlbum(), u"B");
     }},
    {"OwnTextsWin", [](trackFields& f) { f.title = u"Mine", f.artist = u"Me"; },
     [](trackDatabase& db, dbTrack& t) { db.setText(t, dbText::title, u"T"), db.setText(t, dbText::artist, u"A"); },
     [](const readerBase& r) {
         EXPECT_EQ(r.getTitle(), u"Mine");
         EXPECT_EQ(r.getArtist(), u"Me");
     }},
    {"BlankIsEmpty", [](trackFields& f) { f.title = u" \u3000", f.albumArtist = u"\t"; },
     [](trackDatabase& db, dbTrack& t) {
         db.setText(t, dbText::title, u"T"), db.setText(t, dbText::albumArtist, u"AA");
     },
     [](const readerBase& r) {
         EXPECT_EQ(r.getTitle(), u"T");
         EXPECT_EQ(r.getAlbumArtist(), u"AA");
     }},
    {"ZeroIsEmpty", [](trackFields& f) { f.discTotal = 2; },
     [](trackDatabase&, dbTrack& t) { t.trackNumber = 4, t.trackTotal = 9, t.discNumber = 1, t.discTotal = 3; },
     [](const readerBase& r) {
         EXPECT_EQ(r.getTrackNumber(), 4);
         EXPECT_EQ(r.getTrackTotal(), 9);
         EXPECT_EQ(r.getDiscNumber(), 1);
         EXPECT_EQ(r.getDiscTotal(), 2);
     }},
    {"FalseIsEmpty", [](trackFields&) {}, [](trackDatabase&, dbTrack& t) { t.compilation = true; },
     [](const readerBase& r) { EXPECT_TRUE(r.isCompilation()); }},
    {"OwnFlagStays", [](trackFields& f) { f.compilation = true; }, [](trackDatabase&, dbTrack&) {},
     [](const readerBase& r) { EXPECT_TRUE(r.isCompilation()); }},
    // Only the naming fields: the rest and the extension are the file's.
    {"OtherFieldsAreTheFiles", [](trackFields& f) { f.extension = u".mp3"; },
     [](trackDatabase& db, dbTrack& t) { db.setText(t, dbText::genre, u"Rock"), db.setText(t, dbText::composer, u"C"); },
     [](const readerBase& r) {
         EXPECT_EQ(r.getGenre(), u"");
         EXPECT_EQ(r.getComposer(), u"");
         EXPECT_EQ(r.getExtension(), u".mp3");
     }},
};

class EngineFilledNames : public testing::TestWithParam<fillCase> {};

TEST_P(EngineFilledNames, FillWhatTheTagsLeaveEmpty) {
    trackFields own;
    own.extension = u".m4a";
    trackDatabase database;
    dbTrack& record = database.addTrack();
    GetParam().own(own);
    GetParam().record(database, record);
    const recordedTrack withTexts = database.record(0);
    GetParam().expect(fieldsReader(filledNames(own, &withTexts)));
}

TEST(EngineFilledNames, WithoutARecordAreTheFilesOwn) {
    trackFields own;
    own.title = u" ";
    const trackFields names = filledNames(own, nullptr);
    EXPECT_EQ(names.title, u" ");
    EXPECT_EQ(names.trackNumber, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFilledNames, testing::ValuesIn(fillCases),
                         fixture::caseName());

void addRecord(trackDatabase& database, std::u16string_view location, std::u16string_view title,
               std::u16string_view artist) {
    database.addTrack({{dbText::location, location}, {dbText::title, title}, {dbText::artist, artist}});
}

// The rows of a library.csv, header left out, sorted.
std::vector<std::string> csvRows(const fs::path& file) {
    std::vector<std::string> rows;
    std::istringstream in(readAll(file));
    std::string row;
    for (std::getline(in, row); std::getline(in, row);) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A whole run with a database: a tagless file named from its record (its
// location in other case), a file no record names, a record whose file is
// gone, and each copy's row with the names as the naming saw them.
TEST(EngineCatalog, NamesFromTheRecordAndReportsWhatIsGone) {
    transferRig rig;
    rig.library.addCopy("F00/NTAG.mp3", realFormat("notag.mp3"));
    rig.library.add("F01/ABCD.m4a", trackBytes({"Own: Song", "A", "B", 7}));
    trackDatabase database;
    addRecord(database, u":iPod_Control:Music:F00:ntag.MP3", u"From: Record", u"Band");
    addRecord(database, u":iPod_Control:Music:F09:GONE.mp3", u"Gone", u"Nobody");
    database.setText(database.tracks[0], dbText::genre, u"Demo");
    deviceCatalog catalog(std::move(database));
    catalog.writeTablesInto(rig.destination);
    rig.command.reading = libraryReading::wholeLibrary;
    rig.command.catalog = &catalog;
    rig.command.pauseBeforeCopy = nullptr;
    EXPECT_EQ(rig.command.run(), RUN_ENDED);

    EXPECT_EQ(rig.fileLines(), (std::vector<std::string>{"正常終了:07 Own_ Song.m4a", "正常終了:From_ Record.mp3"}));
    EXPECT_EQ(u8(rig.lists.errorLines), std::vector<std::string>{"ファイルが見つかりません。:GONE.mp3"});
    EXPECT_TRUE(fs::exists(rig.outputFile("Music/Band/Unknown Album/From_ Record.mp3")));
    EXPECT_TRUE(catalog.finishTables().unwritten.empty());
    const std::vector<std::string> rows = csvRows(rig.outputFile("library.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, rows[0].find(",,,,,,")), "Music/A/B/07 Own_ Song.m4a,Own: Song,A,B");
    EXPECT_EQ(rows[1].rfind("Music/Band/Unknown Album/From_ Record.mp3,From: Record,Band,,,0,0,0,", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find(",Demo,,,MPEG audio file,iPod_Control/Music/F00/NTAG.mp3,0\r"), std::string::npos)
        << rows[1];
}

// An earlier copy that a failed replacement left in place is in the output
// folder: its row is there. A file that failed before it had a copy has none.
TEST(EngineCatalog, ListsEveryFileThatHasACopy) {
    fixture::tempFolder out;
    deviceCatalog catalog(trackDatabase{});
    catalog.writeTablesInto(enginePath(out.path()));
    const fieldsReader names;
    const std::pair<fileResult, std::u16string> reports[] = {{FILE_COPIED, u"Music/Copied.mp3"},
                                                             {FILE_SKIPPED, u"Music/Kept.mp3"},
                                                             {FILE_COPY_FAILED, u"Music/Left In Place.mp3"},
                                                             {FILE_COPY_FAILED, u""}};
    for (const auto& [result, copyPath] : reports) {
        fileReport file;
        file.result = result;
        file.sourcePath = u"F00/ABCD.mp3";
        file.copyPath = copyPath;
        catalog.fileFound(file.sourcePath);
        catalog.placed(file, names);
    }
    EXPECT_TRUE(catalog.finishTables().unwritten.empty());
    std::vector<std::string> paths;
    for (const std::string& row : csvRows(out / "library.csv")) paths.push_back(row.substr(0, row.find(',')));
    EXPECT_EQ(paths, (std::vector<std::string>{"Music/Copied.mp3", "Music/Kept.mp3", "Music/Left In Place.mp3"}));
}

// A walk that stopped early did not see every file: nothing is called gone.
TEST(EngineCatalog, ACancelledRunReportsNothingGone) {
    transferRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    trackDatabase database;
    addRecord(database, u":iPod_Control:Music:F09:GONE.mp3", u"Gone", u"Nobody");
    deviceCatalog catalog(std::move(database));
    rig.command.reading = libraryReading::wholeLibrary;
    rig.command.catalog = &catalog;
    rig.command.cancelRequested = true;
    rig.command.run();
    EXPECT_TRUE(rig.lists.errorLines.empty());
}

// Tracks in a folder that could not be read may well be there; a folder
// whose name only begins the same is no part of it.
TEST(EngineCatalog, AFolderThatCouldNotBeReadHidesNothingAsGone) {
    trackDatabase database;
    addRecord(database, u":iPod_Control:Music:F01:PLOD.m4a", u"In", u"A");
    addRecord(database, u":iPod_Control:Music:F010:NEAR.mp3", u"Near", u"A");
    addRecord(database, u":iPod_Control:Music:F09:GONE.mp3", u"Gone", u"A");
    deviceCatalog catalog(std::move(database));
    catalog.folderUnreadable(u"f01");
    std::vector<std::string> missing;
    for (const missingTrack& track : catalog.reportMissing()) missing.push_back(u8(track.fileName));
    EXPECT_EQ(missing, (std::vector<std::string>{"NEAR.mp3", "GONE.mp3"}));
}

void putSampleDatabase(const musicFolder& library) {
    const fs::path iTunes = library.music().parent_path() / "iTunes";
    fs::create_directories(iTunes);
    fs::copy_file(fs::u8path(TIDEWREN_FIXTURES) / "database" / "iTunesDB", iTunes / "iTunesDB");
}

// The command's set-up: the whole library without pauses and with the
// database; the tables only after a walk that saw every file, and never
// after a dry run, which writes nothing at all.
TEST(EngineCommandTransfer, WritesTheTablesAfterACompleteWalkOnly) {
    for (const char* run : {"cancelled", "dry", "complete"}) {
        SCOPED_TRACE(run);
        const std::string kind = run;
        transferRig rig;
        rig.library.add("F00/BQXZ.m4a", trackBytes(song));
        putSampleDatabase(rig.library);
        commandTransfer setup(rig.source, libraryReading::wholeLibrary);
        ASSERT_TRUE(setup.hasDatabase());
        rig.command.dryRun = kind == "dry";
        setup.prepare(rig.command);
        EXPECT_EQ(rig.command.pauseBeforeCopy, nullptr);
        EXPECT_EQ(rig.command.reading, libraryReading::wholeLibrary);
        rig.command.cancelRequested = kind == "cancelled";
        const int result = rig.command.run();
        EXPECT_TRUE(setup.finish(static_cast<std::uint32_t>(result)).unwritten.empty());
        EXPECT_EQ(fs::exists(rig.outputFile("library.csv")), kind == "complete");
        EXPECT_EQ(fs::exists(rig.outputFile("iTunes Library.xml")), kind == "complete");
        EXPECT_EQ(fs::exists(rig.outputFile("Playlists/Favourites.m3u8")), kind == "complete");
        if (kind == "dry") {
            EXPECT_TRUE(fs::is_empty(rig.output.path()));
        }
    }
}

// A folder that cannot be read hides tracks that may well be there: they
// are not called gone, and the tables of an earlier run, which list them,
// stay; a table that no earlier run wrote is written.
TEST(EngineCommandTransfer, AnUnreadableFolderKeepsEarlierTablesAndCallsNothingInItGone) {
    transferRig rig;
    rig.library.add("F00/BQXZ.m4a", trackBytes(song));
    rig.library.add("F01/PLOD.m4a", trackBytes(song));
    putSampleDatabase(rig.library);
    std::ofstream(rig.outputFile("library.csv"), std::ios::binary) << "earlier";
    const folderLock locked(rig.library.music() / "F01");
    if (!locked.holds()) GTEST_SKIP() << "this platform lists a folder without permissions all the same";
    commandTransfer setup(rig.source, libraryReading::wholeLibrary);
    ASSERT_TRUE(setup.hasDatabase());
    setup.prepare(rig.command);
    const int result = rig.command.run();

    EXPECT_TRUE(setup.finish(static_cast<std::uint32_t>(result)).unwritten.empty());
    const std::vector<std::string> errors = u8(rig.lists.errorLines);
    // The sample database names two tracks in F01 and others, in folders
    // that were read, whose files this library lacks.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "フォルダを読み込めませんでした。:F01");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "ファイルが見つかりません。:KJWE.m4a"), errors.end());
    for (const std::string& line : errors) {
        EXPECT_EQ(line.find("PLOD"), std::string::npos) << line;
        EXPECT_EQ(line.find("HWYN"), std::string::npos) << line;
    }
    EXPECT_EQ(readAll(rig.outputFile("library.csv")), "earlier");
    EXPECT_TRUE(fs::exists(rig.outputFile("Playlists/Favourites.m3u8")));
}

TEST(EngineCommandTransfer, TheWindowsProgramsReadingReadsNoDatabase) {
    transferRig rig;
    putSampleDatabase(rig.library);
    commandTransfer setup(rig.source, libraryReading::windowsProgram);
    EXPECT_FALSE(setup.hasDatabase());
    setup.prepare(rig.command);
    EXPECT_EQ(rig.command.catalog, nullptr);
    EXPECT_EQ(rig.command.pauseBeforeCopy, nullptr) << "the command never pauses";
}

TEST(EngineCatalog, CountsTheDatabaseOfAnIpod) {
    fixture::tempFolder device;
    EXPECT_FALSE(countDeviceDatabase(enginePath(device.path())).present);
    fs::create_directories(device.path() / "iPod_Control" / "iTunes");
    fs::copy_file(fs::u8path(TIDEWREN_FIXTURES) / "database" / "iTunesDB",
                  device.path() / "iPod_Control" / "iTunes" / "iTunesDB");
    const databaseCounts counts = countDeviceDatabase(enginePath(device.path()));
    EXPECT_TRUE(counts.present);
    EXPECT_EQ(counts.tracks, 10u);
    EXPECT_EQ(counts.playlists, 4u) << "the master list is not counted";
}

}  // namespace
