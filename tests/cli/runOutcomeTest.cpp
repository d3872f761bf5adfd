// How a run ends for the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/runOutcome.h"
#include "engine/ferrixCommand.h"

namespace {

struct outcomeCase {
    std::string name;
    runOutcome outcome;
    int status;
    std::string warning;
};

// Failures name the case, not its bytes.
void PrintTo(const outcomeCase& c, std::ostream* os) { *os << c.name; }

const std::vector<outcomeCase> outcomeCases = {
    {"AllCopied", {RUN_ENDED, false, false, 10, 0}, 0, ""},
    {"SomeFilesFailed", {RUN_ENDED, false, true, 10, 0}, 1, ""},
    {"TooManyFiles", {RUN_TOO_MANY_FILES, false, true, 0, 0}, 3, "処理件数オーバーです。\n処理を中断します。"},
    {"TooLarge", {RUN_TOO_LARGE, false, true, 0, 0}, 3, "総ファイルサイズオーバーです。\n処理を中断します。"},
    {"DiskFull", {RUN_DISK_FULL, false, true, 18446744073709551614u, 56}, 4,
     "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
     "総ファイルサイズ：18446744073709551614バイト\n空きディスク容量：56バイト"},
    {"Cancelled", {RUN_ENDED, true, false, 10, 0}, 130, ""},
    {"CancelledWithFailures", {RUN_ENDED, true, true, 10, 0}, 130, ""},
    {"CancelWinsOverDiskFull", {RUN_DISK_FULL, true, true, 10, 0}, 130, ""},
    {"NoResultIsNoSuccess", {0, false, false, 0, 0}, 1, ""},
};

class outcomeTest : public testing::TestWithParam<outcomeCase> {};

TEST_P(outcomeTest, endsWith) {
    const outcomeCase& c = GetParam();
    EXPECT_EQ(exitStatusFor(c.outcome), c.status);
    EXPECT_EQ(endWarning(c.outcome), c.warning);
}

INSTANTIATE_TEST_SUITE_P(cli, outcomeTest, testing::ValuesIn(outcomeCases),
                         [](const testing::TestParamInfo<outcomeCase>& info) { return info.param.name; });

}  // namespace
