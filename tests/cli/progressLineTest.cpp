// The progress line: its parts, its fit to the terminal, the width of text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namedCase.h"
#include "cli/progressLine.h"
#include "platform/text.h"

namespace {

using fixture::operator<<;  // table rows print as their names

struct lineCase {
    std::string name;
    std::uint32_t processed, total;
    std::u16string file;
    int columns;
    std::string expected;
};

const std::vector<lineCase> lineCases = {
    {"Wide", 3, 10, u"1-07 Morning Walk.m4a", 80, "3/10 [######..............] 1-07 Morning Walk.m4a"},
    {"NarrowBarAndCutName", 3, 10, u"1-07 Morning Walk.m4a", 30, "3/10 [###..........] 1-07 ..."},
    {"CutNeverSplitsAWideCharacter", 3, 10, u"夜明けの歌.m4a", 30, "3/10 [###..........] 夜明..."},
    {"WideNameThatFits", 3, 10, u"夜明けの歌.m4a", 60, "3/10 [######..............] 夜明けの歌.m4a"},
    {"NoRoomForTheBar", 3, 10, u"1-07 Morning Walk.m4a", 16, "3/10 1-07 Mo..."},
    {"CounterCut", 3, 10, u"x", 4, "3/1"},
    {"NoColumns", 3, 10, u"x", 1, ""},
    {"NothingToCopyIsAFullBar", 0, 0, u"", 80, "0/0 [####################]"},
    {"MoreHandledThanCounted", 12, 10, u"x", 80, "12/10 [####################] x"},
    {"BeforeTheFirstFile", 0, 300, u"", 80, "0/300 [....................]"},
    {"ControlCharactersNeverReachTheTerminal", 1, 2, u"a\x1b[31mb\n", 80, "1/2 [##########..........] a?[31mb?"},
    {"ByteThatIsNotUtf8", 1, 2, u"caf\xDCE9.m4\xDCFF", 80, "1/2 [##########..........] caf?.m4?"},
};

class progressLineTest : public testing::TestWithParam<lineCase> {};

TEST_P(progressLineTest, draws) {
    const lineCase& c = GetParam();
    EXPECT_EQ(progressLine(c.processed, c.total, c.file, c.columns), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cli, progressLineTest, testing::ValuesIn(lineCases),
                         fixture::caseName());

TEST(progressLineTest, neverReachesTheLastColumn) {
    const std::u16string names[] = {u"12-300 Long Box Set Track.m4a", u"03 夜明けの歌の夜明けの歌の夜明けの歌.m4a",
                                    u"01 \U0001F600\U0001F600\U0001F600 emoji.m4a", u"e\u0301e\u0301e\u0301.m4a"};
    for (const std::u16string& name : names) {
        for (int columns = 1; columns <= 90; ++columns) {
            const std::string line = progressLine(123, 4567, name, columns);
            EXPECT_LE(columnsOf(platform::fromUtf8(line)), columns - 1) << line << " in " << columns;
        }
    }
}

struct widthCase {
    std::string name;
    std::u16string text;
    int columns;
};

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
