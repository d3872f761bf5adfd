// Copies onto a small file system of its own: one cut short by a full
// disk, and one whole between two kinds of file system, where the kernel
// has no copy of its own. Mounting one needs the right to mount (as CI's
// root has); elsewhere the tests say why they did not run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/copyFile.h"
#include "smallVolume.h"
#include "tempFolder.h"

namespace {

namespace fs = std::filesystem;

using fixture::smallVolume;

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlatformCopyOntoFullDisk, KeepsTheEarlierCopyAndLeavesNothingElse) {
    fixture::tempFolder folder;
    smallVolume volume(folder / "small");
    if (!volume.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << volume.whyNot();
    std::ofstream(folder / "track.m4a", std::ios::binary) << std::string(1 << 20, 'n');
    std::ofstream(folder / "small" / "copy.m4a", std::ios::binary) << "the earlier copy";

    // The write fails on the destination's side, and says so.
    platform::readableFile track;
    ASSERT_TRUE(track.open((folder / "track.m4a").u16string().c_str()));
    for (const char* name : {"copy.m4a", "new.m4a"}) {
        platform::partialCopy partial;
        ASSERT_TRUE(partial.create((folder / "small" / name).u16string()));
        const platform::copyOutcome copied = platform::copyRange(track, partial.file(), 0, 1 << 20);
        EXPECT_EQ(copied.failed, platform::copySide::destination) << name;
        EXPECT_EQ(copied.error, ENOSPC) << name;
    }

    EXPECT_EQ(contentsOf(folder / "small" / "copy.m4a"), "the earlier copy");
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder / "small")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{"copy.m4a"});
}

// The pieces of a copy arrive at their own offsets in any order, as a
// rescue fills in what a first pass could not read.
TEST(PlatformCopyOntoAnotherFileSystem, PutsEachRangeAtItsOffset) {
    fixture::tempFolder folder;
    smallVolume volume(folder / "small", "size=4m");
    if (!volume.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << volume.whyNot();
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    std::ofstream(folder / "track.m4a", std::ios::binary) << bytes;

    platform::readableFile track;
    ASSERT_TRUE(track.open((folder / "track.m4a").u16string().c_str()));
    platform::partialCopy partial;
    ASSERT_TRUE(partial.create((folder / "small" / "copy.m4a").u16string()));
    for (const auto& [from, to] : {std::pair<std::uint64_t, std::uint64_t>{600000, 1 << 20}, {0, 300000}, {300000, 600000}}) {
        const platform::copyOutcome copied = platform::copyRange(track, partial.file(), from, to);
        EXPECT_EQ(copied.failed, platform::copySide::none) << from;
        EXPECT_EQ(copied.copied, to - from) << from;
    }
    ASSERT_EQ(partial.place((folder / "small" / "copy.m4a").u16string(), platform::placing::asNew),
              platform::placeResult::placed);
    EXPECT_TRUE(contentsOf(folder / "small" / "copy.m4a") == bytes) << "every byte at its offset";
}

}  // namespace
