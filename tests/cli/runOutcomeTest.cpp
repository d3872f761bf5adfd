// How a run ends for the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namedCase.h"
#include "cli/runOutcome.h"
#include "engine/ferrixCommand.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// Checks what a finished run tells the shell and the user: the exit status, the warning when it
// stopped early, and the closing line of counts. All three are worked out from the same outcome
// record, which the tests fill by hand, so no transfer runs here. One table pairs status and
// warning for each outcome, another covers when a summary is given, and plain tests add the
// English warnings and the rarer counts.
struct outcomeCase {
    std::string name;
    runOutcome outcome;
    int status;
    std::string warning;
};

// A lost device (5) wins over a cancel (130, the shell's 128 + SIGINT), and a cancel over a full
// disk (4), whose warning it also silences. The limits give 3 and a full disk 4 even with the
// failure flag set, which alone gives 1. A result of 0 gives 1 although no flag is set. The total
// of "DiskFull" is 2^64 - 2, so the grouping must hold for the largest sizes.
const std::vector<outcomeCase> outcomeCases = {
    {"AllCopied", {RUN_ENDED, false, false, 10, 0}, 0, ""},
    {"SomeFilesFailed", {RUN_ENDED, false, true, 10, 0}, 1, ""},
    {"TooManyFiles", {RUN_TOO_MANY_FILES, false, true, 0, 0}, 3, "処理件数オーバーです。\n処理を中断します。"},
    {"TooLarge", {RUN_TOO_LARGE, false, true, 0, 0}, 3, "総ファイルサイズオーバーです。\n処理を中断します。"},
    {"DiskFull", {RUN_DISK_FULL, false, true, 18446744073709551614u, 56}, 4,
     "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
     "総ファイルサイズ：18,446,744,073,709,551,614バイト\n空きディスク容量：56バイト"},
    {"Cancelled", {RUN_ENDED, true, false, 10, 0}, 130, ""},
    {"CancelledWithFailures", {RUN_ENDED, true, true, 10, 0}, 130, ""},
    {"CancelWinsOverDiskFull", {RUN_DISK_FULL, true, true, 10, 0}, 130, ""},
    {"NoResultIsNoSuccess", {0, false, false, 0, 0}, 1, ""},
    {"DeviceLost", {RUN_ENDED, false, true, 10, 0, true}, 5, ""},
    {"DeviceLostWinsOverACancel", {RUN_ENDED, true, true, 10, 0, true}, 5, ""},
};

class outcomeTest : public testing::TestWithParam<outcomeCase> {};

TEST_P(outcomeTest, endsWith) {
    const outcomeCase& c = GetParam();
    EXPECT_EQ(exitStatusFor(c.outcome), c.status);
    EXPECT_EQ(endWarning(c.outcome, uiLanguage::japanese), c.warning);
}

INSTANTIATE_TEST_SUITE_P(cli, outcomeTest, testing::ValuesIn(outcomeCases),
                         fixture::caseName());

// The sizes appear only in the full disk's warning, total first and free space second; the file
// limit's text carries no figure.
TEST(outcomeTest, warningsInEnglishKeepTheirFigures) {
    const runOutcome full{RUN_DISK_FULL, false, true, 123, 45};
    EXPECT_EQ(endWarning(full, uiLanguage::english),
              "Not enough free disk space for the copies.\nThe transfer stops.\n\n"
              "Total size of the files: 123 bytes\nFree disk space: 45 bytes");
    EXPECT_EQ(endWarning({RUN_TOO_MANY_FILES, false, true, 0, 0}, uiLanguage::english),
              "Too many files.\nThe transfer stops.");
}

struct summaryCase {
    std::string name;
    std::uint32_t result;
    bool cancelled;
    uiLanguage language;
    std::string summary;
};

// Only a run that ended has a summary, and a cancelled one keeps it, since files were handled
// before the stop. The other results give an empty string.
const std::vector<summaryCase> summaryCases = {
    {"English", RUN_ENDED, false, uiLanguage::english, "412 copied, 3 skipped, 2 failed"},
    {"Japanese", RUN_ENDED, false, uiLanguage::japanese, "コピー 412 件、スキップ 3 件、失敗 2 件"},
    {"AfterACancel", RUN_ENDED, true, uiLanguage::english, "412 copied, 3 skipped, 2 failed"},
    {"NoneWhenStoppedBeforeCopying", RUN_DISK_FULL, false, uiLanguage::english, ""},
    {"NoneAtALimit", RUN_TOO_MANY_FILES, false, uiLanguage::japanese, ""},
    {"NoneWithoutAResult", 0, false, uiLanguage::english, ""},
};

class summaryTest : public testing::TestWithParam<summaryCase> {};

TEST_P(summaryTest, countsTheLines) {
    const summaryCase& c = GetParam();
    runOutcome outcome;
    outcome.result = c.result;
    outcome.cancelled = c.cancelled;
    // Copied, skipped, failed. No damaged count is given, and the expected line has no such part.
    EXPECT_EQ(summaryLine(outcome, {412, 3, 2}, c.language), c.summary);
}

// Copies with holes and a dry run's plans are counted apart, in both
// languages, with the digits grouped.
TEST(summaryTest, countsDamagedCopiesAndADryRunsPlansApart) {
    runOutcome outcome;
    outcome.result = RUN_ENDED;
    // The fourth figure is the damaged count, though the text shows it second, right after the
    // copies.
    const fileCounts damaged{40123, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(summaryLine(outcome, damaged, uiLanguage::english), "40,123 copied, 1 damaged, 3 skipped, 2 failed");
    EXPECT_EQ(summaryLine(outcome, damaged, uiLanguage::japanese),
              "コピー 40,123 件、一部読めず 1 件、スキップ 3 件、失敗 2 件");
    // This flag alone switches the wording; the result stays RUN_ENDED, without which no summary
    // is given.
    outcome.dryRun = true;
    // A plan's last three figures are to copy, to ask about and to skip. Failures keep the third
    // place that they have in a real run, so the 2 shows up in both texts.
    const fileCounts planned{0, 0, 2, 0, 1200, 4, 5};
    EXPECT_EQ(summaryLine(outcome, planned, uiLanguage::english),
              "Dry run: 1,200 to copy, 4 to ask about, 5 to skip, 2 failed. Nothing was written.");
    EXPECT_EQ(summaryLine(outcome, planned, uiLanguage::japanese),
              "試行: コピー 1,200 件、確認 4 件、スキップ 5 件、失敗 2 件。何も書いていません。");
}

INSTANTIATE_TEST_SUITE_P(cli, summaryTest, testing::ValuesIn(summaryCases),
                         fixture::caseName());

}  // namespace
