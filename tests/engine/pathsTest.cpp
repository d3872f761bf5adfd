#include "engine/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "namedCase.h"
#include "engineTesting.h"
#include "platform/text.h"
#include "tempFolder.h"

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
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

}  // namespace
