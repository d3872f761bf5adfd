// The checks of the device and the output folder on POSIX, where paths are
// bytes taken from the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#endif

#include "namedCase.h"
#include "cli/posix/workingFolder.h"
#include "cli/transferChoice.h"
#include "platform/text.h"
#include "tempFolder.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// The choices are checked in a tree of this shape:
//   ipod/iPod_Control/Music/   a device, with a folder F00 (and iTunes beside Music)
//   IPOD/iPod_Control/Music/   another, of the same name in other case
//   music-link                 a link to that music folder
//   bare/                      a volume that is no iPod
//   notmusic/iPod_Control/Music  a file, not a folder
//   out/                       an output folder
//   file.txt                   a file
//   holder/Music/dev/iPod_Control/Music  a device in a folder named Music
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
const std::string onDeviceMessage = "出力先にiPodのドライブは指定できません。";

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
    // The copies go to OUTPUT/Music: they would land in the music folder.
    {"OutputIsTheControlFolder", "@/ipod", "@/ipod/iPod_Control", "/", insideMusicMessage, "", ""},
    {"OutputInsideTheControlFolder", "ipod", "ipod/iPod_Control/iTunes", "@", insideMusicMessage, "", ""},
    {"OutputWhoseMusicHoldsTheDevice", "@/holder/Music/dev", "@/holder", "/", insideMusicMessage, "", ""},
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
    std::filesystem::create_directories(folder / "ipod/iPod_Control/iTunes");
    std::filesystem::create_directories(folder / "holder/Music/dev/iPod_Control/Music");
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

#ifdef __linux__
// A mounted iPod, its own tmpfs volume in a mount namespace of the test's
// own: no output on that volume, however named; a copy of an iPod kept in
// a folder of a volume leaves the rest of that volume to the copies.
TEST(choiceOnDeviceTest, refusesTheMountedIpodsVolumeOnly) {
    fixture::tempFolder folder;
    const std::string tree = folder.path().string();
    std::filesystem::create_directories(folder / "ipod");
    std::filesystem::create_directories(folder / "out");
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here: " << std::strerror(errno);
    if (::mount("tidewren-ipod", (tree + "/ipod").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no right to mount a tmpfs here: " << std::strerror(errno);
    std::filesystem::create_directories(folder / "ipod/iPod_Control/Music");
    std::filesystem::create_directories(folder / "ipod/backup");
    std::filesystem::create_directories(folder / "ipod/kept/iPod_Control/Music");
    const auto messageFor = [&](const std::string& device, const std::string& output) {
        const checkedChoice choice =
            checkChoices(enginePathFrom(tree + device, "/"), tree + output,
                         [](const std::string& path) { return enginePathFrom(path, "/"); });
        return choice.problem == choiceProblem::none
                   ? std::string()
                   : platform::toUtf8(textOf(problemText(choice.problem), uiLanguage::japanese));
    };
    EXPECT_EQ(messageFor("/ipod", "/ipod"), onDeviceMessage);
    EXPECT_EQ(messageFor("/ipod/", "/ipod/backup"), onDeviceMessage);
    EXPECT_EQ(messageFor("/ipod", "/out/../ipod/backup"), onDeviceMessage);
    EXPECT_EQ(messageFor("/ipod", "/out"), "");
    EXPECT_EQ(messageFor("/ipod/kept", "/ipod/backup"), "");
    ::umount2((tree + "/ipod").c_str(), MNT_DETACH);
}
#endif

TEST(resolveTest, relativePathsJoinTheWorkingFolder) {
    EXPECT_EQ(resolveAgainst("music", "/home/me"), "/home/me/music");
    EXPECT_EQ(resolveAgainst("music", "/"), "/music");
    EXPECT_EQ(resolveAgainst("/abs", "/home/me"), "/abs");
    EXPECT_EQ(resolveAgainst("", "/home/me"), "");
}

}  // namespace
