// The arguments, the checks of the device and the output folder, and the
// overwrite answer typed on the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/commandLine.h"
#include "cli/posix/workingFolder.h"
#include "cli/questionAnswer.h"
#include "cli/transferChoice.h"
#include "platform/text.h"
#include "tempFolder.h"

namespace {

using action = commandOptions::action;

struct argumentCase {
    std::string name;
    std::vector<std::string> args;
    std::string error;  // empty: accepted, as below
    action what;
    overwriteAnswer answer;
    std::optional<std::string> device;
    std::string output;
    std::optional<uiLanguage> language = std::nullopt;
};

// Failures name the case, not its bytes.
void PrintTo(const argumentCase& c, std::ostream* os) { *os << c.name; }

const std::string unknownOption = "不明なオプションです: ";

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
};

class argumentTest : public testing::TestWithParam<argumentCase> {};

TEST_P(argumentTest, parses) {
    const argumentCase& c = GetParam();
    const parsedCommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(errorMessage(parsed, uiLanguage::japanese), c.error);
    if (!c.error.empty()) return;
    EXPECT_EQ(parsed.options.what, c.what);
    EXPECT_EQ(parsed.options.answer, c.answer);
    EXPECT_EQ(parsed.options.device, c.device);
    EXPECT_EQ(parsed.options.output, c.output);
    EXPECT_EQ(parsed.options.language, c.language);
}

// The error is told in the language asked for, even when the error comes after.
TEST(argumentTest, anErrorAfterALanguageIsToldInIt) {
    const parsedCommandLine parsed = parseCommandLine({"--lang", "en", "--force"});
    EXPECT_EQ(errorMessage(parsed, *parsed.options.language), "Unknown option: --force");
}

INSTANTIATE_TEST_SUITE_P(cli, argumentTest, testing::ValuesIn(argumentCases),
                         [](const testing::TestParamInfo<argumentCase>& info) { return info.param.name; });

// The choices are checked in a tree of this shape:
//   ipod/iPod_Control/Music/   a device, with a folder F00
//   IPOD/iPod_Control/Music/   another, of the same name in other case
//   music-link                 a link to that music folder
//   bare/                      a volume that is no iPod
//   notmusic/iPod_Control/Music  a file, not a folder
//   out/                       an output folder
//   file.txt                   a file
struct choiceCase {
    std::string name;
    std::string device;  // "@" stands for the tree
    std::string output;
    std::string workingFolder;
    std::string message;
    std::string source;       // expected, relative to the tree, when accepted
    std::string destination;  // likewise
};

void PrintTo(const choiceCase& c, std::ostream* os) { *os << c.name; }

// The main dialog's texts for the same problems.
const std::string chooseIpodMessage = "iPodを選択して下さい。";
const std::string noOutputMessage = "出力先フォルダが指定されていません。";
const std::string missingOutputMessage = "存在する出力先フォルダを選択して下さい。";
const std::string insideMusicMessage = "出力先にiPodの音楽フォルダは指定できません。";

const std::vector<choiceCase> choiceCases = {
    {"Accepted", "@/ipod", "@/out", "/", "", "/ipod/iPod_Control/Music", "/out"},
    {"RelativeOutputFromWorkingFolder", "@/ipod", "out", "@", "", "/ipod/iPod_Control/Music", "/out"},
    {"RelativeDeviceFromWorkingFolder", "ipod", "@/out", "@/", "", "/ipod/iPod_Control/Music", "/out"},
    {"TrailingSlashes", "@/ipod/", "@/out/", "/", "", "/ipod/iPod_Control/Music", "/out/"},
    {"NoDevice", "", "@/out", "/", chooseIpodMessage, "", ""},
    {"DeviceMissing", "@/gone", "@/out", "/", chooseIpodMessage, "", ""},
    {"DeviceWithoutMusicFolder", "@/bare", "@/out", "/", chooseIpodMessage, "", ""},
    {"MusicIsAFile", "@/notmusic", "@/out", "/", chooseIpodMessage, "", ""},
    {"DeviceCheckedFirst", "@/bare", "", "/", chooseIpodMessage, "", ""},
    {"EmptyOutput", "@/ipod", "", "/", noOutputMessage, "", ""},
    {"OutputMissing", "@/ipod", "@/gone", "/", missingOutputMessage, "", ""},
    {"OutputIsAFile", "@/ipod", "@/file.txt", "/", missingOutputMessage, "", ""},
    {"RelativeOutputWithoutWorkingFolder", "@/ipod", "out", "", missingOutputMessage, "", ""},
    // Its bytes are kept on the way through the engine.
    {"OutputNotUtf8", "@/ipod", "@/out\xff", "/", "", "/ipod/iPod_Control/Music", "/out\xff"},
    {"OutputIsTheMusicFolder", "@/ipod", "@/ipod/iPod_Control/Music/", "/", insideMusicMessage, "", ""},
    {"OutputInsideTheMusicFolder", "@/ipod", "@/ipod/iPod_Control/Music/F00", "/", insideMusicMessage, "", ""},
    {"OutputInsideThroughALink", "@/ipod", "@/music-link/F00", "/", insideMusicMessage, "", ""},
    {"OutputBesideTheMusicFolderOnTheIpod", "@/ipod", "@/ipod", "/", "", "/ipod/iPod_Control/Music", "/ipod"},
    // Another folder whose name differs in case only is another folder here.
    {"OutputInAFolderOfOtherCase", "@/ipod", "@/IPOD/iPod_Control/Music/F00", "/", "", "/ipod/iPod_Control/Music",
     "/IPOD/iPod_Control/Music/F00"},
    {"OutputInsideThroughTwoDots", "@/ipod", "@/out/../ipod/iPod_Control/Music/F00", "/", insideMusicMessage, "", ""},
};

class choiceTest : public testing::TestWithParam<choiceCase> {};

std::string placed(const std::string& text, const std::string& tree) {
    return text.compare(0, 1, "@") == 0 ? tree + text.substr(1) : text;
}

TEST_P(choiceTest, checks) {
    const choiceCase& c = GetParam();
    fixture::tempFolder folder;
    const std::string tree = folder.path().string();
    std::filesystem::create_directories(folder / "ipod/iPod_Control/Music/F00");
    std::filesystem::create_directories(folder / "IPOD/iPod_Control/Music/F00");
    std::filesystem::create_directory_symlink(folder / "ipod/iPod_Control/Music", folder / "music-link");
    std::filesystem::create_directories(folder / "bare");
    std::filesystem::create_directories(folder / "notmusic/iPod_Control");
    std::ofstream(folder / "notmusic/iPod_Control/Music") << "x";
    std::filesystem::create_directories(folder / "out");
    std::filesystem::create_directories(tree + "/out\xff");  // exists, but the engine could not reach it
    std::ofstream(folder / "file.txt") << "x";

    const std::string workingFolder = placed(c.workingFolder, tree);
    const checkedChoice choice =
        checkChoices(enginePathFrom(placed(c.device, tree), workingFolder), placed(c.output, tree),
                     [&](const std::string& path) { return enginePathFrom(path, workingFolder); });
    EXPECT_EQ(choice.problem ? platform::toUtf8(textOf(*choice.problem, uiLanguage::japanese)) : "", c.message);
    if (!c.message.empty()) return;
    EXPECT_EQ(choice.paths.source, platform::fromUtf8Escaped(tree + c.source));
    EXPECT_EQ(choice.paths.destination, platform::fromUtf8Escaped(tree + c.destination));
}

INSTANTIATE_TEST_SUITE_P(cli, choiceTest, testing::ValuesIn(choiceCases),
                         [](const testing::TestParamInfo<choiceCase>& info) { return info.param.name; });

TEST(resolveTest, relativePathsJoinTheWorkingFolder) {
    EXPECT_EQ(resolveAgainst("music", "/home/me"), "/home/me/music");
    EXPECT_EQ(resolveAgainst("music", "/"), "/music");
    EXPECT_EQ(resolveAgainst("/abs", "/home/me"), "/abs");
    EXPECT_EQ(resolveAgainst("", "/home/me"), "");
}

TEST(answerTest, onlyYesMeansYes) {
    for (const char* yes : {"y", "Y", "yes", "YES", " y ", "Yes\r"}) EXPECT_TRUE(isYes(yes)) << yes;
    for (const char* no : {"", "n", "no", "yess", "ye", "y y", "はい"}) EXPECT_FALSE(isYes(no)) << no;
}

}  // namespace
