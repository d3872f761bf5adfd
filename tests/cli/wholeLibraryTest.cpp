// tidewren over the sample iPod of every kind, with and without its
// database, and with --m4a-only: what is copied where, the lines, the
// playlists and library.csv, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "childProcess.h"
#include "itunesdb/itunesDb.h"
#include "namedCase.h"
#include "sampleIpod.h"

namespace fs = std::filesystem;

namespace {

// Every track of the sample of every kind, named as its tags and the
// database give it.
const std::vector<fixture::expectedCopy> everyKindCopies = {
    {"Music/A. Narrator/Spoken Word/01 The Long Story.aa", "F04/BOOK.aa"},
    {"Music/A. Reader/The Long Book/01 Chapter One.m4b", "F04/LONG.m4b"},
    {"Music/AC_DC/Who_Made_Who___1_/01 AC_DC_ Live_.m4a", "F02/XCUN.m4a"},
    {"Music/Aiff Author/Studio Takes/03 Aiff Title.aiff", "F04/AIFT.aiff"},
    {"Music/Archive/Complete Works/12-300 Long Box Set Track.m4a", "F02/GQFA.m4a"},
    {"Music/Broadcast Unit/Unknown Album/Test Card.m4v", "F01/HWYN.m4v"},
    {"Music/Camera Club/Home Videos/Street Clip.mp4", "F04/CLIP.mp4"},
    {"Music/Camera Club/Unknown Album/Old Movie.mov", "F04/MOVI.mov"},
    {"Music/Compilations/Field Recordings/1-07 Morning Walk.mp3", "F03/V23A.mp3"},
    {"Music/Compilations/Hits of the Summer/2-02 Summer Song.m4a", "F00/TMRA.m4a"},
    {"Music/Eye Album Artist/Eye Album/2-04 Eye Song.mp3", "F03/BRKN.mp3"},
    {"Music/Garage Band/Demos/02 Untitled Demo.mp3", "F03/NTAG.mp3"},
    {"Music/Lost Artist/Salvage/04 Recovered Song.m4a", "F02/QWPD.m4a"},
    {"Music/Picture Band/Artwork/01 Cover Story.m4a", "F01/PLOD.m4a"},
    {"Music/The Testers/Field Recordings/1-07 Morning Walk.m4a", "F00/BQXZ.m4a"},
    {"Music/The Testers/Field Recordings/1-08 Quick Start.m4a", "F01/ZRVC.m4a"},
    {"Music/The Testers/Field Recordings/1-08 Quick Start.m4p", "F04/DRMS.m4p"},
    {"Music/The Testers/Lossless Takes/01 Quiet Room.m4a", "F04/ALAC.m4a"},
    {"Music/Vintage Band/From 1998/05 Old Tag Song.mp3", "F03/V1CC.mp3"},
    {"Music/Wave Artist/Wave Album/06 Wave Title.wav", "F04/WAVE.wav"},
    {"Music/山田花子/春の記録/03 夜明けの歌.m4a", "F00/KJWE.m4a"},
    {"Music/山田花子/春の記録/03 夜明けの歌.mp3", "F03/V24B.mp3"},
};

// Without the database, the files that lack tags take the defaults.
std::vector<fixture::expectedCopy> copiesWithoutDatabase() {
    const std::vector<std::pair<std::string, std::string>> ownNames = {
        {"F04/BOOK.aa", "Music/Unknown Artist/Unknown Album/Unknown.aa"},
        {"F04/AIFT.aiff", "Music/Aiff Author/Unknown Album/Aiff Title.aiff"},
        {"F03/NTAG.mp3", "Music/Unknown Artist/Unknown Album/Unknown.mp3"},
        {"F02/QWPD.m4a", "Music/Unknown Artist/Unknown Album/Unknown.m4a"},
    };
    std::vector<fixture::expectedCopy> copies = everyKindCopies;
    for (fixture::expectedCopy& copy : copies)
        for (const auto& [source, path] : ownNames)
            if (copy.source == source) copy.path = path;
    return copies;
}

const std::string missingLine = "ファイルが見つかりません。:GONE.mp3\tF03/GONE.mp3";
const std::string notATrackLine = "対応していないファイル種別です。:NOTE.txt\tF01/NOTE.txt\t\t中身が曲ではありません";

// The playlists and library.csv of a run with TZ=UTC, as the Windows
// command's test expects them too: the files of golden-export, whose
// library.csv holds its rows sorted (a run writes them in the order of its
// copying walk). The comments on what they hold are in the fixtures' README.
const fs::path goldenExport = fs::u8path(TIDEWREN_FIXTURES) / "golden-export";

std::vector<std::string> csvRowsOf(const std::string& csv) {
    std::vector<std::string> rows;
    const std::size_t headerEnd = csv.find("\r\n");
    for (std::size_t at = headerEnd == std::string::npos ? csv.size() : headerEnd + 2; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every row ends in CRLF";
        if (end == std::string::npos) break;
        rows.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return rows;
}

class everyKindTest : public fixture::sampleIpodTest {
protected:
    everyKindTest() : sampleIpodTest(true) {}

    fs::path music() const { return device() / "iPod_Control" / "Music"; }

    // In UTC, so that the database's times read the same everywhere.
    fixture::finishedChild run(const std::vector<std::string>& flags) const {
        std::vector<std::string> command = args(flags);
        command.insert(command.begin(), {"/usr/bin/env", "TZ=UTC"});
        return fixture::runPiped(command);
    }

    // The copied lines of stdout, in their order.
    static std::vector<std::string> copiedLines(const fixture::finishedChild& child) {
        std::vector<std::string> lines = fixture::linesOf(child.out);
        EXPECT_GE(lines.size(), 2u) << child.out;
        if (lines.size() < 2) return {};
        return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    }

    void expectCopies(const std::vector<fixture::expectedCopy>& copies, const fixture::finishedChild& child,
                      fixture::lineStyle style = fixture::lineStyle::wholeLibrary) const {
        EXPECT_EQ(fixture::sorted(copiedLines(child)), fixture::sampleFileLines("正常終了:", copies, style));
        std::vector<std::string> below = fixture::filesBelow(output() / "Music");
        for (std::string& path : below) path = "Music/" + path;
        EXPECT_EQ(below, fixture::sampleCopyPaths(copies));
        for (const fixture::expectedCopy& copy : copies)
            EXPECT_EQ(fixture::contentsOf(output() / fs::u8path(copy.path)), fixture::contentsOf(music() / copy.source))
                << copy.path;
    }
};

TEST_F(everyKindTest, copiesEveryTrackNamedByItsTagsAndTheDatabase) {
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 1) << "the text file, and a track of the database whose file is gone";
    expectCopies(everyKindCopies, child);
    // The track that is gone comes after the walk's lines.
    EXPECT_EQ(fixture::linesOf(child.err),
              (std::vector<std::string>{notATrackLine, missingLine,
                                        fixture::summaryLine(everyKindCopies.size(), 0, 2)}));
}

TEST_F(everyKindTest, writesThePlaylistsAndTheLibraryTable) {
    const fixture::finishedChild child = run({});
    ASSERT_EQ(child.status, 1);
    const std::vector<std::string> playlists = fixture::filesBelow(goldenExport / "Playlists");
    ASSERT_EQ(playlists.size(), 4u);
    for (const std::string& name : playlists)
        EXPECT_EQ(fixture::contentsOf(output() / "Playlists" / fs::u8path(name)),
                  fixture::contentsOf(goldenExport / "Playlists" / fs::u8path(name)))
            << name;
    EXPECT_EQ(fixture::filesBelow(output() / "Playlists"), playlists) << "no master list, nothing else";

    const std::string csv = fixture::contentsOf(output() / "library.csv");
    const std::string golden = fixture::contentsOf(goldenExport / "library.csv");
    const std::size_t header = golden.find("\r\n") + 2;
    ASSERT_EQ(csv.compare(0, header, golden, 0, header), 0) << csv;
    const std::vector<std::string> rows = csvRowsOf(csv);
    EXPECT_EQ(fixture::sorted(rows), csvRowsOf(golden));
    // In the order of the copying walk: the order of the copied lines.
    std::vector<std::string> names;
    for (const std::string& row : rows) names.push_back(row.substr(0, row.find(',')));
    std::vector<std::string> copied;
    for (const std::string& line : copiedLines(child)) copied.push_back(line.substr(line.rfind('\t') + 1));
    EXPECT_EQ(names, copied);
}

TEST_F(everyKindTest, withoutADatabaseTracksKeepTheirOwnNames) {
    fs::remove_all(device() / "iPod_Control" / "iTunes");
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 1);
    expectCopies(copiesWithoutDatabase(), child);
    EXPECT_EQ(child.err, notATrackLine + "\n" +
                             fixture::summaryLine(copiesWithoutDatabase().size(), 0, 1) + "\n");
    EXPECT_FALSE(fs::exists(output() / "Playlists"));
    EXPECT_FALSE(fs::exists(output() / "library.csv"));
}

// Every file below folder with its contents and time, to tell that nothing changed.
std::vector<std::string> snapshot(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string shown = entry.path().lexically_relative(folder).string();
        if (entry.is_regular_file())
            shown += " " + std::to_string(std::hash<std::string>{}(fixture::contentsOf(entry.path()))) + " " +
                     std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
        entries.push_back(shown);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A dry run over an output that holds some copies already: each line says
// what the run would do, the question is never asked, and nothing is
// written, no folder, no copy, no table.
TEST_F(everyKindTest, aDryRunSaysWhatItWouldDoAndWritesNothing) {
    ASSERT_EQ(run({"--yes"}).status, 1);
    fs::remove_all(output() / "Music" / "The Testers");
    fs::remove(output() / "library.csv");
    const std::vector<std::string> before = snapshot(output());

    const fixture::finishedChild child = run({"--dry-run", "--lang", "en"});
    EXPECT_EQ(snapshot(output()), before) << "nothing written";
    EXPECT_FALSE(fs::exists(output() / "library.csv"));
    EXPECT_EQ(child.status, 1) << "the text file and the missing track fail";
    std::size_t wouldCopy = 0, wouldSkip = 0;
    for (const std::string& line : fixture::linesOf(child.out)) {
        if (line.rfind("Would copy: ", 0) == 0) ++wouldCopy;
        if (line.rfind("Would skip: ", 0) == 0) ++wouldSkip;
        if (line.find("Would") == 0) {
            EXPECT_NE(line.find("\tMusic/"), std::string::npos) << "with its copy: " << line;
        }
    }
    EXPECT_EQ(wouldCopy, 4u) << "the tracks of The Testers: " << child.out;
    EXPECT_EQ(wouldSkip, 18u) << "nobody to ask: the copies there stay: " << child.out;
    EXPECT_EQ(fixture::linesOf(child.err).back(),
              "Dry run: 4 to copy, 0 to ask about, 18 to skip, 2 failed. Nothing was written.");
}

// A database that cannot be read, or one too large to be real (a sparse
// file here, which must never be read into memory), is passed over with a
// line of its own: the tracks keep their own names, and no table is
// written from it.
struct passedOverCase {
    const char* name;
    bool tooLarge;  // else broken
    const char* line;
};

class passedOverDatabase : public everyKindTest, public testing::WithParamInterface<passedOverCase> {};

TEST_P(passedOverDatabase, hasItsOneLineAndNoTables) {
    const fs::path database = device() / "iPod_Control" / "iTunes" / "iTunesDB";
    if (GetParam().tooLarge)
        fs::resize_file(database, maximumDatabaseBytes + 1);
    else
        std::ofstream(database, std::ios::trunc) << "mhbd, but broken";
    const fixture::finishedChild child = run({"--lang", "en"});
    EXPECT_EQ(child.status, 1);
    const std::vector<std::string> errors = fixture::linesOf(child.err);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), GetParam().line);
    EXPECT_EQ(errors.back(), std::to_string(copiesWithoutDatabase().size()) + " copied, 0 skipped, 1 failed");
    EXPECT_FALSE(fs::exists(output() / "library.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    databases, passedOverDatabase,
    testing::Values(passedOverCase{"Broken", false,
                                   "The iPod's database could not be read: names come from the tags alone, and no "
                                   "playlists, library.csv or iTunes Library.xml are written."},
                    passedOverCase{"TooLargeToBeReal", true,
                                   "The iPod's database is too large to be real and was passed over: names come from "
                                   "the tags alone, and no playlists, library.csv or iTunes Library.xml are written."}),
    fixture::caseName());

// A table that cannot be written has its line with the system's reason,
// and the run is no success.
TEST_F(everyKindTest, aTableThatCannotBeWrittenSaysSo) {
    fs::create_directories(output() / "library.csv" / "in the way");
    const fixture::finishedChild child = run({"--lang", "en"});
    EXPECT_EQ(child.status, 1);
    const std::vector<std::string> errors = fixture::linesOf(child.err);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Not written: library.csv\t\t\tIs a directory"), 1) << child.err;
    EXPECT_TRUE(fs::exists(output() / "Playlists" / "Top Rated.m3u8")) << "the playlists are written all the same";
}

// Ctrl-C at the question: the line beside the summary says what this run
// did not write, and that the tables of an earlier run stay as they were
// where there are any.
struct cancelledCase {
    const char* name;
    bool earlierTables;
    const char* tablesLine;
};

class cancelledRunTest : public everyKindTest, public testing::WithParamInterface<cancelledCase> {};

TEST_P(cancelledRunTest, saysItsTablesWereNotWritten) {
    ASSERT_EQ(run({"--yes"}).status, 1);
    // A copy that differs from its track, so that the question comes.
    std::ofstream(output() / fs::u8path(everyKindCopies[0].path), std::ios::trunc) << "changed since";
    std::string earlier;
    if (GetParam().earlierTables) {
        std::ofstream(output() / "library.csv", std::ios::app) << "an earlier run's\r\n";
        earlier = fixture::contentsOf(output() / "library.csv");
    } else {
        for (const char* table : {"library.csv", "iTunes Library.xml", "Playlists"}) fs::remove_all(output() / table);
    }
    fixture::terminalChild child(args({"--lang", "en"}), 80);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(child.waitForOutput(" [y/N] "));
    child.type("\x03");
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 130);
    const std::size_t at = done.out.find("Cancelled. Files not yet handled: ");
    ASSERT_NE(at, std::string::npos) << done.out;
    EXPECT_NE(done.out.find(std::string(" ") + GetParam().tablesLine + "\r\n", at), std::string::npos) << done.out;
    if (GetParam().earlierTables) EXPECT_EQ(fixture::contentsOf(output() / "library.csv"), earlier);
    else EXPECT_FALSE(fs::exists(output() / "library.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    cancels, cancelledRunTest,
    testing::Values(cancelledCase{"AfterAnEarlierRun", true,
                                  "This run's playlists, library.csv and iTunes Library.xml were not written (those of "
                                  "an earlier run are kept)."},
                    cancelledCase{"WithNoEarlierTables", false,
                                  "This run's playlists, library.csv and iTunes Library.xml were not written."}),
    fixture::caseName());

// The Windows program's run, line for line: MP4 of brand M4A or M4V only,
// the broken one failed, every other kind unsupported, no database read.
TEST_F(everyKindTest, m4aOnlyGivesTheWindowsProgramsLines) {
    const fixture::finishedChild child = run({"--m4a-only"});
    EXPECT_EQ(child.status, 1);
    // Apple Lossless in an M4A file is the Windows program's too.
    std::vector<fixture::expectedCopy> copies = fixture::windowsProgramCopies;
    copies.push_back({"Music/The Testers/Lossless Takes/01 Quiet Room.m4a", "F04/ALAC.m4a"});
    expectCopies(copies, child, fixture::lineStyle::windowsProgram);
    std::vector<std::string> errors = fixture::windowsProgramErrorLines;
    for (const char* name : {"V23A.mp3", "V24B.mp3", "V1CC.mp3", "NTAG.mp3", "BRKN.mp3", "WAVE.wav", "AIFT.aiff",
                             "LONG.m4b", "CLIP.mp4", "MOVI.mov", "DRMS.m4p", "BOOK.aa"})
        errors.push_back(std::string("対応していないファイル種別です。:") + name);
    errors.push_back(fixture::summaryLine(copies.size(), 0, errors.size()));
    EXPECT_EQ(fixture::sorted(fixture::linesOf(child.err)), fixture::sorted(errors));
    EXPECT_FALSE(fs::exists(output() / "Playlists"));
    EXPECT_FALSE(fs::exists(output() / "library.csv"));
}

}  // namespace
