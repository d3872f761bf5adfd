// The whole library's run over the copies of an earlier run, over a music
// folder that holds a link, over an iPod that goes away, and as a dry run.
// (The runs over sectors that fail are in tests/device, on a FUSE view.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/copyWriting.h"
#include "folderLock.h"
#include "namedCase.h"
#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "recordingCatalog.h"
#include "transferRig.h"

namespace {

using fixture::operator<<;  // table rows print as their names

using namespace engineTesting;
namespace fs = std::filesystem;

const char* const songCopy = "Music/A/B/07 Song.m4a";

struct libraryRig : transferRig {
    libraryRig() {
        command.reading = libraryReading::wholeLibrary;
        command.catalog = &catalog;
        command.pauseBeforeCopy = nullptr;
    }
    recordingCatalog catalog;
};

std::int64_t modifiedOf(const fs::path& file) {
    platform::readableFile opened;
    EXPECT_TRUE(opened.open(enginePath(file).c_str()));
    return opened.times().modified;
}

void setModified(const fs::path& file, std::int64_t nanoseconds) {
    platform::writableFile opened;
    ASSERT_TRUE(opened.openExisting(enginePath(file)));
    ASSERT_TRUE(opened.setTimes({nanoseconds, nanoseconds}));
    ASSERT_TRUE(opened.close());
}

// A copy that an earlier run left, as the test makes it (of song unless
// another path is given).
void earlierCopy(const libraryRig& rig, const std::string& content, std::int64_t modified,
                 const std::string& path = songCopy) {
    fs::create_directories(rig.outputFile(path).parent_path());
    fixture::writeFile(rig.outputFile(path).string(), content);
    setModified(rig.outputFile(path), modified);
}

std::int64_t sourceTime(const libraryRig& rig) { return modifiedOf(rig.library.music() / "F00/ABCD.m4a"); }

TEST(EngineEarlierCopy, AWholeOneIsKeptWithoutTheQuestion) {
    libraryRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    earlierCopy(rig, trackBytes(song), sourceTime(rig));
    rig.target.answer = true;

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_TRUE(rig.target.questions.empty());
    ASSERT_EQ(rig.target.files.size(), 1u);
    const fileReport& kept = rig.target.files[0];
    EXPECT_EQ(kept.result, FILE_SKIPPED);
    EXPECT_EQ(kept.cause, fileCause::alreadyCopied);
    EXPECT_TRUE(kept.destinationExisted);
    EXPECT_EQ(u8(kept.copyPath), songCopy);
    EXPECT_EQ(rig.catalog.copies, std::vector<std::u16string>{u16(songCopy)}) << "the tables list it";
}

struct differingCase {
    const char* name;
    bool sameSize;
    std::int64_t laterBy;  // nanoseconds after the source's time
};

// Only a copy of the same size and time is the track's: one that differs
// in either is asked about, as the Windows program asks about any.
const differingCase differingCases[] = {
    {"InSize", false, 0},
    {"InTime", true, 60 * std::int64_t{1000000000}},
    {"InTimeByTwoSeconds", true, 2 * std::int64_t{1000000000}},
};

class EngineEarlierCopyThatDiffers : public testing::TestWithParam<differingCase> {};

TEST_P(EngineEarlierCopyThatDiffers, IsAskedAbout) {
    libraryRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    const std::string content = GetParam().sameSize ? std::string(trackBytes(song).size(), 'x') : "old";
    earlierCopy(rig, content, sourceTime(rig) + GetParam().laterBy);
    rig.target.answer = false;

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.target.questions.size(), 1u);
    ASSERT_EQ(rig.target.files.size(), 1u);
    EXPECT_EQ(rig.target.files[0].result, FILE_SKIPPED);
    EXPECT_EQ(rig.target.files[0].cause, fileCause::none);
    EXPECT_EQ(readAll(rig.outputFile(songCopy)), content);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineEarlierCopyThatDiffers, testing::ValuesIn(differingCases), fixture::caseName());

// A damaged copy carries its source's time and the mark: the track is tried
// again without a question and, read whole now, replaces it with its own time.
TEST(EngineEarlierCopy, ADamagedOneIsReplacedWithoutTheQuestion) {
    libraryRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    earlierCopy(rig, std::string(trackBytes(song).size(), '\0'), sourceTime(rig) + DAMAGED_TIME_MARK);

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_TRUE(rig.target.questions.empty());
    ASSERT_EQ(rig.target.files.size(), 1u);
    EXPECT_EQ(rig.target.files[0].result, FILE_COPIED);
    EXPECT_EQ(rig.target.files[0].unreadableBytes, 0u);
    EXPECT_EQ(readAll(rig.outputFile(songCopy)), trackBytes(song));
    EXPECT_EQ(modifiedOf(rig.outputFile(songCopy)), sourceTime(rig));
    EXPECT_EQ(fs::is_empty(rig.outputFile("Music/A/B")), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(rig.outputFile("Music/A/B")), fs::directory_iterator()), 1);
}

// The Windows program's reading asks about a damaged copy as about any.
TEST(EngineEarlierCopy, TheWindowsProgramAsksAboutEveryCopyInTheWay) {
    libraryRig rig;
    rig.command.reading = libraryReading::windowsProgram;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    earlierCopy(rig, trackBytes(song), sourceTime(rig));
    rig.command.run();
    EXPECT_EQ(rig.target.questions.size(), 1u);
}

// A replacement that fails (the album folder can no longer be written)
// leaves the earlier copy, which the report names and the tables list.
TEST(EngineEarlierCopy, OneThatAFailedReplacementLeavesIsStillACopy) {
    libraryRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    earlierCopy(rig, "old", sourceTime(rig));
    rig.target.answer = true;
    {
        const folderLock readOnly(rig.outputFile("Music/A/B"), fs::perms::owner_read | fs::perms::owner_exec);
        rig.command.run();
    }
    if (readAll(rig.outputFile(songCopy)) != "old") GTEST_SKIP() << "this platform writes into a read-only folder";
    ASSERT_EQ(rig.target.files.size(), 1u);
    const fileReport& failed = rig.target.files[0];
    EXPECT_EQ(failed.result, FILE_COPY_FAILED);
    EXPECT_EQ(failed.cause, fileCause::writeFailed);
    EXPECT_NE(failed.systemError, 0);
    EXPECT_EQ(u8(failed.copyPath), songCopy);
    EXPECT_EQ(rig.catalog.copies, std::vector<std::u16string>{u16(songCopy)});
}

// A track that is new gets no copyPath when its copy fails: nothing of it is there.
TEST(EngineEarlierCopy, ANewCopyThatFailsLeavesNoPath) {
    libraryRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    fs::create_directories(rig.outputFile("Music/A/B"));
    {
        const folderLock readOnly(rig.outputFile("Music/A/B"), fs::perms::owner_read | fs::perms::owner_exec);
        rig.command.run();
    }
    if (fs::exists(rig.outputFile(songCopy))) GTEST_SKIP() << "this platform writes into a read-only folder";
    ASSERT_EQ(rig.target.files.size(), 1u);
    EXPECT_EQ(rig.target.files[0].result, FILE_COPY_FAILED);
    EXPECT_TRUE(rig.target.files[0].copyPath.empty());
    EXPECT_TRUE(rig.catalog.copies.empty());
}

// What a run that was killed left: its temporary files, in the folders a
// run writes to; a dry run leaves them be.
TEST(EngineStalePartials, AreSweptFromTheFoldersARunWritesTo) {
    for (const bool dry : {false, true}) {
        libraryRig rig;
        rig.command.dryRun = dry;
        rig.library.add("F00/ABCD.m4a", trackBytes(song));
        fs::create_directories(rig.outputFile("Music/A/B"));
        const std::string stale[] = {"Music/A/B/07 Song.m4a.partial-4000000000-1", "library.csv.partial-4000000000-2"};
        for (const std::string& name : stale) fixture::writeFile(rig.outputFile(name).string(), "half");
        rig.command.run();
        for (const std::string& name : stale) EXPECT_EQ(fs::exists(rig.outputFile(name)), dry) << name;
    }
}

struct linkCase {
    const char* name;
    libraryReading reading;
};

const linkCase linkCases[] = {
    {"WholeLibrary", libraryReading::wholeLibrary},
    {"WindowsProgram", libraryReading::windowsProgram},
};

class EngineLinkInTheMusicFolder : public testing::TestWithParam<linkCase> {};

// A link on the iPod could lead to any file the user can read: it is no
// track, and it is never read.
TEST_P(EngineLinkInTheMusicFolder, IsNoTrackAndIsNeverFollowed) {
    libraryRig rig;
    rig.command.reading = GetParam().reading;
    const fixture::tempFolder elsewhere;
    fixture::writeFile((elsewhere / "Outside.m4a").string(), trackBytes({"Outside Device", "X", "Y", 1}));
    fs::create_directories(rig.library.music() / "F00");
    std::error_code error;
    fs::create_symlink(elsewhere / "Outside.m4a", rig.library.music() / "F00/LINK.m4a", error);
    if (error) GTEST_SKIP() << "no file links here: " << error.message();

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    ASSERT_EQ(rig.target.files.size(), 1u);
    EXPECT_EQ(rig.target.files[0].result, FILE_UNSUPPORTED);
    EXPECT_EQ(rig.target.files[0].cause, fileCause::link);
    EXPECT_TRUE(fs::is_empty(rig.output.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineLinkInTheMusicFolder, testing::ValuesIn(linkCases), fixture::caseName());

// The music folder goes away after the first track (the iPod unmounted):
// the walk stops there with one note, no line for the rest, no track
// called missing, and the catalogue never hears that the walk saw all.
TEST(EngineDeviceGone, EndsTheWalkWithOneNote) {
    libraryRig rig;
    for (int i = 0; i < 6; ++i) rig.library.add("F00/T00" + std::to_string(i) + ".m4a", trackBytes({"T" + std::to_string(i), "A", "B", i + 1}));
    const fs::path music = rig.library.music(), away = music.parent_path() / "Away";
    bool moved = false;
    rig.target.onFileDone = [&] {
        std::error_code error;
        if (!moved) fs::rename(music, away, error);
        moved = moved || !error;
    };

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    if (!moved) GTEST_SKIP() << "this platform does not move a folder that is being listed";
    fs::rename(away, music);
    EXPECT_EQ(rig.target.files.size(), 1u);
    EXPECT_TRUE(rig.target.folders.empty());
    EXPECT_EQ(rig.target.notes, (std::vector<runEvent>{runEvent::started, runEvent::deviceLost}));
    EXPECT_EQ(rig.command.fileCount - rig.command.processedCount, 5u) << "what the front end says is not copied";
    EXPECT_FALSE(rig.catalog.askedForMissing);
}

// A dry run names every track and tells what would become of it; it writes
// nothing, asks nothing and lists nothing.
TEST(EngineDryRun, NamesEveryTrackAndWritesNothing) {
    libraryRig rig;
    rig.command.dryRun = true;
    rig.library.add("F00/AAAA.m4a", trackBytes({"One", "A", "B", 1}));
    rig.library.add("F01/BBBB.m4a", trackBytes({"Two", "A", "B", 2}));
    rig.library.add("F02/CCCC.m4a", trackBytes({"Three", "C", "D", 3}));
    rig.library.add("F02/DDDD.m4a", trackBytes({"Three", "C", "D", 3, "another"}));
    earlierCopy(rig, trackBytes({"One", "A", "B", 1}), modifiedOf(rig.library.music() / "F00/AAAA.m4a"),
                "Music/A/B/01 One.m4a");
    fixture::writeFile(rig.outputFile("Music/A/B/02 Two.m4a").string(), "differs");

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_TRUE(rig.target.questions.empty());
    std::vector<std::string> outcomes;
    for (const fileReport& file : rig.target.files)
        outcomes.push_back(std::to_string(file.result) + " " + u8(file.copyPath) + (file.destinationExisted ? " existed" : ""));
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"0 Music/A/B/02 Two.m4a existed", "0 Music/C/D/03 Three (2).m4a",
                                                  "0 Music/C/D/03 Three.m4a", "1 Music/A/B/01 One.m4a existed"}));
    EXPECT_FALSE(fs::exists(rig.outputFile("Music/C"))) << "no folder made";
    EXPECT_EQ(readAll(rig.outputFile("Music/A/B/02 Two.m4a")), "differs");
    EXPECT_TRUE(rig.catalog.copies.empty());
}

}  // namespace
