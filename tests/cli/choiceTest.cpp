// The checks of the device and the output folder on POSIX, where paths are
// bytes taken from the working folder.
#include <gtest/gtest.h>

#include <cerrno>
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
#include "cli/commandSystem.h"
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
const std::string onDeviceMessage = "出力先にiPodのドライブは指定できません。";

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
    // The copies go to OUTPUT/Music: they would land in the music folder.
    {"OutputIsTheControlFolder", "@/ipod", "@/ipod/iPod_Control", "/", ownNone, choiceProblem::folderInsideMusic, "", ""},
    {"OutputInsideTheControlFolder", "ipod", "ipod/iPod_Control/iTunes", "@", ownNone, choiceProblem::folderInsideMusic,
     "", ""},
    {"OutputWhoseMusicHoldsTheDevice", "@/holder/Music/dev", "@/holder", "/", ownNone, choiceProblem::folderInsideMusic,
     "", ""},
    // Made beside the folder that holds the device: only its own Music, new, takes copies.
    {"OutputToBeMadeBesideAMusicThatHoldsTheDevice", "@/holder/Music/dev", "@/holder/new", "/", ownNone, engineNone,
     "/holder/Music/dev/iPod_Control/Music", "/holder/new", true},
    {"OutputToBeMadeInTheControlFolder", "@/ipod", "@/ipod/iPod_Control/new", "/", ownNone,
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
        choiceRequest request;
        request.device = tree + device;
        request.deviceRoot = enginePathFrom(*request.device, "/");
        request.output = tree + output;
        const checkedChoice choice =
            checkChoices(request, [](const std::string& path) { return enginePathFrom(path, "/"); });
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
