// The command on a terminal: the progress line, the overwrite question,
// Ctrl-C. Each case runs the built binary on a pseudo-terminal or with pipes.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "namedCase.h"
#include "childProcess.h"
#include "cli/progressLine.h"
#include "platform/text.h"
#include "sampleIpod.h"
#include "tempFolder.h"

namespace fs = std::filesystem;

namespace {

using fixture::operator<<;  // table rows print as their names

const std::string clearedLineStart = "\r\033[K";
const std::string question = "同名のファイルが存在します。\r\n";
const std::string prompt = "\r\n以降同名のファイルを上書きしますか？ [y/N] ";

using terminalTest = fixture::sampleIpodTest;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The progress lines drawn on the terminal: what follows a "\r\033[K" up to
// the next control character, when it begins with the counter "n/total "
// (its counts grouped by thousands). A cleared line is also where the next
// result line starts.
std::vector<std::string> drawnProgress(const std::string& shown, const std::string& total) {
    std::vector<std::string> drawn;
    for (std::size_t at = shown.find(clearedLineStart); at != std::string::npos;
         at = shown.find(clearedLineStart, at + 1)) {
        const std::size_t start = at + clearedLineStart.size();
        const std::size_t end = shown.find_first_of("\r\n\033", start);
        const std::string text = shown.substr(start, end - start);
        const std::size_t slash = text.find(total + " ");
        if (slash != std::string::npos && slash > 0 &&
            text.find_first_not_of("0123456789,") == slash) {
            drawn.push_back(text);
        }
    }
    return drawn;
}

// Copies of one track beside the sample, enough that the main thread looks
// in while the worker is still copying, however fast the build: past a
// batch of 1,024 reports it is woken without waiting for its next look.
constexpr std::size_t extraCopies = 1500;

TEST_F(terminalTest, progressLineIsDrawnInPlaceAndFitsTheWidth) {
    constexpr int columns = 50;
    const fs::path track = device() / "iPod_Control/Music/F00/BQXZ.m4a";
    for (std::size_t i = 0; i < extraCopies; ++i)
        fs::copy_file(track, device() / "iPod_Control/Music" / ("F0" + std::to_string(i % 3)) /
                                 ("X" + std::to_string(i) + ".m4a"));
    fixture::terminalChild child(args({"--yes"}), columns);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 1);
    const std::vector<std::string> drawn =
        drawnProgress(done.out, "/" + fixture::countText(fixture::sampleFileCount + extraCopies));
    ASSERT_FALSE(drawn.empty()) << "drawn as the files go: " << done.out;
    std::size_t withBar = 0;
    for (const std::string& line : drawn) {
        EXPECT_NE(line.find(" MB"), std::string::npos) << "with the bytes: " << line;
        EXPECT_LT(columnsOf(platform::fromUtf8(line)), columns) << line;
        if (line.find(" [") != std::string::npos) ++withBar;
    }
    // Once the time left is known, this narrow a line gives up its bar for it.
    EXPECT_GT(withBar, 0u) << "a bar in the first seconds: " << done.out;
    EXPECT_EQ(occurrences(done.out, "正常終了:"), fixture::sampleCopies.size() + extraCopies)
        << "lines still reach the terminal";
}

TEST_F(terminalTest, noProgressLineWhenNothingIsATerminal) {
    const fixture::finishedChild done = fixture::runPiped(args({"--yes"}));
    EXPECT_EQ(done.status, 1);
    for (const std::string* stream : {&done.out, &done.err}) {
        EXPECT_EQ(stream->find('\r'), std::string::npos) << *stream;
        EXPECT_EQ(stream->find('\033'), std::string::npos) << *stream;
    }
}

struct answerCase {
    std::string name;
    std::string typed;
    std::string prefix;   // of every per-file line of the second run
    std::string echoed;   // after the prompt: the answer's line must end there
};

class questionTest : public terminalTest, public testing::WithParamInterface<answerCase> {};

TEST_P(questionTest, isAskedOnceAndItsAnswerHoldsForTheRun) {
    ASSERT_EQ(fixture::runPiped(args({"--yes"})).status, 1);
    fixture::changeEveryCopy(output(), "changed since");
    fixture::terminalChild child(args({}), 80);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(child.waitForOutput(prompt)) << "the question is asked on the terminal";
    child.type(GetParam().typed);
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 1);
    EXPECT_EQ(occurrences(done.out, question), 1u);
    EXPECT_EQ(occurrences(done.out, prompt + GetParam().echoed), 1u) << done.out;
    EXPECT_EQ(occurrences(done.out, GetParam().prefix), fixture::sampleCopies.size()) << done.out;
}

INSTANTIATE_TEST_SUITE_P(cli, questionTest,
                         testing::Values(answerCase{"Yes", "y\n", "正常終了:", "y\r\n"},
                                         answerCase{"YesInFull", "YES\n", "正常終了:", "YES\r\n"},
                                         answerCase{"No", "n\n", "スキップ:", "n\r\n"},
                                         answerCase{"JustEnter", "\n", "スキップ:", "\r\n"},
                                         answerCase{"EndOfInput", "\x04", "スキップ:", "\r\n"}),
                         fixture::caseName());

// The command's own texts change with the language; the lines stay the program's.
TEST_F(terminalTest, theQuestionInEnglishNamesTheFile) {
    ASSERT_EQ(fixture::runPiped(args({"--yes"})).status, 1);
    fixture::changeEveryCopy(output(), "changed since");
    fixture::terminalChild child(args({"--lang", "en"}), 80);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(child.waitForOutput(" [y/N] ")) << "the question is asked on the terminal";
    child.type("y\n");
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 1);
    EXPECT_EQ(occurrences(done.out, "A file of that name exists:\r\n"), 1u) << done.out;
    EXPECT_EQ(occurrences(done.out, "\r\nReplace every file of the same name from now on? [y/N] y\r\n"), 1u) << done.out;
    EXPECT_EQ(occurrences(done.out, "Copied: "), fixture::sampleCopies.size()) << done.out;
    EXPECT_EQ(occurrences(done.out, "9 copied, 0 skipped, 1 failed"), 1u) << done.out;
}

TEST_F(terminalTest, ctrlCAtTheQuestionCancelsAndAnswersNo) {
    ASSERT_EQ(fixture::runPiped(args({"--yes"})).status, 1);
    fixture::changeEveryCopy(output(), "kept");
    fixture::terminalChild child(args({}), 80);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(child.waitForOutput(prompt));
    child.type("\x03");
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 130);
    EXPECT_EQ(occurrences(done.out, "スキップ:"), 1u) << done.out;
    EXPECT_EQ(occurrences(done.out, " 処理を中断しました。"), 1u) << done.out;
    for (const fixture::expectedCopy& copy : fixture::sampleCopies) {
        EXPECT_EQ(fixture::contentsOf(output() / fs::u8path(copy.path)), "kept") << copy.path;
    }
}

// An iPod of many copies of one track, so that the run is still copying
// when the test acts on its first lines.
class interruptTest : public testing::Test {
protected:
    void makeIpod(int files) {
        fixture::makeSampleIpod(folder / "sample");
        const fs::path track = folder / "sample/iPod_Control/Music/F00/BQXZ.m4a";
        for (int i = 0; i < files; ++i) {
            const fs::path into = folder / "ipod/iPod_Control/Music" / ("F" + std::to_string(i % 20));
            fs::create_directories(into);
            fs::copy_file(track, into / ("T" + std::to_string(i) + ".m4a"));
        }
        fs::create_directories(folder / "out");
    }
    fixture::tempFolder folder;
};

// Enough files that the Ctrl-C lands while some are still to be copied, in
// an optimised build too: past a batch of 1,024 reports the first lines are
// shown without waiting for the main thread's next look.
TEST_F(interruptTest, ctrlCFinishesTheFileInHandAndWritesTheInterruptedEnd) {
    const int files = 4000;
    makeIpod(files);
    fixture::pipedChild child({fixture::tidewren, (folder / "ipod").string(), (folder / "out").string()});
    // Every copy of the one track gets its own numbered name in a run.
    ASSERT_TRUE(child.waitForOutput("Morning Walk (3).m4a")) << "a few files are handled before the Ctrl-C";
    child.sendSignal(SIGINT);
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 130);
    const std::vector<std::string> lines = fixture::linesOf(done.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(fixture::isStampedLine(lines.back(), " 処理を中断しました。")) << lines.back();
    EXPECT_LT(lines.size(), static_cast<std::size_t>(files) + 2) << "the run stopped early";
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("正常終了:", 0), 0u) << lines[i];
    }
    // What was done before the cancel, and what was not.
    EXPECT_EQ(done.err, "中断しました。まだ処理していないファイル: " + fixture::countText(files - (lines.size() - 2)) + " 件\n" +
                            fixture::summaryLine(lines.size() - 2, 0, 0) + "\n");
    const std::vector<std::string> copies = fixture::filesBelow(folder / "out");
    EXPECT_EQ(copies.size(), lines.size() - 2) << "one copy for every line between start and end";
    for (const std::string& copy : copies) {
        EXPECT_EQ(copy.rfind("Music/The Testers/Field Recordings/1-07 Morning Walk", 0), 0u) << copy;
    }
}

// `tidewren ... | head`: the reader goes away after a few lines, the run
// goes on to its end, and its status is the run's.
TEST_F(interruptTest, aClosedStandardOutputDoesNotStopTheCopying) {
    const int files = 900;
    makeIpod(files);
    fixture::pipedChild child({fixture::tidewren, (folder / "ipod").string(), (folder / "out").string()});
    ASSERT_TRUE(child.waitForOutput("Morning Walk (3).m4a"));
    child.closeOutput();
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.signal, 0);
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.err, fixture::summaryLine(files, 0, 0) + "\n");
    EXPECT_EQ(fixture::filesBelow(folder / "out").size(), static_cast<std::size_t>(files)) << "every track copied";
}

}  // namespace
