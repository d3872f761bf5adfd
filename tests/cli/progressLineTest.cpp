// The progress line: its parts, its fit to the terminal, the width of text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "namedCase.h"
#include "cli/progressLine.h"
#include "platform/text.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// Checks the text drawn for a transfer's progress, the meter behind its speed and time left, and
// the column count that keeps it inside the terminal. Each of the three has a table of rows, run
// through a parameterised test that compares results exactly. The line tests take speed and time
// left as ready figures, so the meter is tested by itself. A sweep over terminal widths then ties
// drawing to counting: it measures finished lines with the same column function that the last
// table pins down.
struct lineCase {
    std::string name;
    progressState state;
    uiLanguage language;
    int columns;
    std::string expected;
};

// 3 of 10 files, 12.3 of 45.6 MB, at 2.5 MB/s with 13 s left.
progressState measured(std::u16string_view name) { return {3, 10, 12345678, 45678901, 2.5e6, 13, name}; }
// An empty speed and time left drop both parts from the line, as before the meter has enough
// samples.
progressState unmeasured(std::u16string_view name) { return {3, 10, 12345678, 45678901, {}, {}, name}; }

// Parts give way in a fixed order as columns shrink: the name is cut, the bar narrows, then bar,
// speed, bytes and time left go in turn. A line may fill columns - 1: at 72 the other parts take
// 60, so the name gets 11, "1-07 Mor...". The bar follows the file count, rounded down: 3/10 of 20
// cells is 6, of 7 cells is 2. Sizes share the total's unit and are cut, not rounded: 45678901
// bytes read 45.6 MB.
const std::vector<lineCase> lineCases = {
    {"Everything", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 100,
     "3/10 [######..............] 12.3/45.6 MB 2.5 MB/s 0:13 left 1-07 Morning Walk.m4a"},
    {"InJapanese", measured(u"夜明けの歌.m4a"), uiLanguage::japanese, 100,
     "3/10 [######..............] 12.3/45.6 MB 2.5 MB/s 残り 0:13 夜明けの歌.m4a"},
    {"BeforeTheSpeedIsKnown", unmeasured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 100,
     "3/10 [######..............] 12.3/45.6 MB 1-07 Morning Walk.m4a"},
    {"TheNameIsCutFirst", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 72,
     "3/10 [######..............] 12.3/45.6 MB 2.5 MB/s 0:13 left 1-07 Mor..."},
    {"ThenTheBarNarrows", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 56,
     "3/10 [##.....] 12.3/45.6 MB 2.5 MB/s 0:13 left 1-07 ..."},
    {"ThenTheBarGoes", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 50,
     "3/10 12.3/45.6 MB 2.5 MB/s 0:13 left 1-07 Morn..."},
    {"ThenTheSpeed", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 40,
     "3/10 12.3/45.6 MB 0:13 left 1-07 Mor..."},
    {"ThenTheBytes", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 30, "3/10 0:13 left 1-07 Mornin..."},
    {"ThenTheTimeLeft", measured(u"1-07 Morning Walk.m4a"), uiLanguage::english, 16, "3/10 1-07 Mo..."},
    {"CutNeverSplitsAWideCharacter", unmeasured(u"夜明けの歌.m4a"), uiLanguage::english, 43,
     "3/10 [###..........] 12.3/45.6 MB 夜明..."},
    {"CounterCut", unmeasured(u"x"), uiLanguage::english, 4, "3/1"},
    {"NoColumns", unmeasured(u"x"), uiLanguage::english, 1, ""},
    {"GroupedCounts", {1234, 40000, 999, 1000, {}, {}, u""}, uiLanguage::english, 80,
     "1,234/40,000 [....................] 0.9/1.0 kB"},
    {"LongRunsInHours", {1, 2, 5000000000, 80000000000, 3.1e7, 36061, u""}, uiLanguage::english, 80,
     "1/2 [##########..........] 5.0/80.0 GB 31.0 MB/s 10:01:01 left"},
    {"BytesBelowAKilobyte", {1, 2, 10, 700, 12.0, 58, u""}, uiLanguage::english, 80,
     "1/2 [##########..........] 10/700 B 12 B/s 0:58 left"},
    {"NothingToCopyIsAFullBar", {0, 0, 0, 0, {}, {}, u""}, uiLanguage::english, 80, "0/0 [####################] 0/0 B"},
    {"MoreHandledThanCounted", {12, 10, 0, 0, {}, {}, u"x"}, uiLanguage::english, 80,
     "12/10 [####################] 0/0 B x"},
    {"ControlCharactersNeverReachTheTerminal", {1, 2, 0, 0, {}, {}, u"a\x1b[31mb\n"}, uiLanguage::english, 80,
     "1/2 [##########..........] 0/0 B a?[31mb?"},
    {"ByteThatIsNotUtf8", {1, 2, 0, 0, {}, {}, u"caf\xDCE9.m4\xDCFF"}, uiLanguage::english, 80,
     "1/2 [##########..........] 0/0 B caf?.m4?"},
};

class progressLineTest : public testing::TestWithParam<lineCase> {};

TEST_P(progressLineTest, draws) {
    const lineCase& c = GetParam();
    EXPECT_EQ(progressLine(c.state, c.language, c.columns), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cli, progressLineTest, testing::ValuesIn(lineCases),
                         fixture::caseName());

// Text in the last column can make a terminal wrap, and a line redrawn in place would then leave
// remains behind. Width 1 therefore allows only an empty line.
TEST(progressLineTest, neverReachesTheLastColumn) {
    // Plain ASCII, two-column characters, surrogate pairs and combining accents: a cut made by
    // counting code units would misjudge the width or split a pair.
    const std::u16string names[] = {u"12-300 Long Box Set Track.m4a", u"03 夜明けの歌の夜明けの歌の夜明けの歌.m4a",
                                    u"01 \U0001F600\U0001F600\U0001F600 emoji.m4a", u"e\u0301e\u0301e\u0301.m4a"};
    for (const std::u16string& name : names) {
        for (const uiLanguage language : {uiLanguage::english, uiLanguage::japanese}) {
            for (int columns = 1; columns <= 110; ++columns) {
                const std::string line = progressLine({123, 4567, 123456789, 9876543210, 1.5e6, 7300, name}, language, columns);
                // The line is UTF-8 and is decoded first, since its byte length would overstate
                // the width of Japanese text.
                EXPECT_LE(columnsOf(platform::fromUtf8(line)), columns - 1) << line << " in " << columns;
            }
        }
    }
}

// Samples of (seconds, bytes done) of 100 MB in all.
struct rateCase {
    std::string name;
    std::vector<std::pair<double, std::uint64_t>> samples;
    // Empty while the samples span too little time; 0.0 is a known speed, that of a stall.
    std::optional<double> speed;
    std::optional<std::uint64_t> left;
};

// Time left needs a longer span than the speed: 2 s of samples give a speed only, 4 s give both.
// It is the rest over the speed: 96 MB at 1 MB/s is 96 s. For the slowing disk the average since
// the start would be 1.4 MB/s, but 10 MB in the last 20 s make 0.5 MB/s, so the remaining 30 MB
// take 60 s.
const std::vector<rateCase> rateCases = {
    {"NothingYet", {{0, 0}}, {}, {}},
    {"LessThanASecond", {{0, 0}, {0.8, 4000000}}, {}, {}},
    {"SpeedBeforeTheTimeLeft", {{0, 0}, {1, 1000000}, {2, 2000000}}, 1e6, {}},
    {"TimeLeftAfterTheFirstSeconds", {{0, 0}, {2, 2000000}, {4, 4000000}}, 1e6, 96},
    // 30 s at 2 MB/s, then 20 s at 0.5 MB/s: the speed of the last seconds.
    {"FollowsADiskThatSlowsDown", {{0, 0}, {10, 20000000}, {20, 40000000}, {30, 60000000}, {40, 65000000}, {50, 70000000}},
     0.5e6, 60},
    {"AllDone", {{0, 0}, {5, 100000000}}, 2e7, 0},
    {"StalledHasNoTimeLeft", {{0, 5}, {4, 5}}, 0.0, {}},
};

class rateTest : public testing::TestWithParam<rateCase> {};

TEST_P(rateTest, measures) {
    rateMeter meter;
    for (const auto& [seconds, bytes] : GetParam().samples) meter.note(seconds, bytes);
    EXPECT_EQ(meter.bytesPerSecond(), GetParam().speed);
    // The argument is the total, not the rest: "AllDone" has noted all of it and gets 0.
    EXPECT_EQ(meter.secondsLeft(100000000), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(cli, rateTest, testing::ValuesIn(rateCases), fixture::caseName());

struct widthCase {
    std::string name;
    std::u16string text;
    int columns;
};

// Accents and zero-width spaces add nothing, and a surrogate pair counts once, as two columns. A
// lone surrogate or a control counts one, the width of the "?" drawn in its place.
const std::vector<widthCase> widthCases = {
    {"Ascii", u"abc", 3},
    {"Kanji", u"夜明け", 6},
    {"Hiragana", u"やまだ", 6},
    {"FullWidthLatin", u"ＡＢ", 4},
    {"HalfWidthKatakana", u"ｶﾅ", 2},
    {"Hangul", u"한글", 4},
    {"CombiningAccent", u"e\u0301", 1},
    {"EmojiSurrogatePair", u"\U0001F600", 2},
    {"SupplementaryIdeograph", u"\U00020B9F", 2},
    {"ZeroWidthSpace", u"a\u200Bb", 2},
    {"LoneSurrogate", u"\xD800", 1},
    {"Control", u"\x1b", 1},
};

class widthTest : public testing::TestWithParam<widthCase> {};

TEST_P(widthTest, counts) { EXPECT_EQ(columnsOf(GetParam().text), GetParam().columns); }

INSTANTIATE_TEST_SUITE_P(cli, widthTest, testing::ValuesIn(widthCases),
                         fixture::caseName());

}  // namespace
