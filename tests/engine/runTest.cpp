// The transfer as a whole: the counting walk and its limits, the checks
// before copying, cancelling, and a run on the worker thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "namedCase.h"
#include "folderLock.h"
#include "transferRig.h"

namespace {

using fixture::operator<<;  // table rows print as their names

using namespace engineTesting;
namespace fs = std::filesystem;

// The leading space belongs to each message: it follows the time stamp directly, and isStamped
// compares it along with the rest.
const std::string started = " 処理を開始しました。";
const std::string ended = " 処理を終了しました。";
const std::string stopped = " 処理を中断しました。";

// "YYYY/MM/DD hh:mm:ss" and the message right after it.
::testing::AssertionResult isStamped(const std::string& line, const std::string& message) {
    // A 'd' stands for a digit; the other characters must match themselves. The shape is 19
    // characters long, so an empty message accepts a line that is a stamp and nothing more.
    const std::string shape = "dddd/dd/dd dd:dd:dd";
    // The size is compared first because && stops there on a mismatch: compare throws when its
    // start lies past the end of the line, and the loop below indexes the line without a check of
    // its own.
    bool fits = line.size() == shape.size() + message.size() && line.compare(shape.size(), message.size(), message) == 0;
    for (std::size_t i = 0; fits && i < shape.size(); ++i)
        fits = shape[i] == 'd' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
    if (fits) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line: " << line;
}

const std::uint64_t maxSize = UINT64_MAX;

// One row for countFiles. The presets put the counters just below or at their limits, so a file of
// a few bytes reaches a limit that no real library on a test disk could.
struct countCase {
    const char* name;
    std::uint32_t presetCount;
    std::uint64_t presetSize;
    std::vector<std::pair<std::string, std::size_t>> files;  // relative path, size
    int result;
    // Both counters as they stand afterwards, also when the walk stops. A file too many changes
    // neither. A file too large is already counted when its size is refused: from a preset of 0
    // files and maxSize - 5 bytes, a file of 5 bytes leaves a count of 1 and the size still at
    // maxSize - 5.
    std::uint32_t count;
    std::uint64_t size;
};

const countCase countCases[] = {
    {"CountsAndSizesEveryFile", 0, 0, {{"F00/A.m4a", 5}, {"F00/B.txt", 7}, {"F01/C", 0}}, COUNT_OK, 3, 12},
    {"LastCountableFile", 0xFFFFFFFEu, 0, {{"F00/A", 1}}, COUNT_OK, 0xFFFFFFFFu, 1},
    {"OneFileTooMany", 0xFFFFFFFFu, 0, {{"F00/A", 1}}, COUNT_TOO_MANY_FILES, 0xFFFFFFFFu, 0},
    // The largest total accepted is 2^64 - 2; reaching 2^64 - 1 stops.
    {"LargestTotalAccepted", 0, maxSize - 6, {{"F00/A", 5}}, COUNT_OK, 1, maxSize - 1},
    {"TotalReachingTheLimit", 0, maxSize - 5, {{"F00/A", 5}}, COUNT_TOO_LARGE, 1, maxSize - 5},
    {"EmptyFileAtTheLargestTotal", 0, maxSize - 1, {{"F00/A", 0}}, COUNT_OK, 1, maxSize - 1},
    // Either file alone reaches the limit: only the first one met is counted.
    {"SizeLimitInASubfolderStopsTheWalk", 0, maxSize - 5, {{"F00/F01/A", 5}, {"F02/B", 5}}, COUNT_TOO_LARGE, 1,
     maxSize - 5},
    {"FileLimitInASubfolderStopsTheWalk", 0xFFFFFFFFu, 0, {{"F00/F01/A", 1}, {"F02/B", 1}}, COUNT_TOO_MANY_FILES,
     0xFFFFFFFFu, 0},
    {"FilesAtTheTopAndBelow", 0, 0, {{"A", 1}, {"F00/B", 2}, {"F00/F01/C", 4}}, COUNT_OK, 3, 7},
};

class EngineCountFiles : public testing::TestWithParam<countCase> {};

TEST_P(EngineCountFiles, CountsUpToTheLimits) {
    const countCase& c = GetParam();
    transferRig rig;
    for (const auto& [path, size] : c.files) rig.library.add(path, std::string(size, 'x'));
    // countFiles adds to these fields instead of starting from zero, so the presets must be in
    // place before the call: maxSize - 6 plus a file of 5 bytes gives maxSize - 1.
    rig.command.fileCount = c.presetCount;
    rig.command.totalSize = c.presetSize;
    EXPECT_EQ(rig.command.countFiles(rig.source), c.result);
    EXPECT_EQ(rig.command.fileCount, c.count);
    EXPECT_EQ(rig.command.totalSize, c.size);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineCountFiles, testing::ValuesIn(countCases),
                         fixture::caseName());

TEST(EngineCountFilesFolder, MissingFolderCannotBeCounted) {
    transferRig rig;
    EXPECT_EQ(rig.command.countFiles(rig.source + platform::pathSeparator + u"missing"), COUNT_NO_FOLDER);
}

// One row for endBeforeCopying: the result of the counting, what the run then returns, and the
// whole text of the single error line.
struct stopCase {
    const char* name;
    int countResult, runResult;
    std::string line;
};

// A missing folder is not a run result of its own: it gives RUN_ENDED and an empty line. The two
// limits each have their own result and text.
const stopCase stopCases[] = {
    {"NoFolder", COUNT_NO_FOLDER, RUN_ENDED, ""},
    {"TooManyFiles", COUNT_TOO_MANY_FILES, RUN_TOO_MANY_FILES, " 処理可能なファイル数を超えています。"},
    {"TooLarge", COUNT_TOO_LARGE, RUN_TOO_LARGE, " 総ファイルサイズが処理可能なファイルサイズを超えています。"},
};

class EngineStopBeforeCopying : public testing::TestWithParam<stopCase> {};

TEST_P(EngineStopBeforeCopying, WritesOneErrorLineWithoutStamp) {
    transferRig rig;
    // The counting result is passed in directly, so no library has to exceed a limit here.
    EXPECT_EQ(rig.command.endBeforeCopying(GetParam().countResult), GetParam().runResult);
    EXPECT_EQ(u8(rig.lists.errorLines), std::vector<std::string>{GetParam().line});
    EXPECT_TRUE(rig.lists.normalLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineStopBeforeCopying, testing::ValuesIn(stopCases),
                         fixture::caseName());

// The free-space question goes through this fake.
struct fakeSpace {
    // These are static because query has no object to read them from. They keep their values from
    // one test to the next, so a test that installs the fake must first set what it relies on.
    static inline bool answers = true;
    static inline std::uint64_t bytes = 0;
    static inline std::u16string askedFor;
    static bool query(const std::u16string& path, std::uint64_t& out) {
        askedFor = path;
        // On failure the caller's variable is left as it was, so the result must be judged by the
        // return value and not by the number.
        if (answers) out = bytes;
        return answers;
    }
};

struct spaceCase {
    const char* name;
    bool withTrack;
    bool answers;
    // Signed, so that a row can ask for one byte less than the total.
    std::int64_t spareBytes;  // free space minus the total size
    int result;
};

// A failed question counts as zero bytes free. That is too little for a track, but equal to a
// total of 0, so a run with nothing to copy still ends normally.
const spaceCase spaceCases[] = {
    {"MoreThanEnough", true, true, 1000, RUN_ENDED},
    {"ExactlyEnough", true, true, 0, RUN_ENDED},
    {"OneByteShort", true, true, -1, RUN_DISK_FULL},
    {"QuestionFails", true, false, 0, RUN_DISK_FULL},
    {"QuestionFailsNothingToCopy", false, false, 0, RUN_ENDED},
};

class EngineFreeSpace : public testing::TestWithParam<spaceCase> {};

TEST_P(EngineFreeSpace, EqualIsEnoughAndFailureCountsAsNone) {
    const spaceCase& c = GetParam();
    transferRig rig;
    if (c.withTrack) rig.library.add("F00/ABCD.m4a", trackBytes({"Song", "A", "B", 1}));
    const std::uint64_t total = c.withTrack ? fs::file_size(rig.library.music() / "F00/ABCD.m4a") : 0;
    fakeSpace::answers = c.answers;
    // The sum is unsigned and a negative spare wraps round to the right value: a total of 500 with
    // -1 gives 499.
    fakeSpace::bytes = total + c.spareBytes;
    rig.command.queryFreeSpace = fakeSpace::query;

    EXPECT_EQ(rig.command.run(), c.result);
    EXPECT_EQ(u8(fakeSpace::askedFor), u8(rig.destination));
    EXPECT_EQ(rig.command.totalSize, total);
    const std::string count = std::string("countReady ") + (c.withTrack ? "1" : "0");
    if (c.result == RUN_DISK_FULL) {
        EXPECT_EQ(u8(rig.lists.errorLines), std::vector<std::string>{"ディスク容量が足りません。"});
        // Only the start line is there; a run that stops for lack of space adds no stamped end
        // line, though the window is still told transferEnd.
        ASSERT_EQ(rig.lists.normalLines.size(), 1u) << "no end line";
        EXPECT_TRUE(fs::is_empty(rig.output.path())) << "nothing copied";
        EXPECT_EQ(rig.target.events, (std::vector<std::string>{count, "transferEnd"}));
    } else {
        EXPECT_TRUE(rig.lists.errorLines.empty());
        // The start line, one line for the track if there is one, and the end line. ASSERT ends
        // the test here on a wrong count, before back() could be called on an empty list.
        ASSERT_EQ(rig.lists.normalLines.size(), c.withTrack ? 3u : 2u);
        EXPECT_TRUE(isStamped(u8(rig.lists.normalLines.back()), ended));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFreeSpace, testing::ValuesIn(spaceCases),
                         fixture::caseName());

// Two folders, the second with two tracks, so that a walk that failed to stop after the first file
// would show up as further events. The title and number shape the copy's name: "One" with 1
// becomes "01 One.m4a".
void addThreeTracks(const transferRig& rig) {
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    rig.library.add("F01/BBBB.m4a", trackBytes({"Two", "A", "B", 2}));
    rig.library.add("F01/CCCC.m4a", trackBytes({"Three", "A", "B", 3}));
}

TEST(EngineCancel, BeforeCopyingHandlesNoFile) {
    transferRig rig;
    addThreeTracks(rig);
    // Set before run, which must not clear it on entry: the request has to outlast the counting
    // and be seen before the first copy.
    rig.command.cancelRequested = true;

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.command.fileCount, 3u) << "the counting walk ignores a cancel";
    EXPECT_EQ(rig.target.events, (std::vector<std::string>{"countReady 3", "transferEnd"}));
    ASSERT_EQ(rig.lists.normalLines.size(), 2u);
    // A cancelled run also returns RUN_ENDED; what tells it from a complete one is this last line.
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[1]), stopped));
    // The request is cleared by the time run returns, so it cannot cancel a later run of the same
    // command.
    EXPECT_FALSE(rig.command.cancelRequested);
    EXPECT_TRUE(fs::is_empty(rig.output.path()));
}

// The cancel arrives while the first file is reported: that file is
// finished, the walk unwinds through both folder levels without another.
TEST(EngineCancel, DuringCopyingFinishesTheCurrentFileOnly) {
    transferRig rig;
    addThreeTracks(rig);
    rig.target.onFileDone = [&] { rig.command.cancelRequested = true; };

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.target.events, (std::vector<std::string>{"countReady 3", "fileDone 0", "transferEnd"}));
    EXPECT_EQ(rig.command.processedCount, 1u);
    ASSERT_EQ(rig.lists.normalLines.size(), 3u);
    // rfind with position 0 looks only at the start of the line, so a result of 0 means that the
    // line begins with this text.
    EXPECT_EQ(u8(rig.lists.normalLines[1]).rfind("正常終了:", 0), 0u);
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[2]), stopped));
    EXPECT_FALSE(rig.command.cancelRequested);
}

TEST(EngineRun, EmptyLibraryEndsNormally) {
    transferRig rig;
    // Even a failing question must not turn an empty library into a full disk.
    fakeSpace::answers = false;
    rig.command.queryFreeSpace = fakeSpace::query;
    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.target.events, (std::vector<std::string>{"countReady 0", "transferEnd"}));
    ASSERT_EQ(rig.lists.normalLines.size(), 2u);
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[0]), started));
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[1]), ended));
    EXPECT_TRUE(rig.lists.errorLines.empty());
}

TEST(EngineRun, MissingSourceLeavesOneEmptyErrorLine) {
    transferRig rig;
    const std::u16string missing = rig.source + platform::pathSeparator + u"missing";
    // The rig's own command already has the existing folder as its source, so this one is built by
    // hand and borrows only the rig's lists. Its window is connected below, before the run.
    ferrixCommand command(missing.c_str(), rig.destination.c_str());
    recordingTarget target(command);
    command.lists = &rig.lists;
    command.progressWindow = &target;

    EXPECT_EQ(command.run(), RUN_ENDED);
    // There is no countReady, because the counting itself failed; the window still gets
    // transferEnd, and the normal list stops at the start line.
    EXPECT_EQ(target.events, std::vector<std::string>{"transferEnd"});
    EXPECT_EQ(u8(rig.lists.errorLines), std::vector<std::string>{""});
    ASSERT_EQ(rig.lists.normalLines.size(), 1u);
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[0]), started));
}

// A music folder given with a final separator (a typed path, a root)
// must not put an empty component into the paths of its files.
TEST(EngineRun, SourceWithFinalSeparatorIsWalked) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    const std::u16string typed = rig.source + platform::pathSeparator;
    ferrixCommand command(typed.c_str(), rig.destination.c_str());
    recordingTarget target(command);
    command.lists = &rig.lists;
    command.progressWindow = &target;

    EXPECT_EQ(command.run(), RUN_ENDED);
    EXPECT_EQ(rig.fileLines(), std::vector<std::string>{"正常終了:01 One.m4a"});
    EXPECT_TRUE(rig.lists.errorLines.empty());
}

// Its tracks can be neither counted nor copied: one line says so (from the
// copying walk alone, though both walks meet the folder), and the run goes on.
TEST(EngineRun, SubfolderThatCannotBeListedGetsOneErrorLine) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    rig.library.add("F01/BBBB.m4a", trackBytes({"Two", "A", "B", 2}));
    rig.library.add("F02/F03/CCCC.m4a", trackBytes({"Three", "A", "B", 3}));
    // Both locks have to last through the run. Being declared after the rig, they are destroyed
    // before it.
    const folderLock locked(rig.library.music() / "F01");
    const folderLock lockedDeeper(rig.library.music() / "F02" / "F03");
    if (!locked.holds()) GTEST_SKIP() << "this platform lists a folder without permissions all the same";

    const int result = rig.command.run();
    EXPECT_EQ(result, RUN_ENDED);
    EXPECT_EQ(rig.command.fileCount, 1u);
    EXPECT_EQ(rig.fileLines(), std::vector<std::string>{"正常終了:01 One.m4a"});
    // A subfolder is named by its last component alone, so F02/F03 appears as F03.
    EXPECT_EQ(rig.errorLines(),
              (std::vector<std::string>{"フォルダを読み込めませんでした。:F01", "フォルダを読み込めませんでした。:F03"}));
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines.back()), ended));
}

// Counted, then gone before the copying (the iPod pulled out): the tracks
// that were counted are not lost without a word.
TEST(EngineRun, MusicFolderGoneAfterCountingIsReported) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    const fs::path music = rig.library.music();
    // countReady comes between the two walks, so the folder is there for the counting and gone for
    // the copying.
    rig.target.onCountReady = [&] { fs::rename(music, music.parent_path() / "Gone"); };

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    // The music folder itself is reported by its full path, unlike a subfolder.
    EXPECT_EQ(u8(rig.lists.errorLines), std::vector<std::string>{"フォルダを読み込めませんでした。:" + u8(rig.source)});
    EXPECT_TRUE(rig.fileLines().empty());
    // Put back before the rig is destroyed. This rename throws if the folder was never moved, so
    // the test cannot pass without the callback having run.
    fs::rename(music.parent_path() / "Gone", music);
}

TEST(EngineStart, EmptiesTheListsOfAnEarlierTransfer) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    rig.lists.normalLines = {u"old start", u"old line"};
    rig.lists.errorLines = {u"old error"};

    // start returns 0 when the worker thread is running. ASSERT, because the rest waits for that
    // thread.
    ASSERT_EQ(rig.command.start(&rig.target), 0);
    EXPECT_NE(rig.command.threadId, 0u);
    // waitForEnd hands back the result of the run as an unsigned value, hence the cast. The lists
    // are read only after it, since the worker writes to them until then.
    EXPECT_EQ(rig.command.waitForEnd(), static_cast<std::uint32_t>(RUN_ENDED));
    EXPECT_FALSE(rig.command.threadHandle.isSet());
    // Start line, track and end line: had the old entries stayed, there would be five.
    ASSERT_EQ(rig.lists.normalLines.size(), 3u);
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines[0]), started));
    EXPECT_TRUE(rig.lists.errorLines.empty());
}

TEST(EngineTimeStamp, IsLocalDateAndTime) {
    // Text that is already there must be replaced: a stamp appended to it would fail the exact
    // length check in isStamped.
    std::u16string text = u"replaced";
    ASSERT_TRUE(makeTimeStamp(text));
    EXPECT_TRUE(isStamped(u8(text), ""));
}

// The real tracks under an iPod's meaningless names, plus a note and a
// track cut short, copied by the worker thread as the progress dialog
// would start it.
struct sampleFile {
    const char* fixture;
    const char* onIpod;
};

const sampleFile sampleIpod[] = {
    {"plain.m4a", "F00/BQXZ.m4a"},       {"japanese.m4a", "F00/KJWE.m4a"},  {"compilation.m4a", "F00/TMRA.m4a"},
    {"cover-genre.m4a", "F01/PLOD.m4a"}, {"faststart.m4a", "F01/ZRVC.m4a"}, {"video.m4v", "F01/HWYN.m4v"},
    {"track300.m4a", "F02/GQFA.m4a"},    {"unsafe-names.m4a", "F02/XCUN.m4a"},
};

TEST(EngineWholeRun, CopiesARealLibraryOnTheWorkerThread) {
    transferRig rig;
    const fs::path real = fs::u8path(TIDEWREN_FIXTURES) / "real";
    for (const auto& file : sampleIpod) rig.library.addCopy(file.onIpod, real / file.fixture);
    rig.library.add("F01/NOTE.txt", "not a track\n");
    // The first 2600 bytes of a real track: the name and the beginning are those of a track, but
    // the copy must fail.
    rig.library.add("F02/QWPD.m4a", readAll(real / "plain.m4a").substr(0, 2600));

    ASSERT_EQ(rig.command.start(&rig.target), 0);
    EXPECT_EQ(rig.command.waitForEnd(), static_cast<std::uint32_t>(RUN_ENDED));

    // Eight samples, the note and the cut track. Files that are refused or fail are counted and
    // reported as done like the others, so the progress reaches its end.
    std::vector<std::string> expectedEvents{"countReady 10"};
    for (int i = 0; i < 10; ++i) expectedEvents.push_back("fileDone " + std::to_string(i));
    expectedEvents.push_back("transferEnd");
    EXPECT_EQ(rig.target.events, expectedEvents);

    // Each fixture and the path its copy must get, which owes nothing to the name on the iPod. The
    // rows cover disc and track numbers ("1-07", "12-300"), a compilation, a missing album, and
    // characters replaced by underscores.
    const std::vector<std::pair<std::string, std::string>> copies = {
        {"plain.m4a", "Music/The Testers/Field Recordings/1-07 Morning Walk.m4a"},
        {"japanese.m4a", "Music/山田花子/春の記録/03 夜明けの歌.m4a"},
        {"compilation.m4a", "Music/Compilations/Hits of the Summer/2-02 Summer Song.m4a"},
        {"cover-genre.m4a", "Music/Picture Band/Artwork/01 Cover Story.m4a"},
        {"faststart.m4a", "Music/The Testers/Field Recordings/1-08 Quick Start.m4a"},
        {"video.m4v", "Music/Broadcast Unit/Unknown Album/Test Card.m4v"},
        {"track300.m4a", "Music/Archive/Complete Works/12-300 Long Box Set Track.m4a"},
        {"unsafe-names.m4a", "Music/AC_DC/Who_Made_Who___1_/01 AC_DC_ Live_.m4a"},
    };
    std::vector<std::string> expectedLines;
    for (const auto& [fixtureName, copy] : copies) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the bytes of
        // both files.
        EXPECT_TRUE(readAll(rig.outputFile(copy)) == readAll(real / fixtureName)) << copy << " is no copy of " << fixtureName;
        expectedLines.push_back("正常終了:" + copy.substr(copy.rfind('/') + 1));
    }
    // The table follows the source folders; sorting brings the expected lines into the order in
    // which fileLines returns them.
    std::sort(expectedLines.begin(), expectedLines.end());
    EXPECT_EQ(rig.fileLines(), expectedLines);
    // Files that were not copied are reported under their iPod names.
    EXPECT_EQ(rig.errorLines(),
              (std::vector<std::string>{"処理が失敗しました。:QWPD.m4a", "対応していないファイル種別です。:NOTE.txt"}));
    // The start line, the eight copies and the end line; the two failures appear only in the error
    // list.
    ASSERT_EQ(rig.lists.normalLines.size(), 10u);
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines.front()), started));
    EXPECT_TRUE(isStamped(u8(rig.lists.normalLines.back()), ended));
    EXPECT_TRUE(rig.target.questions.empty());
}

}  // namespace
