// The checks of the device and the output folder on POSIX, where paths are
// bytes taken from the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "namedCase.h"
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
    std::string device;  // "@" stands for the tree
    std::string output;
    std::string workingFolder;
    std::string message;
    std::string source;       // expected, relative to the tree, when accepted
    std::string destination;  // likewise
};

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
    EXPECT_EQ(choice.problem != choiceProblem::none
                  ? platform::toUtf8(textOf(problemText(choice.problem), uiLanguage::japanese))
                  : "",
              c.message);
    if (!c.message.empty()) return;
    EXPECT_EQ(choice.paths.source, platform::fromUtf8Escaped(tree + c.source));
    EXPECT_EQ(choice.paths.destination, platform::fromUtf8Escaped(tree + c.destination));
}

INSTANTIATE_TEST_SUITE_P(cli, choiceTest, testing::ValuesIn(choiceCases),
                         fixture::caseName());

TEST(resolveTest, relativePathsJoinTheWorkingFolder) {
    EXPECT_EQ(resolveAgainst("music", "/home/me"), "/home/me/music");
    EXPECT_EQ(resolveAgainst("music", "/"), "/music");
    EXPECT_EQ(resolveAgainst("/abs", "/home/me"), "/abs");
    EXPECT_EQ(resolveAgainst("", "/home/me"), "");
}

}  // namespace
