// The progress dialog's texts and proportions, without any window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ferrixCommand.h"
#include "namedCase.h"
#include "platform/text.h"
#include "progress/progressLayout.h"
#include "progress/progressTexts.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// Checks the texts and proportions of the progress dialog by calling plain functions, so no window
// is opened. Three tables hold the inputs and expected results, and a parameterised test runs once
// per row, named after it. Results in UTF-16 pass through this helper, so they compare with the
// narrow literals in the tables. The warning test also hands in a callback and counts its calls.
std::string utf8(const std::u16string& text) { return platform::toUtf8(text); }

struct counterCase {
    const char* name;
    std::uint32_t processed, total;
    const char* expected;
};

class counterTextTest : public testing::TestWithParam<counterCase> {};

// The row with 4294967295 is the largest 32-bit unsigned value; text made through a signed int
// would read -1/-1 there.
TEST_P(counterTextTest, unsignedDecimalsWithoutGrouping) {
    EXPECT_EQ(utf8(counterText(GetParam().processed, GetParam().total)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(counts, counterTextTest,
                         testing::Values(counterCase{"afterCount", 0, 25, "0/25"},
                                         counterCase{"empty", 0, 0, "0/0"},
                                         counterCase{"thousands", 1234, 56789, "1234/56789"},
                                         counterCase{"largest", 4294967295u, 4294967295u,
                                                     "4294967295/4294967295"}),
                         fixture::caseName());

struct warningCase {
    const char* name;
    int runResult;
    std::uint64_t totalSize, freeSpace;
    const char* expected;  // empty: no message box
    // True when the free space callback must run exactly once, false when it must not run at all.
    bool measuresFreeSpace;
};

// Both disk full rows expect the two figures in the text. UINT64_MAX must print as
// 18446744073709551615, which a signed conversion would turn into -1.
const warningCase warningCases[] = {
    {"ended", RUN_ENDED, 10, 5, "", false},
    {"tooManyFiles", RUN_TOO_MANY_FILES, 10, 5, "処理件数オーバーです。\n処理を中断します。", false},
    {"tooLarge", RUN_TOO_LARGE, 10, 5, "総ファイルサイズオーバーです。\n処理を中断します。", false},
    {"diskFull", RUN_DISK_FULL, 123456789012ull, 4096,
     "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
     "総ファイルサイズ：123456789012バイト\n空きディスク容量：4096バイト",
     true},
    {"diskFullLargestFigures", RUN_DISK_FULL, UINT64_MAX, 0,
     "Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
     "総ファイルサイズ：18446744073709551615バイト\n空きディスク容量：0バイト",
     true},
    {"zero", 0, 10, 5, "", false},
    {"negative", -1, 10, 5, "", false},
    {"unknown", 5, 10, 5, "", false},
};

class endWarningTest : public testing::TestWithParam<warningCase> {};

TEST_P(endWarningTest, messageChosenByRunResult) {
    const warningCase& c = GetParam();
    int measured = 0;
    // The size is passed as a value, but the free space as a callback, so the test can tell
    // whether it was asked for.
    const std::u16string warning = endWarning(c.runResult, c.totalSize, [&] {
        ++measured;
        return c.freeSpace;
    });
    EXPECT_EQ(utf8(warning), c.expected);
    EXPECT_EQ(measured, c.measuresFreeSpace ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(results, endWarningTest, testing::ValuesIn(warningCases),
                         fixture::caseName());

struct metricsCase {
    const char* name;
    layoutBasis basis;
    progressMetrics expected;
    // Depends on the truncated button width: for a basis 380 wide, (380 - 149) / 2 = 115.5 gives
    // 115.
    std::int16_t buttonLeft;
};

// 334 × 0.070588 = 23.58, 124 × 0.076471 = 9.48, 334 × 0.393382 = 131.39;
// the button sits at (334 - 131) / 2 = 101.5, truncated.
const metricsCase metricsCases[] = {
    {"systemFontDialog", {334, 124, 16, 24}, {23, 9, 131}, 101},
    {"mainDialogSize", {380, 120, 16, 24}, {26, 9, 149}, 115},
    {"tiny", {10, 10, 1, 1}, {0, 0, 3}, 3},
};

class progressMetricsTest : public testing::TestWithParam<metricsCase> {};

// Rounding to nearest would fail here: 380 × 0.070588 = 26.82 must give 26, and 10 × 0.393382 =
// 3.93 must give 3.
TEST_P(progressMetricsTest, proportionsTruncate) {
    const metricsCase& c = GetParam();
    const progressMetrics metrics = makeProgressMetrics(c.basis);
    EXPECT_EQ(metrics.margin, c.expected.margin);
    EXPECT_EQ(metrics.topMargin, c.expected.topMargin);
    EXPECT_EQ(metrics.buttonWidth, c.expected.buttonWidth);
    EXPECT_EQ(cancelButtonLeft(c.basis, metrics), c.buttonLeft);
}

INSTANTIATE_TEST_SUITE_P(bases, progressMetricsTest, testing::ValuesIn(metricsCases),
                         fixture::caseName());

}  // namespace
