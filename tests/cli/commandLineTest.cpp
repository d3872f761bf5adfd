// The arguments and the overwrite answer typed on the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namedCase.h"
#include "cli/commandLine.h"
#include "cli/questionAnswer.h"

namespace {

using fixture::operator<<;  // table rows print as their names

using action = commandOptions::action;

// A row gives the arguments to parse and what should come back. When error is filled, the test
// stops after comparing the message, so the fields after it in a rejected row only fill the places
// and are not compared.
struct argumentCase {
    std::string name;
    std::vector<std::string> args;
    std::string error;  // empty: accepted, as below
    action what;
    overwriteAnswer answer;
    // Nullopt means that no device was given, which differs from an empty one: {"out"} expects
    // nullopt, while {"", "out"} expects "".
    std::optional<std::string> device;
    std::string output;
    // This and m4aOnly have defaults so that rows can leave them off. The values are positional,
    // so a row that sets m4aOnly has to spell out language first, as M4aOnly does with
    // std::nullopt.
    std::optional<uiLanguage> language = std::nullopt;
    bool m4aOnly = false;
};

// The expected message is this text followed by the argument just as typed, so "-y" must come back
// with its single dash. It has to stand above the table, which joins it to the arguments while it
// is being initialised.
const std::string unknownOption = "不明なオプションです: ";

// Several rows fix which rule wins when more than one applies. "--bogus -h" is an error although
// help follows, while "a b c --help" is help although three paths alone are too many. "--list
// --version" complains about --list, not --version. The language may go with --list, but --yes and
// --m4a-only may not. Messages are in Japanese because the test asks for that language.
const std::vector<argumentCase> argumentCases = {
    {"OutputOnly", {"out"}, "", action::transfer, overwriteAnswer::ask, std::nullopt, "out"},
    {"DeviceAndOutput", {"/media/IPOD", "out"}, "", action::transfer, overwriteAnswer::ask, "/media/IPOD", "out"},
    {"Yes", {"--yes", "out"}, "", action::transfer, overwriteAnswer::yes, std::nullopt, "out"},
    {"NoAfterThePaths", {"/media/IPOD", "out", "--no"}, "", action::transfer, overwriteAnswer::no, "/media/IPOD",
     "out"},
    {"EmptyOutputIsLeftToTheCheck", {""}, "", action::transfer, overwriteAnswer::ask, std::nullopt, ""},
    {"EmptyDeviceIsAGivenDevice", {"", "out"}, "", action::transfer, overwriteAnswer::ask, "", "out"},
    {"DashDashEndsOptions", {"--", "--yes", "-x"}, "", action::transfer, overwriteAnswer::ask, "--yes", "-x"},
    {"LoneDashIsAPath", {"-"}, "", action::transfer, overwriteAnswer::ask, std::nullopt, "-"},
    {"Help", {"--help"}, "", action::help, overwriteAnswer::ask, std::nullopt, ""},
    {"UnknownOptionBeforeHelp", {"--bogus", "-h"}, unknownOption + "--bogus", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"HelpAmongOthers", {"a", "b", "c", "--help"}, "", action::help, overwriteAnswer::ask, std::nullopt, ""},
    {"List", {"--list"}, "", action::list, overwriteAnswer::ask, std::nullopt, ""},
    {"ListWithAPath", {"--list", "out"}, "--list は他の引数と一緒に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"ListWithYes", {"--yes", "--list"}, "--list は他の引数と一緒に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"NoArguments", {}, "出力先フォルダが指定されていません。", action::transfer, overwriteAnswer::ask, std::nullopt,
     ""},
    {"YesAndNo", {"--yes", "--no", "out"}, "--yes と --no は同時に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"ThreePaths", {"a", "b", "c"}, "引数が多すぎます。", action::transfer, overwriteAnswer::ask, std::nullopt, ""},
    {"UnknownOption", {"--force", "out"}, unknownOption + "--force", action::transfer, overwriteAnswer::ask,
     std::nullopt, ""},
    {"Version", {"--version"}, "", action::version, overwriteAnswer::ask, std::nullopt, ""},
    {"VersionWithAPath", {"--version", "out"}, "--version は他の引数と一緒に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"ListAndVersion", {"--list", "--version"}, "--list は他の引数と一緒に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"LanguageJapanese", {"--lang", "ja", "out"}, "", action::transfer, overwriteAnswer::ask, std::nullopt, "out",
     uiLanguage::japanese},
    {"LanguageEnglishJoined", {"out", "--lang=en"}, "", action::transfer, overwriteAnswer::ask, std::nullopt, "out",
     uiLanguage::english},
    {"LanguageWithList", {"--lang", "en", "--list"}, "", action::list, overwriteAnswer::ask, std::nullopt, "",
     uiLanguage::english},
    {"LanguageUnknown", {"--lang", "fr", "out"}, "--lang には ja か en を指定して下さい。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"LanguageMissing", {"out", "--lang"}, "--lang には ja か en を指定して下さい。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"LanguageTakesItsValueNotAPath", {"--lang", "en", "a", "b"}, "", action::transfer, overwriteAnswer::ask, "a",
     "b", uiLanguage::english},
    {"SingleDashLetter", {"-y", "out"}, unknownOption + "-y", action::transfer, overwriteAnswer::ask, std::nullopt,
     ""},
    {"M4aOnly", {"--m4a-only", "--no", "/media/IPOD", "out"}, "", action::transfer, overwriteAnswer::no, "/media/IPOD",
     "out", std::nullopt, true},
    {"ListWithM4aOnly", {"--list", "--m4a-only"}, "--list は他の引数と一緒に指定できません。", action::transfer,
     overwriteAnswer::ask, std::nullopt, ""},
    {"VersionWithM4aOnly", {"--m4a-only", "--version"}, "--version は他の引数と一緒に指定できません。",
     action::transfer, overwriteAnswer::ask, std::nullopt, ""},
};

class argumentTest : public testing::TestWithParam<argumentCase> {};

// The message is compared first for every row, and the parsed options only for accepted ones.
TEST_P(argumentTest, parses) {
    const argumentCase& c = GetParam();
    const parsedCommandLine parsed = parseCommandLine(c.args);
    // An accepted row expects an empty message, so a line refused by mistake fails here and shows
    // the reason it was refused.
    EXPECT_EQ(errorMessage(parsed, uiLanguage::japanese), c.error);
    if (!c.error.empty()) return;
    EXPECT_EQ(parsed.options.what, c.what);
    EXPECT_EQ(parsed.options.answer, c.answer);
    EXPECT_EQ(parsed.options.device, c.device);
    EXPECT_EQ(parsed.options.output, c.output);
    EXPECT_EQ(parsed.options.language, c.language);
    EXPECT_EQ(parsed.options.m4aOnly, c.m4aOnly);
}

// The error is told in the language asked for, even when the error comes after.
TEST(argumentTest, anErrorAfterALanguageIsToldInIt) {
    // Parsing fails at --force, yet options.language must already hold English from the two
    // arguments before it. The dereference below relies on that.
    const parsedCommandLine parsed = parseCommandLine({"--lang", "en", "--force"});
    EXPECT_EQ(errorMessage(parsed, *parsed.options.language), "Unknown option: --force");
}

// GoogleTest takes only unique test names made of letters, digits and underscores, so keep the
// name of a new row to that.
INSTANTIATE_TEST_SUITE_P(cli, argumentTest, testing::ValuesIn(argumentCases),
                         fixture::caseName());

// Case and blanks around the answer don't matter, nor does the carriage return left by a CRLF line
// end. The rest must match whole: "ye", "yess" and "y y" are refused, and so is the empty answer
// of a bare Enter.
TEST(answerTest, onlyYesMeansYes) {
    for (const char* yes : {"y", "Y", "yes", "YES", " y ", "Yes\r"}) EXPECT_TRUE(isYes(yes)) << yes;
    for (const char* no : {"", "n", "no", "yess", "ye", "y y", "はい"}) EXPECT_FALSE(isYes(no)) << no;
}

}  // namespace
