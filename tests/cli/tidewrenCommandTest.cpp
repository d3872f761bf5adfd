// The built tidewren command over a sample iPod, run as a shell runs it:
// the lines on stdout and stderr, the exit status and the output tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "namedCase.h"
#include "childProcess.h"
#include "sampleIpod.h"
#include "tagBuilder.h"
#include "tempFolder.h"
#include "tidewrenVersion.h"

namespace fs = std::filesystem;

namespace {

using fixture::operator<<;  // table rows print as their names

// These follow a 19-character time stamp on the line, so each begins with the space that parts the
// two. fixture::isStampedLine is handed the line and this text.
const std::string started = " 処理を開始しました。";
const std::string ended = " 処理を終了しました。";
const std::string startedInEnglish = " Transfer started.";
const std::string endedInEnglish = " Transfer ended.";

// Each test gets a sample iPod and an output folder from the base class, changes them on disk as
// its case needs, then runs the command as a child process and looks at what it printed, its
// status and the files it left.
class sampleRunTest : public fixture::sampleIpodTest {
protected:
    // Paths in the command's per-file lines are relative to this folder, such as F01/NOTE.txt, so
    // a file put here by a test shows up there under the same folder and name.
    fs::path music() const { return device() / "iPod_Control" / "Music"; }

    // The child's output goes to pipes and there is no user to answer it. Without --yes or --no, a
    // differing copy in the way is therefore skipped, as the NobodyToAskMeansNo case expects.
    fixture::finishedChild run(std::vector<std::string> flags) const { return fixture::runPiped(args(flags)); }

    // The per-file lines of stdout, between the start line and the end line.
    static std::vector<std::string> fileLines(const fixture::finishedChild& child, bool inEnglish = false) {
        std::vector<std::string> lines = fixture::linesOf(child.out);
        EXPECT_GE(lines.size(), 2u);
        // EXPECT_GE records a failure but lets the function go on. With no lines, front() would be
        // undefined, and with one line the range begin() + 1 to end() - 1 would run backwards.
        if (lines.size() < 2) return {};
        EXPECT_TRUE(fixture::isStampedLine(lines.front(), inEnglish ? startedInEnglish : started)) << lines.front();
        EXPECT_TRUE(fixture::isStampedLine(lines.back(), inEnglish ? endedInEnglish : ended)) << lines.back();
        // Folders are listed in no fixed order, so the lines are sorted before they are compared
        // with an expected list.
        return fixture::sorted(std::vector<std::string>(lines.begin() + 1, lines.end() - 1));
    }

    // The error lines of stderr, sorted, before its closing summary.
    static std::vector<std::string> errorLines(const fixture::finishedChild& child, const std::string& summary) {
        std::vector<std::string> lines = fixture::linesOf(child.err);
        EXPECT_FALSE(lines.empty());
        // The check above does not stop the function, and back() on an empty vector is undefined.
        if (lines.empty()) return {};
        EXPECT_EQ(lines.back(), summary);
        // The summary has just been checked, so it is taken off before sorting; otherwise it would
        // land somewhere among the error lines.
        lines.pop_back();
        return fixture::sorted(lines);
    }
};

// The sample gives nine copies and one failure, NOTE.txt. Later tests count from these figures:
// the arguments of summaryLine are copied, skipped and failed, so a plain first run is (9, 0, 1)
// with status 1.
TEST_F(sampleRunTest, copiesEveryTrackUnderTheNameItsTagsGive) {
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 1) << "the text file of the sample fails";
    EXPECT_EQ(fileLines(child), fixture::sampleFileLines("正常終了:"));
    EXPECT_EQ(errorLines(child, fixture::summaryLine(9, 0, 1)), fixture::sampleErrorLines);
    EXPECT_EQ(fixture::filesBelow(output()), fixture::sampleCopyPaths());
    // Matching lines and paths would still pass with truncated or swapped files, so the bytes of
    // each copy are compared with those of its source. The table holds the copy paths as UTF-8,
    // hence u8path.
    for (const fixture::expectedCopy& copy : fixture::sampleCopies) {
        EXPECT_EQ(fixture::contentsOf(output() / fs::u8path(copy.path)), fixture::contentsOf(music() / copy.source))
            << copy.path;
    }
}

TEST_F(sampleRunTest, onlyTracksEndWithStatusZero) {
    // With the one failing file gone, the failed count drops from 1 to 0 and the status with it.
    fs::remove(music() / "F01" / "NOTE.txt");
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 0);
    // The whole of stderr is compared, so a warning beside the summary would fail the test too.
    EXPECT_EQ(child.err, fixture::summaryLine(9, 0, 0) + "\n");
    EXPECT_EQ(fileLines(child), fixture::sampleFileLines("正常終了:"));
}

TEST_F(sampleRunTest, anEmptyMusicFolderGivesTheStartAndEndLinesOnly) {
    fs::remove_all(music());
    // The folder must be there again, only empty: a device without iPod_Control/Music is refused
    // with status 2 before the run starts.
    fs::create_directories(music());
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.err, fixture::summaryLine(0, 0, 0) + "\n");
    EXPECT_TRUE(fileLines(child).empty());
    EXPECT_TRUE(fixture::filesBelow(output()).empty());
}

// Names on the iPod are bytes anyone could have written: none may drive the
// user's terminal, on stdout or on stderr.
TEST_F(sampleRunTest, namesShowControlCharactersAndBrokenBytesAsQuestionMarks) {
    // The name holds an escape sequence that clears a screen and one that sets a window title,
    // closed by the BEL byte \x07. Each control byte is expected as one question mark, while the
    // printable rest, such as [2J, stays.
    std::ofstream(music() / "F01" / "\x1b[2J\x1b]0;owned\x07.txt") << "x";
    // The literal is split because a hex escape takes in all hex digits after it, so \x9B31 would
    // be read as one number. \xFF can't occur in UTF-8, and \xC2\x9B is the control character
    // U+009B, so the two together show as two question marks.
    std::ofstream(music() / "F01" / "\xFF\xC2\x9B" "31m.txt") << "x";
    // This one is a real track, so its name also reaches stdout and the name of the copy. The copy
    // keeps what follows the first dot of the source name, where the escape byte becomes an
    // underscore on disk, while the source path on the line shows a question mark.
    fs::copy_file(music() / "F00" / "BQXZ.m4a", music() / "F02" / "ESC.\x1b[31m.m4a");

    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 1);
    // U+009B is searched for as its two bytes, because \x9B alone can be part of an ordinary
    // Japanese character in UTF-8.
    for (const std::string* stream : {&child.out, &child.err}) {
        for (const char* control : {"\x1b", "\x07", "\xC2\x9B", "\xFF"})
            EXPECT_EQ(stream->find(control), std::string::npos) << *stream;
    }
    const std::vector<std::string> errors = fixture::linesOf(child.err);
    for (const char* line : {"対応していないファイル種別です。:?[2J?]0;owned?.txt\tF01/?[2J?]0;owned?.txt\t\t",
                             "対応していないファイル種別です。:??31m.txt\tF01/??31m.txt\t\t"}) {
        // rfind with position 0 can match at the start of the line alone, which makes it a prefix
        // test. The reason after the last tab is left open, and the count of 1 catches a file
        // reported twice.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& error) { return error.rfind(line, 0) == 0; }),
                  1)
            << line;
    }
    // The newline in front ties the match to the start of a line.
    EXPECT_NE(child.out.find("\n正常終了:1-07 Morning Walk._[31m.m4a\tF02/ESC.?[31m.m4a\t"), std::string::npos)
        << child.out;
    EXPECT_TRUE(fs::exists(output() / "Music/The Testers/Field Recordings/1-07 Morning Walk._[31m.m4a"));
}

TEST_F(sampleRunTest, aDryRunMakesNoOutputFolder) {
    // The parent of this folder exists, so a real run would make it, as
    // aMissingOutputIsMadeWhenItsParentExists shows. The dry run may only say so.
    const fs::path missing = output() / "new";
    // The command line is written out because args() would give the fixture's own output folder.
    const fixture::finishedChild child =
        fixture::runPiped({fixture::tidewren, "--dry-run", "--lang", "en", device().string(), missing.string()});
    EXPECT_EQ(fixture::linesOf(child.out).front(), "Would make the output folder: " + missing.string());
    EXPECT_FALSE(fs::exists(missing));
    // The failure is counted as in a real run, since the text file is examined either way: 9 to
    // copy and 1 failed.
    EXPECT_EQ(fixture::linesOf(child.err).back(), "Dry run: 9 to copy, 0 to ask about, 0 to skip, 1 failed. Nothing was written.");
}

// Run as a user runs it: root would list a folder without permissions all
// the same, so it gives up that right for the run.
std::vector<std::string> withoutOverridingPermissions(std::vector<std::string> args) {
    // setpriv is put in front and starts the command itself. A program started by root gets no
    // capability outside the bounding set, so the child loses the two that override file
    // permissions. The test process keeps its own rights.
    if (::geteuid() == 0) args.insert(args.begin(), {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"});
    return args;
}

// Takes all permissions from a folder, or from a single file, for as long as the object lives. The
// destructor gives them back even when an ASSERT leaves the test early, so that the temporary
// folder can still be cleared away.
class unlistable {
public:
    // The body has to use the member path, since the parameter folder has been moved from by then.
    explicit unlistable(fs::path folder) : path(std::move(folder)) { fs::permissions(path, fs::perms::none); }
    ~unlistable() { fs::permissions(path, fs::perms::owner_all); }
    // A copy's destructor would unlock the path while the first object still counts on it being
    // locked.
    unlistable(const unlistable&) = delete;
    unlistable& operator=(const unlistable&) = delete;

private:
    fs::path path;
};

TEST_F(sampleRunTest, aFolderThatCannotBeListedIsReportedAndFails) {
    // Without setpriv, root would read the locked folder all the same and the expected error would
    // not appear, so the test is skipped rather than failed.
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as a user";
    // This leaves eight tracks, of which the three in F01 are about to be locked away: five are
    // still to be copied.
    fs::remove(music() / "F02" / "QWPD.m4a");
    const unlistable locked(music() / "F01");
    const fixture::finishedChild child = fixture::runPiped(withoutOverridingPermissions(args({})));
    EXPECT_EQ(child.status, 1);
    // NOTE.txt lies in F01 too, so it gets no line of its own here. The single failure counted is
    // the folder.
    EXPECT_EQ(child.err, "フォルダを読み込めませんでした。:F01\tF01\n" + fixture::summaryLine(5, 0, 1) + "\n");
    EXPECT_EQ(fileLines(child).size(), 5u) << "the tracks of F00 and F02";
}

// A track that cannot be read at all: the whole library says its copy
// failed and why; the Windows program's reading has always called it
// unsupported.
TEST_F(sampleRunTest, aTrackThatCannotBeReadAtAllIsACopyThatFailed) {
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as a user";
    // With the text file gone, the locked track is the one failure: 8 copied and 1 failed.
    fs::remove(music() / "F01" / "NOTE.txt");
    // The guard works on a file as well: the name can still be listed in F00, but the file can't
    // be opened. It stays locked for both runs below.
    const unlistable locked(music() / "F00" / "BQXZ.m4a");
    const fixture::finishedChild whole = fixture::runPiped(withoutOverridingPermissions(args({})));
    EXPECT_EQ(whole.status, 1);
    const std::vector<std::string> lines = fixture::linesOf(whole.err);
    // An ASSERT, because lines[0] and lines[1] are read below.
    ASSERT_EQ(lines.size(), 2u) << whole.err;
    const std::string failed = "ファイルのコピーに失敗しました。:BQXZ.m4a\tF00/BQXZ.m4a\t\t";
    EXPECT_EQ(lines[0].compare(0, failed.size(), failed), 0) << lines[0];
    // The part after the last tab holds the system's own message, whose wording may differ from
    // machine to machine, so it is only required to be there.
    EXPECT_GT(lines[0].size(), failed.size()) << "with its reason";
    EXPECT_EQ(lines[1], fixture::summaryLine(8, 0, 1));

    // The first run's copies must go, or --m4a-only would find them in its way and count them as
    // skipped. From an empty output it copies 7: nine tracks less the locked one and QWPD.m4a,
    // which this reading can't handle.
    fs::remove_all(output() / "Music");
    const fixture::finishedChild windows = fixture::runPiped(withoutOverridingPermissions(args({"--m4a-only"})));
    EXPECT_EQ(windows.status, 1);
    // The two error lines may come in either order, so both sides are sorted, summary included.
    // These lines carry no tabs, paths or reasons.
    EXPECT_EQ(fixture::sorted(fixture::linesOf(windows.err)),
              fixture::sorted({"処理が失敗しました。:QWPD.m4a", "対応していないファイル種別です。:BQXZ.m4a",
                               fixture::summaryLine(7, 0, 2)}));
}

// The Windows program leaves an empty error line then; the command says which folder.
TEST_F(sampleRunTest, aMusicFolderThatCannotBeListedIsNamed) {
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as a user";
    const unlistable locked(music());
    const fixture::finishedChild child = fixture::runPiped(withoutOverridingPermissions(args({})));
    EXPECT_EQ(child.status, 1);
    // The full path is given, as there is no folder above it within the library to name it by. The
    // status is 1 and not 2, because the folder exists and the run had already begun.
    EXPECT_EQ(child.err, "フォルダを読み込めませんでした。:" + music().string() + "\n" + fixture::summaryLine(0, 0, 1) + "\n");
    // No end line follows the start line when the library can't be listed, so fileLines, which
    // expects both, is not used.
    ASSERT_EQ(fixture::linesOf(child.out).size(), 1u) << child.out;
    EXPECT_TRUE(fixture::isStampedLine(fixture::linesOf(child.out)[0], started));
}

// One way to answer for the copies an earlier run has left, and what should become of them.
struct secondRunCase {
    std::string name;
    std::vector<std::string> flags;
    std::string prefix;  // of every per-file line of the second run
    // Also chooses the expected summary: 9 copied and 0 skipped when true, 0 copied and 9 skipped
    // when false.
    bool replaced;
};

class secondRunTest : public sampleRunTest, public testing::WithParamInterface<secondRunCase> {};

TEST_P(secondRunTest, meetsTheCopiesOfTheFirst) {
    // The first run must have made its copies or the rest proves nothing. Its status is 1 because
    // of the text file.
    ASSERT_EQ(run({"--yes"}).status, 1);
    const fs::path changed = output() / fs::u8path(fixture::sampleCopies[0].path);
    // Unchanged copies would be recognised as whole and kept without a question, even with --yes.
    // Changing them all makes the answer decide for each.
    fixture::changeEveryCopy(output(), "changed since");

    const fixture::finishedChild child = run(GetParam().flags);
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(fileLines(child), fixture::sampleFileLines(GetParam().prefix));
    const bool replaced = GetParam().replaced;
    EXPECT_EQ(errorLines(child, fixture::summaryLine(replaced ? 9 : 0, replaced ? 0 : 9, 1)), fixture::sampleErrorLines);
    // Two truths are compared: the changed text must still be there exactly when the copies were
    // not to be replaced.
    EXPECT_EQ(fixture::contentsOf(changed) == "changed since", !GetParam().replaced);
    EXPECT_EQ(fixture::filesBelow(output()), fixture::sampleCopyPaths()) << "no partial copies left";
}

// The last case gives no flag and expects the same result as --no.
INSTANTIATE_TEST_SUITE_P(cli, secondRunTest,
                         testing::Values(secondRunCase{"Yes", {"--yes"}, "正常終了:", true},
                                         secondRunCase{"No", {"--no"}, "スキップ:", false},
                                         secondRunCase{"NobodyToAskMeansNo", {}, "スキップ:", false}),
                         fixture::caseName());

// A copy that is its track's, byte for byte with its time, is kept without
// a question; one that differs is asked about, in either reading, and
// --m4a-only asks about every copy in the way, as the Windows program does.
TEST_F(sampleRunTest, aSecondRunKeepsTheWholeCopiesWithoutAsking) {
    ASSERT_EQ(run({"--yes"}).status, 1);
    const fs::path changed = output() / fs::u8path(fixture::sampleCopies[0].path);
    // One copy of the nine now differs from its track, so the next run replaces 1 and keeps 8.
    std::ofstream(changed, std::ios::trunc) << "changed since";

    fixture::finishedChild child = run({"--yes"});
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(fixture::linesOf(child.err).back(), fixture::summaryLine(1, 8, 1));
    EXPECT_EQ(fixture::contentsOf(changed), fixture::contentsOf(music() / fixture::sampleCopies[0].source));

    // All nine copies are whole now, yet this reading doesn't keep them by itself: eight are asked
    // about and --no skips them. QWPD.m4a and the text file make the 2 failures.
    child = run({"--m4a-only", "--no"});
    EXPECT_EQ(fixture::linesOf(child.err).back(), fixture::summaryLine(0, 8, 2)) << "QWPD.m4a is broken for it";
    // The copy of QWPD.m4a from the earlier run has to survive its failure in this one.
    EXPECT_EQ(fixture::filesBelow(output()), fixture::sampleCopyPaths());
}

// Four tracks of one album whose UTF-16 titles differ only where no file
// name can tell them apart (a lone surrogate each; two raw bytes' escapes
// beside the character they spell): four copies, none lost to another.
TEST_F(sampleRunTest, namesTheDiskCannotTellApartGiveACopyEach) {
    // Each lone surrogate becomes an underscore in a file name. The first two titles both give
    // "Song _", so one gets " (2)". \xDCC3\xDCA9 stand for the bytes C3 A9, which are é in UTF-8,
    // but must give "Caf__" and not "Café".
    const std::u16string titles[] = {u"Song \xD83D", u"Song \xD83E", u"Caf\xDCC3\xDCA9", u"Caf\u00E9"};
    for (int i = 0; i < 4; ++i) {
        // There is no album frame and no track number, so the copies go to the folder Unknown
        // Album and their names start with the title.
        const fixture::bytes tags = fixture::id3Frame(3, "TIT2", fixture::utf16(titles[i], "le")) +
                                    fixture::id3Frame(3, "TPE1", fixture::latin1("Surrogates"));
        fixture::writeFile((music() / "F02" / ("SUR" + std::to_string(i) + ".mp3")).string(),
                           fixture::id3Tag(3, tags) + fixture::mpegFrames(3 + i));
    }
    const fixture::finishedChild child = run({});
    EXPECT_EQ(child.status, 1) << "the text file of the sample";
    const std::vector<std::string> copies = fixture::filesBelow(output() / "Music/Surrogates/Unknown Album");
    // The list is in byte order: "Song _ (2).mp3" comes first because a space sorts before a dot.
    EXPECT_EQ(copies, (std::vector<std::string>{"Caf__.mp3", "Caf\xC3\xA9.mp3", "Song _ (2).mp3", "Song _.mp3"}));
}

TEST_F(sampleRunTest, aRelativeOutputIsTakenFromTheWorkingFolder) {
    // The second argument of runPiped is the child's working folder. The copies must turn up in
    // output(), which is the folder "out" below it.
    const fixture::finishedChild child =
        fixture::runPiped({fixture::tidewren, "--yes", device().string(), "out"}, folder.path().string());
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(fixture::filesBelow(output()), fixture::sampleCopyPaths());
}

// Too little space: the total of the sizes is made larger than the disk by
// a sparse file, which costs no space; nothing is copied.
TEST_F(sampleRunTest, tooLittleSpaceStopsBeforeCopyingAndTellsBothFigures) {
    const fs::path huge = music() / "F02" / "HUGE.m4a";
    const std::uintmax_t available = fs::space(output()).available;
    bool made = false;
    // File systems differ in the largest file they allow, so 1 PiB, 64 TiB, 8 TiB and 1 TiB are
    // tried in turn. Once a size fits into the free space the smaller ones would too, and the loop
    // ends.
    for (const std::uintmax_t size : {1ull << 50, 1ull << 46, 1ull << 43, 1ull << 40}) {
        if (size <= available) break;
        std::ofstream(huge).close();
        std::error_code error;
        // The form with an error code doesn't throw, so a refused size leads on to the next one.
        fs::resize_file(huge, size, error);
        if (!error) {
            made = true;
            break;
        }
    }
    if (!made) GTEST_SKIP() << "no sparse file larger than the free space can be made here";
    // The command adds up the regular files below the music folder whether they are tracks or not,
    // so NOTE.txt is part of the total it prints.
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(music())) {
        if (entry.is_regular_file()) total += entry.file_size();
    }

    const fixture::finishedChild child = run({"--yes"});
    EXPECT_EQ(child.status, 4);
    const std::vector<std::string> out = fixture::linesOf(child.out);
    // The start line is out before the space is checked, and no end line follows.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(fixture::isStampedLine(out[0], started));
    const std::string expected = "ディスク容量が足りません。\n"
                                 "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
                                 "総ファイルサイズ：" + fixture::countText(total) + "バイト\n空きディスク容量：";
    const std::string unit = "バイト\n";
    // The sizes are unsigned, so the subtraction for freeSpace below would wrap around on a
    // shorter text.
    ASSERT_GT(child.err.size(), expected.size() + unit.size()) << child.err;
    EXPECT_EQ(child.err.substr(0, expected.size()), expected);
    EXPECT_EQ(child.err.substr(child.err.size() - unit.size()), unit);
    // What lies between the fixed text and the closing unit is the free space. It can change
    // between the test's own look and the command's, so it is checked to be a number once its
    // commas are gone, not compared with a figure.
    std::string freeSpace = child.err.substr(expected.size(), child.err.size() - expected.size() - unit.size());
    freeSpace.erase(std::remove(freeSpace.begin(), freeSpace.end(), ','), freeSpace.end());
    EXPECT_TRUE(fixture::isNumber(freeSpace)) << child.err;
    EXPECT_FALSE(fs::exists(output() / "Music"));
}

// A run that goes on with a rescue keeps or replaces the copies of an
// earlier one in place: their bytes are room for it. Here the iPod holds a
// (sparse) file larger than the free space, and OUTPUT/Music a copy as
// large from an earlier run: the run goes ahead.
TEST_F(sampleRunTest, anEarlierRunsCopiesAreRoomForTheNext) {
    const std::uintmax_t available = fs::space(output()).available;
    const std::uintmax_t size = 1ull << 43;
    if (size <= available) GTEST_SKIP() << "more than 8 TB free here";
    const fs::path earlier = output() / "Music" / "Earlier" / "Run" / "Big.m4a";
    fs::create_directories(earlier.parent_path());
    // Both files are 8 TiB by their length but take up hardly any disk. If the old copy were not
    // counted as room, the run would stop as in the test before.
    for (const fs::path& file : {music() / "F02" / "HUGE.m4a", earlier}) {
        std::ofstream(file).close();
        std::error_code error;
        fs::resize_file(file, size, error);
        if (error) GTEST_SKIP() << "no sparse file of 8 TB can be made here";
    }

    const fixture::finishedChild child = run({"--yes"});
    // HUGE.m4a is nothing but zeros, so it is turned down as no track and its 8 TiB are not
    // copied.
    EXPECT_EQ(child.status, 1) << "HUGE.m4a is no track: " << child.err;
    EXPECT_EQ(child.err.find("ディスク容量が足りません。"), std::string::npos) << child.err;
    EXPECT_TRUE(fs::exists(output() / "Music" / "The Testers" / "Field Recordings" / "1-07 Morning Walk.m4a"));
}

// Statuses and texts of the checks before a run; "@" stands for a folder
// that holds ipod/ (a sample iPod), bare/ (no iPod_Control) and out/, in
// the arguments and in the messages that name them.
struct checkCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string err;  // exactly
    // Only the start is compared, because --list depends on the machine and --help goes on for
    // more lines. An empty text matches whatever is printed.
    std::string outStart;
};

// Follows messages about a wrongly written command line. Messages about the folders given, an
// empty OUTPUT among them, stand without it.
const std::string usage = "使い方: tidewren [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"
                          "        tidewren --list | --version | --help\n"
                          "詳しくは tidewren --help\n";

// Refusals end with status 2, while --help, --list and --version end with 0 and leave stderr
// empty.
const std::vector<checkCase> checkCases = {
    {"NoArguments", {}, 2, "出力先フォルダが指定されていません。\n" + usage, ""},
    {"EmptyOutput", {"@/ipod", ""}, 2, "出力先フォルダが指定されていません。\n", ""},
    {"OutputAndItsParentMissing", {"@/ipod", "@/missing/deeper"}, 2,
     "出力先フォルダもその親フォルダもありません: @/missing/deeper\n", ""},
    {"OutputIsAFile", {"@/ipod", "@/ipod/iPod_Control/Music/F01/NOTE.txt"}, 2,
     "出力先はフォルダではなくファイルです: @/ipod/iPod_Control/Music/F01/NOTE.txt\n", ""},
    {"DeviceWithoutIpodControl", {"@/bare", "@/out"}, 2, "DEVICE に iPod_Control/Music フォルダがありません: @/bare\n", ""},
    {"MissingDevice", {"@/missing", "@/out"}, 2, "DEVICE がありません: @/missing\n", ""},
    {"OutputInsideTheMusicFolder", {"@/ipod", "@/ipod/iPod_Control/Music/F00"}, 2,
     "出力先にiPodの音楽フォルダは指定できません。\n", ""},
    {"OutputToBeMadeInsideTheMusicFolder", {"@/ipod", "@/ipod/iPod_Control/Music/new"}, 2,
     "出力先にiPodの音楽フォルダは指定できません。\n", ""},
    {"YesAndNo", {"--yes", "--no", "@/ipod", "@/out"}, 2, "--yes と --no は同時に指定できません。\n" + usage, ""},
    {"UnknownOption", {"--force", "@/ipod", "@/out"}, 2, "不明なオプションです: --force\n" + usage, ""},
    {"UnknownOptionWithAnEscape", {"--\x1b[2J\xff", "@/ipod", "@/out"}, 2, "不明なオプションです: --?[2J?\n" + usage, ""},
    {"TooManyArguments", {"@/ipod", "@/out", "@/out"}, 2, "引数が多すぎます。\n" + usage, ""},
    {"DryRunWithList", {"--list", "--dry-run"}, 2, "--list は他の引数と一緒に指定できません。\n" + usage, ""},
    {"Help", {"--help"}, 0, "", "使い方: tidewren [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"},
    {"HelpInEnglish", {"--lang", "en", "--help"}, 0, "",
     "Usage: tidewren [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"},
    {"ListOfThisMachine", {"--list"}, 0, "", "  マウント先"},
    // The number of the Windows program's version resources.
    {"Version", {"--version"}, 0, "", "tidewren " TIDEWREN_VERSION_TEXT "\n"},
    {"DeviceCheckInEnglish", {"--lang", "en", "@/bare", "@/out"}, 2, "DEVICE holds no iPod_Control/Music folder: @/bare\n", ""},
    {"OutputCheckInEnglish", {"--lang", "en", "@/ipod", "@/missing/deeper"}, 2,
     "Neither the output folder nor its parent exists: @/missing/deeper\n", ""},
};

class checkTest : public testing::TestWithParam<checkCase> {};

std::string placed(const std::string& text, const std::string& folder) {
    std::string out = text;
    // The search goes on behind the folder just put in, so an "@" in the folder's own path is not
    // replaced again. With "/tmp/a", "@/ipod" becomes "/tmp/a/ipod" and the next search starts at
    // index 6.
    for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + folder.size()))
        out.replace(at, 1, folder);
    return out;
}

TEST_P(checkTest, endsWith) {
    const checkCase& c = GetParam();
    // A new folder for each case, so nothing made by one can be seen by the next.
    fixture::tempFolder folder;
    fixture::makeSampleIpod(folder / "ipod");
    fs::create_directories(folder / "bare");
    fs::create_directories(folder / "out");
    std::vector<std::string> args = {fixture::tidewren};
    for (const std::string& arg : c.args) args.push_back(placed(arg, folder.path().string()));

    const fixture::finishedChild child = fixture::runPiped(args);
    EXPECT_EQ(child.status, c.status);
    // The messages name folders by their full path, so the expected text gets the same replacement
    // as the arguments.
    EXPECT_EQ(child.err, placed(c.err, folder.path().string()));
    EXPECT_EQ(child.out.compare(0, c.outStart.size(), c.outStart), 0) << child.out;
    EXPECT_TRUE(fixture::filesBelow(folder / "out").empty());
    EXPECT_FALSE(fs::exists(folder / "ipod/iPod_Control/Music/new")) << "nothing made in the iPod";
}

INSTANTIATE_TEST_SUITE_P(cli, checkTest, testing::ValuesIn(checkCases),
                         fixture::caseName());

// As cp and rsync make the last part of their target.
TEST_F(sampleRunTest, aMissingOutputIsMadeWhenItsParentExists) {
    // One missing level is made. Two, as in @/missing/deeper in the table above, are refused.
    const fs::path made = output() / "new";
    const fixture::finishedChild child = fixture::runPiped({fixture::tidewren, device().string(), made.string()});
    EXPECT_EQ(child.status, 1) << child.err;
    EXPECT_EQ(fixture::filesBelow(made), fixture::sampleCopyPaths());
}

// One message naming the folder, and no line per track.
TEST_F(sampleRunTest, anOutputThatCannotBeWrittenToIsRefusedBeforeTheRun) {
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as a user";
    // The folder can still be entered and listed, so it is the lack of write permission that the
    // command has to notice.
    fs::permissions(output(), fs::perms::owner_read | fs::perms::owner_exec);
    const fixture::finishedChild child = fixture::runPiped(withoutOverridingPermissions(args({"--lang", "en"})));
    // Given back before the checks, so that a failing one can't leave behind a folder that is hard
    // to remove.
    fs::permissions(output(), fs::perms::owner_all);
    EXPECT_EQ(child.status, 2);
    EXPECT_EQ(child.err, "The output folder cannot be written to: " + output().string() + ": Permission denied\n");
    // Not even the start line is printed, so the refusal comes before the run begins.
    EXPECT_EQ(child.out, "");
    EXPECT_TRUE(fixture::filesBelow(output()).empty());
}

TEST_F(sampleRunTest, inEnglishTheLinesAreEnglish) {
    const fixture::finishedChild child = run({"--lang", "en"});
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(fileLines(child, true), fixture::sampleFileLines("Copied: "));
    // The empty field between the two tabs is the path of the copy, which a file that is no track
    // doesn't have.
    EXPECT_EQ(errorLines(child, "9 copied, 0 skipped, 1 failed"),
              std::vector<std::string>{"Not a track: NOTE.txt\tF01/NOTE.txt\t\tits content is no track"});
}

// The language from the environment, in the C library's order, and --lang
// over it; each run is told an unknown option.
struct languageCase {
    std::string name;
    // Entries of the form NAME=value, handed to env as they are.
    std::vector<std::string> environment;
    std::vector<std::string> flags;
    bool japanese;
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides. LC_ALL=C therefore
// gives English although LANG is Japanese, while an empty LC_ALL lets LANG through.
const std::vector<languageCase> languageCases = {
    {"NothingSetIsEnglish", {}, {}, false},
    {"Lang", {"LANG=ja_JP.UTF-8"}, {}, true},
    {"LangOfAnotherEncoding", {"LANG=ja_JP.eucJP"}, {}, true},
    {"LangEnglish", {"LANG=en_GB.UTF-8"}, {}, false},
    {"MessagesBeforeLang", {"LC_MESSAGES=en_US.UTF-8", "LANG=ja_JP.UTF-8"}, {}, false},
    {"AllBeforeMessages", {"LC_ALL=ja_JP.UTF-8", "LC_MESSAGES=C"}, {}, true},
    {"AllCBeforeLang", {"LC_ALL=C", "LANG=ja_JP.UTF-8"}, {}, false},
    {"EmptyAllIsNotSet", {"LC_ALL=", "LANG=ja_JP.UTF-8"}, {}, true},
    {"FlagOverTheLocale", {"LANG=ja_JP.UTF-8"}, {"--lang", "en"}, false},
    {"FlagJapanese", {"LC_ALL=C"}, {"--lang=ja"}, true},
};

class languageTest : public testing::TestWithParam<languageCase> {};

TEST_P(languageTest, ofTheCommandsOwnTexts) {
    // env -i starts the command with an empty environment, so the locale of the machine running
    // the tests can't change the result.
    std::vector<std::string> args = {"/usr/bin/env", "-i"};
    args.insert(args.end(), GetParam().environment.begin(), GetParam().environment.end());
    args.push_back(fixture::tidewren);
    args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
    // An unknown option ends the command at once with a message in the chosen language, so no iPod
    // or output folder is needed.
    args.push_back("--bogus");
    const fixture::finishedChild child = fixture::runPiped(args);
    EXPECT_EQ(child.status, 2);
    const std::string expected = GetParam().japanese ? "不明なオプションです: --bogus\n使い方: tidewren "
                                                     : "Unknown option: --bogus\nUsage: tidewren ";
    EXPECT_EQ(child.err.compare(0, expected.size(), expected), 0) << child.err;
}

INSTANTIATE_TEST_SUITE_P(cli, languageTest, testing::ValuesIn(languageCases),
                         fixture::caseName());

}  // namespace
