// The checks of the device and the output folder on POSIX, where paths are
// bytes taken from the working folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "namedCase.h"
#include "cli/commandSystem.h"
#include "cli/posix/workingFolder.h"
#include "cli/transferChoice.h"
#include "platform/text.h"
#include "tempFolder.h"

namespace {

using fixture::operator<<;  // table rows print as their names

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
    std::string device;  // "@" stands for the tree; empty: none given, none found
    std::string output;
    std::string workingFolder;
    commandProblem own;
    choiceProblem problem;
    std::string source;       // expected, relative to the tree, when accepted
    std::string destination;  // likewise
    bool toMake = false;      // accepted, the output folder to be made
};

constexpr commandProblem ownNone = commandProblem::none;
constexpr choiceProblem engineNone = choiceProblem::none;

const std::vector<choiceCase> choiceCases = {
    {"Accepted", "@/ipod", "@/out", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out"},
    {"RelativeOutputFromWorkingFolder", "@/ipod", "out", "@", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out"},
    {"RelativeDeviceFromWorkingFolder", "ipod", "@/out", "@/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out"},
    {"TrailingSlashes", "@/ipod/", "@/out/", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out/"},
    {"NoIpodFound", "", "@/out", "/", commandProblem::noIpodFound, engineNone, "", ""},
    {"DeviceMissing", "@/gone", "@/out", "/", commandProblem::deviceMissing, engineNone, "", ""},
    {"DeviceWithoutMusicFolder", "@/bare", "@/out", "/", commandProblem::deviceNotIpod, engineNone, "", ""},
    {"MusicIsAFile", "@/notmusic", "@/out", "/", commandProblem::deviceNotIpod, engineNone, "", ""},
    {"DeviceCheckedFirst", "@/bare", "", "/", commandProblem::deviceNotIpod, engineNone, "", ""},
    {"EmptyOutput", "@/ipod", "", "/", ownNone, choiceProblem::folderEmpty, "", ""},
    {"OutputToBeMade", "@/ipod", "@/out/new", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out/new", true},
    {"OutputToBeMadeBesideTheIpod", "@/ipod", "@/new", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/new", true},
    {"OutputAndParentMissing", "@/ipod", "@/gone/new", "/", commandProblem::outputMissing, engineNone, "", ""},
    {"OutputInAFile", "@/ipod", "@/file.txt/new", "/", commandProblem::outputMissing, engineNone, "", ""},
    {"OutputIsAFile", "@/ipod", "@/file.txt", "/", commandProblem::outputIsAFile, engineNone, "", ""},
    {"RelativeOutputWithoutWorkingFolder", "@/ipod", "out", "", commandProblem::outputMissing, engineNone, "", ""},
    // Its bytes are kept on the way through the engine.
    {"OutputNotUtf8", "@/ipod", "@/out\xff", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/out\xff"},
    {"OutputIsTheMusicFolder", "@/ipod", "@/ipod/iPod_Control/Music/", "/", ownNone, choiceProblem::folderInsideMusic, "", ""},
    {"OutputInsideTheMusicFolder", "@/ipod", "@/ipod/iPod_Control/Music/F00", "/", ownNone, choiceProblem::folderInsideMusic, "", ""},
    // Not made first and refused then: nothing is ever made in the iPod's music.
    {"OutputToBeMadeInsideTheMusicFolder", "@/ipod", "@/ipod/iPod_Control/Music/F00/new", "/", ownNone,
     choiceProblem::folderInsideMusic, "", ""},
    {"OutputInsideThroughALink", "@/ipod", "@/music-link/F00", "/", ownNone, choiceProblem::folderInsideMusic, "", ""},
    {"OutputBesideTheMusicFolderOnTheIpod", "@/ipod", "@/ipod", "/", ownNone, engineNone, "/ipod/iPod_Control/Music", "/ipod"},
    // Another folder whose name differs in case only is another folder here.
    {"OutputInAFolderOfOtherCase", "@/ipod", "@/IPOD/iPod_Control/Music/F00", "/", ownNone, engineNone,
     "/ipod/iPod_Control/Music", "/IPOD/iPod_Control/Music/F00"},
    {"OutputInsideThroughTwoDots", "@/ipod", "@/out/../ipod/iPod_Control/Music/F00", "/", ownNone,
     choiceProblem::folderInsideMusic, "", ""},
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
    choiceRequest request;
    if (!c.device.empty()) {
        request.device = placed(c.device, tree);
        request.deviceRoot = enginePathFrom(*request.device, workingFolder);
        request.shownDevice = *request.device;
    }
    request.output = placed(c.output, tree);
    const bool existed = std::filesystem::exists(request.output);
    const checkedChoice choice =
        checkChoices(request, [&](const std::string& path) { return enginePathFrom(path, workingFolder); });
    EXPECT_EQ(static_cast<int>(choice.own), static_cast<int>(c.own));
    EXPECT_EQ(static_cast<int>(choice.problem), static_cast<int>(c.problem));
    EXPECT_EQ(std::filesystem::exists(request.output), existed) << "a check makes nothing";
    if (!choice.accepted()) return;
    EXPECT_EQ(choice.outputToMake, c.toMake);
    EXPECT_EQ(choice.paths.source, platform::fromUtf8Escaped(tree + c.source));
    EXPECT_EQ(choice.paths.destination, platform::fromUtf8Escaped(tree + c.destination));
}

INSTANTIATE_TEST_SUITE_P(cli, choiceTest, testing::ValuesIn(choiceCases),
                         fixture::caseName());

struct parentCase {
    std::string name;
    std::u16string path, parent;
};

const std::vector<parentCase> parentCases = {
    {"Folder", u"/home/me/out", u"/home/me"},
    {"TrailingSlashes", u"/home/me/out//", u"/home/me"},
    {"BelowTheRoot", u"/out", u"/"},
    {"TheRoot", u"/", u""},
    {"OnePart", u"out", u""},
};

class parentTest : public testing::TestWithParam<parentCase> {};

TEST_P(parentTest, isTheFolderAbove) { EXPECT_EQ(platform::toUtf8(parentFolder(GetParam().path)), platform::toUtf8(GetParam().parent)); }

INSTANTIATE_TEST_SUITE_P(cli, parentTest, testing::ValuesIn(parentCases), fixture::caseName());

// The C library's own words, in the user's language where it has them.
TEST(systemMessageTest, isTheLibrarysInTheLanguage) {
    EXPECT_EQ(platform::toUtf8(systemMessage(ENOSPC, uiLanguage::english)), "No space left on device");
    const std::string japanese = platform::toUtf8(systemMessage(ENOSPC, uiLanguage::japanese));
    if (japanese.empty()) GTEST_SKIP() << "no Japanese messages of the C library here (locale ja_JP.UTF-8, libc-l10n)";
    EXPECT_EQ(japanese, "デバイスに空き領域がありません");
}

TEST(resolveTest, relativePathsJoinTheWorkingFolder) {
    EXPECT_EQ(resolveAgainst("music", "/home/me"), "/home/me/music");
    EXPECT_EQ(resolveAgainst("music", "/"), "/music");
    EXPECT_EQ(resolveAgainst("/abs", "/home/me"), "/abs");
    EXPECT_EQ(resolveAgainst("", "/home/me"), "");
}

}  // namespace
