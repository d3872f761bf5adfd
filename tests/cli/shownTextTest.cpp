// What the command writes of a text: nothing that could drive a terminal.
#include "cli/shownText.h"

#include <gtest/gtest.h>

#include "namedCase.h"

#include <string>
#include <vector>

namespace {

using fixture::operator<<;  // table rows print as their names

struct shownCase {
    std::string name;
    std::u16string text;
    std::string shown;
};

const std::vector<shownCase> shownCases = {
    {"PlainAndJapanese", u"正常終了:01 Song.m4a", "正常終了:01 Song.m4a"},
    {"EscapeSequence", u"\x1b[2J\x1b]0;owned\x07.txt", "?[2J?]0;owned?.txt"},
    {"LineEndsAndTab", u"a\nb\rc\td", "a?b?c?d"},
    {"DeleteAndC1", u"a\x7f\x85\x9b" u"31m", "a???31m"},
    {"NoBreakSpaceIsNoControl", u"a\u00A0b", "a\xC2\xA0" "b"},
    {"ByteThatIsNotUtf8", u"caf\xDCE9.m4a", "caf?.m4a"},
    {"LoneHighSurrogate", u"a\xD800", "a?"},
    {"PairKept", u"\U0001F600", "\xF0\x9F\x98\x80"},
};

class shownTextTest : public testing::TestWithParam<shownCase> {};

TEST_P(shownTextTest, replaces) { EXPECT_EQ(shownText(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(cli, shownTextTest, testing::ValuesIn(shownCases),
                         fixture::caseName());

TEST(shownBytesTest, showsBrokenBytesAndControlsAsQuestionMarks) {
    EXPECT_EQ(shownBytes("/media/\xFFIPOD\x1b[0m"), "/media/?IPOD?[0m");
    EXPECT_EQ(shownBytes("\xE5\xA4\x9C"), "\xE5\xA4\x9C");
}

// The overwrite question keeps its three lines; the name on the middle one
// is shown like every other.
TEST(shownLinesTest, keepsTheLinesAndCleansEach) {
    EXPECT_EQ(shownLines(u"同名のファイルが存在します。\n\x1b[2J.m4a\n以降同名のファイルを上書きしますか？"),
              "同名のファイルが存在します。\n?[2J.m4a\n以降同名のファイルを上書きしますか？");
    EXPECT_EQ(shownLines(u"a\n"), "a\n");
}

}  // namespace
