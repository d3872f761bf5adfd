// Copies onto a volume that is full before the track's folders are made:
// the copy's report gives the volume's reason. Mounting the small volume
// needs the right to mount (as CI's root has); elsewhere the test says why
// it did not run.
#include <gtest/gtest.h>

#include <cerrno>

#include "../transferRig.h"
#include "smallVolume.h"

namespace {

using namespace engineTesting;

// Room for the output's root and its Music folder only: the artist folder
// cannot be made, and the copy then finds its folder missing. The report
// must say the disk is full, not that a folder is missing.
TEST(EngineFullVolume, AFolderThatCannotBeMadeGivesItsOwnReason) {
    transferRig rig;
    const fixture::smallVolume volume(rig.output.path(), "nr_inodes=2");
    if (!volume.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << volume.whyNot();
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    rig.command.run();
    ASSERT_EQ(rig.target.files.size(), 1u);
    const fileReport& failed = rig.target.files[0];
    EXPECT_EQ(failed.result, FILE_COPY_FAILED);
    EXPECT_EQ(failed.cause, fileCause::writeFailed);
    EXPECT_EQ(failed.systemError, ENOSPC);
}

}  // namespace
