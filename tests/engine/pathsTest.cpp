#include "engine/paths.h"
#include "engine/transferChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engineTesting.h"
#include "namedCase.h"
#include "platform/pathText.h"
#include "platform/text.h"
#include "tempFolder.h"

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#endif

namespace {

using fixture::operator<<;  // table rows print as their names

namespace fs = std::filesystem;
using engineTesting::enginePath;

// Checked in a tree of this shape:
//   ipod/iPod_Control/Music/F00/deeper
//   ipod/iPod_Control/Music2
//   out/
struct insideCase {
    const char* name;
    const char* path;  // relative to the tree
    bool inside;
    std::size_t finalSeparators = 0;
};

const insideCase insideCases[] = {
    {"SameFolder", "ipod/iPod_Control/Music", true},
    {"Below", "ipod/iPod_Control/Music/F00", true},
    {"TwoLevelsBelow", "ipod/iPod_Control/Music/F00/deeper", true},
    {"FinalSeparators", "ipod/iPod_Control/Music/F00", true, 2},
    {"Above", "ipod/iPod_Control", false},
    {"DeviceRoot", "ipod", false},
    {"SiblingWithLongerName", "ipod/iPod_Control/Music2", false},
    {"Elsewhere", "out", false},
    {"Missing", "gone", false},
};

class EnginePathInside : public testing::TestWithParam<insideCase> {
protected:
    EnginePathInside() {
        fs::create_directories(tree / "ipod/iPod_Control/Music/F00/deeper");
        fs::create_directories(tree / "ipod/iPod_Control/Music2");
        fs::create_directories(tree / "out");
    }
    std::u16string at(const std::string& relative) const { return enginePath(tree / relative); }
    std::u16string music() const { return at("ipod/iPod_Control/Music"); }
    fixture::tempFolder tree;
};

TEST_P(EnginePathInside, Answers) {
    const std::u16string path = at(GetParam().path) + std::u16string(GetParam().finalSeparators, platform::pathSeparator);
    EXPECT_EQ(isInsideFolder(path, music()), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePathInside, testing::ValuesIn(insideCases),
                         fixture::caseName());

// Folders are what they are, not what they are called: where the file system
// tells case (POSIX) "DEV" is another folder than "dev"; where it does not
// (Windows) the two names are one folder.
TEST_F(EnginePathInside, OtherCaseIsInsideExactlyWhenItIsTheSameFolder) {
    fs::create_directories(tree / "dev/Music");
    fs::create_directories(tree / "DEV/Music/F00");
    const bool oneFolder = fs::equivalent(tree / "dev", tree / "DEV");
    EXPECT_EQ(isInsideFolder(at("DEV/Music/F00"), at("dev/Music")), oneFolder);
    EXPECT_EQ(isInsideFolder(at("DEV/Music"), at("dev/Music")), oneFolder);
}

TEST_F(EnginePathInside, ThroughALinkItIsStillInside) {
    std::error_code error;
    fs::create_directory_symlink(tree / "ipod/iPod_Control/Music/F00", tree / "out/link", error);
    if (error) GTEST_SKIP() << "no folder links here: " << error.message();
    EXPECT_TRUE(isInsideFolder(at("out/link"), music()));
    EXPECT_TRUE(isInsideFolder(at("out/link/deeper"), music()));
    EXPECT_FALSE(isInsideFolder(at("out"), music()));
}

#ifdef __linux__
// A bind mount shows a folder of the iPod under a name whose parents lead
// elsewhere; done in a mount namespace of this test's own, which goes with it.
TEST_F(EnginePathInside, ABindMountOfASubfolderIsInside) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    fs::create_directories(tree / "out/bound");
    if (::mount((tree / "ipod/iPod_Control/Music/F00").c_str(), (tree / "out/bound").c_str(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "no right to mount here";
    EXPECT_TRUE(isInsideFolder(at("out/bound"), music()));
    EXPECT_TRUE(isInsideFolder(at("out/bound/deeper"), music()));
    EXPECT_FALSE(isInsideFolder(at("out"), music()));
    ::umount2((tree / "out/bound").c_str(), MNT_DETACH);
}
#endif

// ---- the choices of a transfer: nothing is written into the iPod

const char* problemName(choiceProblem problem) {
    switch (problem) {
    case choiceProblem::none: return "none";
    case choiceProblem::noMusicFolder: return "noMusicFolder";
    case choiceProblem::folderTooLong: return "folderTooLong";
    case choiceProblem::folderEmpty: return "folderEmpty";
    case choiceProblem::folderMissing: return "folderMissing";
    case choiceProblem::folderInsideMusic: return "folderInsideMusic";
    case choiceProblem::folderOnDevice: return "folderOnDevice";
    }
    return "?";
}

std::u16string musicOf(const std::u16string& device) { return platform::joinPath(platform::joinPath(device, u"iPod_Control"), u"Music"); }

choiceProblem checkOutput(const std::u16string& device, const std::u16string& output) {
    transferChoice choice{musicOf(device), output, output};
    choice.deviceRoot = device;
    return checkTransferChoice(choice);
}

// The copies go to OUT/Music. Checked in a tree of this shape, with the
// device "ipod" a folder on the same disk as everything else:
//   ipod/iPod_Control/Music/F00, ipod/iPod_Control/iTunes
//   holder/Music/dev/iPod_Control/Music   a device inside a folder named Music
//   out/
//   linked/Music -> ipod/iPod_Control/Music
//   linkedInto/Music -> ipod/iPod_Control/Music/F00
//   linkedAbove/Music -> ipod
struct choiceCase {
    const char* name;
    const char* device;
    const char* output;
    choiceProblem problem;
    bool needsLinks = false;
};

const choiceCase choiceCases[] = {
    {"Elsewhere", "ipod", "out", choiceProblem::none},
    // A copy of an iPod kept in a folder: its copies go beside iPod_Control.
    {"TheDeviceFolderItself", "ipod", "ipod", choiceProblem::none},
    {"TheControlFolder", "ipod", "ipod/iPod_Control", choiceProblem::folderInsideMusic},
    {"InsideTheControlFolder", "ipod", "ipod/iPod_Control/iTunes", choiceProblem::folderInsideMusic},
    {"TheMusicFolder", "ipod", "ipod/iPod_Control/Music", choiceProblem::folderInsideMusic},
    {"InsideTheMusicFolder", "ipod", "ipod/iPod_Control/Music/F00", choiceProblem::folderInsideMusic},
    {"ItsMusicHoldsTheDevice", "holder/Music/dev", "holder", choiceProblem::folderInsideMusic},
    // Its Music does not exist yet: it will be a new folder, holding nothing.
    {"ItsMusicIsStillToBeMade", "holder/Music/dev", "holder/Music", choiceProblem::none},
    {"ItsMusicIsALinkToTheMusicFolder", "ipod", "linked", choiceProblem::folderInsideMusic, true},
    {"ItsMusicIsALinkIntoTheMusicFolder", "ipod", "linkedInto", choiceProblem::folderInsideMusic, true},
    {"ItsMusicIsALinkToTheDevice", "ipod", "linkedAbove", choiceProblem::folderInsideMusic, true},
};

class EngineChoiceOutput : public testing::TestWithParam<choiceCase> {
protected:
    EngineChoiceOutput() {
        fs::create_directories(tree / "ipod/iPod_Control/Music/F00");
        fs::create_directories(tree / "ipod/iPod_Control/iTunes");
        fs::create_directories(tree / "holder/Music/dev/iPod_Control/Music");
        fs::create_directories(tree / "out");
        for (const char* folder : {"linked", "linkedInto", "linkedAbove"}) fs::create_directories(tree / folder);
        fs::create_directory_symlink(tree / "ipod/iPod_Control/Music", tree / "linked/Music", linkError);
        if (!linkError) fs::create_directory_symlink(tree / "ipod/iPod_Control/Music/F00", tree / "linkedInto/Music", linkError);
        if (!linkError) fs::create_directory_symlink(tree / "ipod", tree / "linkedAbove/Music", linkError);
    }
    std::u16string at(const std::string& relative) const { return enginePath(tree / relative); }
    fixture::tempFolder tree;
    std::error_code linkError;
};

TEST_P(EngineChoiceOutput, RefusesEveryFolderWhoseCopiesLandInTheIpod) {
    const choiceCase& c = GetParam();
    if (c.needsLinks && linkError) GTEST_SKIP() << "no folder links here: " << linkError.message();
    EXPECT_STREQ(problemName(checkOutput(at(c.device), at(c.output))), problemName(c.problem));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineChoiceOutput, testing::ValuesIn(choiceCases), fixture::caseName());

// The root of the file system holding the test's folders (a drive's root on
// Windows) is a volume's root; a folder in it is not; nothing is no root.
// The folder above, as the name shows it ('/' stands for the platform's
// separator).
struct parentCase {
    const char* name;
    std::u16string path, parent;
};

const parentCase parentCases[] = {
    {"Folder", u"/home/me/out", u"/home/me"},
    {"TrailingSeparators", u"/home/me/out//", u"/home/me"},
    {"BelowTheRoot", u"/out", u"/"},
    {"TheRoot", u"/", u""},
    {"OnePart", u"out", u""},
#ifdef _WIN32
    {"BelowADrive", u"\\\\?\\E:\\iPod_Control", u"\\\\?\\E:\\"},
    {"TheDrive", u"\\\\?\\E:\\", u""},
#endif
};

std::u16string withSeparators(std::u16string path) {
    if (path.compare(0, 4, u"\\\\?\\") == 0) return path;
    for (char16_t& unit : path)
        if (unit == u'/') unit = platform::pathSeparator;
    return path;
}

class EngineParentFolder : public testing::TestWithParam<parentCase> {};

TEST_P(EngineParentFolder, IsTheFolderAboveByName) {
    EXPECT_EQ(platform::toUtf8(platform::parentFolder(withSeparators(GetParam().path))),
              platform::toUtf8(withSeparators(GetParam().parent)));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineParentFolder, testing::ValuesIn(parentCases), fixture::caseName());

TEST(EngineVolumeRoot, TheRootOfTheFileSystemAndNotAFolderInIt) {
    fixture::tempFolder tree;
    EXPECT_TRUE(isVolumeRoot(enginePath(tree.path().root_path())));
    EXPECT_FALSE(isVolumeRoot(enginePath(tree.path())));
    EXPECT_FALSE(isVolumeRoot(enginePath(tree / "gone")));
}

#ifdef __linux__
// A mounted iPod: a tmpfs volume of its own in a mount namespace of this
// test's own, which goes with it.
//   volume/                           the mount, a device of its own
//   volume/iPod_Control/Music/F00
//   volume/backup/
//   volume/kept/iPod_Control/Music    a copy of an iPod kept on that volume
//   out/, out/bound                   elsewhere; bound shows volume/backup
//   volumeLink -> volume, keptLink -> volume/kept
struct volumeCase {
    const char* name;
    const char* device;
    const char* output;
    choiceProblem problem;
};

const volumeCase volumeCases[] = {
    {"TheVolumesRoot", "volume", "volume", choiceProblem::folderOnDevice},
    {"AFolderOfTheVolume", "volume", "volume/backup", choiceProblem::folderOnDevice},
    {"TheVolumeThroughABindMount", "volume", "out/bound", choiceProblem::folderOnDevice},
    {"TheVolumeThroughALink", "volumeLink", "volume/backup", choiceProblem::folderOnDevice},
    {"AnotherVolume", "volume", "out", choiceProblem::none},
    // The music folder's own message comes first.
    {"TheControlFolderOfTheVolume", "volume", "volume/iPod_Control", choiceProblem::folderInsideMusic},
    // A folder that holds iPod_Control on a larger disk keeps the first rule only.
    {"ACopyKeptInAFolderOfTheVolume", "volume/kept", "volume/backup", choiceProblem::none},
    {"ACopyReachedThroughALink", "keptLink", "volume/backup", choiceProblem::none},
    {"TheMusicFolderOfACopyKept", "volume/kept", "volume/kept/iPod_Control/Music", choiceProblem::folderInsideMusic},
};

class EngineChoiceOnDevice : public testing::TestWithParam<volumeCase> {
protected:
    void SetUp() override {
        fs::create_directories(tree / "volume");
        fs::create_directories(tree / "out/bound");
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of its own here: " << std::strerror(errno);
        if (::mount("tidewren-ipod", (tree / "volume").c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no right to mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
        fs::create_directories(tree / "volume/iPod_Control/Music/F00");
        fs::create_directories(tree / "volume/backup");
        fs::create_directories(tree / "volume/kept/iPod_Control/Music");
        fs::create_directory_symlink(tree / "volume", tree / "volumeLink");
        fs::create_directory_symlink(tree / "volume/kept", tree / "keptLink");
        ASSERT_EQ(::mount((tree / "volume/backup").c_str(), (tree / "out/bound").c_str(), nullptr, MS_BIND, nullptr), 0);
    }
    void TearDown() override {
        if (!mounted) return;
        ::umount2((tree / "out/bound").c_str(), MNT_DETACH);
        ::umount2((tree / "volume").c_str(), MNT_DETACH);
    }
    std::u16string at(const std::string& relative) const { return enginePath(tree / relative); }
    fixture::tempFolder tree;
    bool mounted = false;
};

TEST_P(EngineChoiceOnDevice, RefusesTheMountedIpodsVolume) {
    const volumeCase& c = GetParam();
    EXPECT_STREQ(problemName(checkOutput(at(c.device), at(c.output))), problemName(c.problem));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineChoiceOnDevice, testing::ValuesIn(volumeCases), fixture::caseName());

TEST_F(EngineChoiceOnDevice, OnlyTheMountsRootIsTheRootOfAVolume) {
    EXPECT_TRUE(isVolumeRoot(at("volume")));
    EXPECT_TRUE(isVolumeRoot(at("volumeLink")));
    EXPECT_FALSE(isVolumeRoot(at("volume/kept")));
    // ".." of a link is the folder above its target, not above the link.
    EXPECT_FALSE(isVolumeRoot(at("keptLink")));
}
#endif

}  // namespace
