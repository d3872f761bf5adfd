// The engine on a failing iPod: each damaged track's report to the byte,
// every readable sector in its copy, the retry at the end of the run, and
// an iPod that goes away part-way.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/copyWriting.h"
#include "engine/ferrixCommand.h"
#include "failingIpod.h"
#include "failingSample.h"
#include "namedCase.h"
#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "recordingTarget.h"
#include "tempFolder.h"

namespace fs = std::filesystem;

namespace {

using fixture::operator<<;  // table rows print as their names

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const std::u16string& text) { return fs::path(text).u8string(); }

// The source with zeros where sectors could not be read: what its copy must be.
std::string withZeros(std::string bytes, const std::vector<std::pair<std::size_t, std::size_t>>& lost) {
    for (const auto& [start, end] : lost) std::fill(bytes.begin() + start, bytes.begin() + end, '\0');
    return bytes;
}

std::int64_t modifiedOf(const fs::path& file) {
    platform::readableFile opened;
    EXPECT_TRUE(opened.open(file.u16string().c_str()));
    return opened.times().modified;
}

// A run of the whole library over the device, as the command makes it.
class rescueRun {
public:
    explicit rescueRun(const fs::path& music) : source(music.u16string()), destination(output.text()),
                                                command(source.c_str(), destination.c_str()), target(command) {
        command.reading = libraryReading::wholeLibrary;
        command.pauseBeforeCopy = nullptr;
        command.progressWindow = &target;
    }
    int run() { return command.run(); }
    std::map<std::string, fileReport> byEntry() const {
        std::map<std::string, fileReport> reports;
        for (const fileReport& file : target.files) reports[utf8(file.entryName)] = file;
        return reports;
    }

    fixture::tempFolder output;
    std::u16string source, destination;
    ferrixCommand command;
    recordingTarget target;
};

class deviceTest : public testing::Test {
protected:
    void SetUp() override { fixture::makeFailingSample(folder / "source"); }
    fs::path sourceTrack(const std::string& relative) const { return folder / "source/iPod_Control/Music" / relative; }

    fixture::tempFolder folder;
};

TEST_F(deviceTest, EveryReadableSectorIsCopiedAndEachDamagedTrackReportedOnce) {
    fixture::failingIpod ipod(folder / "source", folder / "ipod", fixture::damagedTrackFaults());
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    rescueRun rescue(ipod.music());

    EXPECT_EQ(rescue.run(), RUN_ENDED);
    EXPECT_EQ(rescue.target.notes, (std::vector<runEvent>{runEvent::started, runEvent::ended}));
    EXPECT_EQ(rescue.target.files.size(), rescue.command.fileCount) << "one report for each file";
    std::map<std::string, fileReport> reports = rescue.byEntry();

    // Sectors 585 to 587, and 1367 to 1484: the sectors the bad bytes touch.
    const std::vector<std::pair<std::size_t, std::size_t>> lost = {{299520, 301056}, {699904, 760320}};
    const fileReport& damaged = reports["DAMG.mp3"];
    EXPECT_EQ(damaged.result, FILE_COPIED);
    EXPECT_EQ(damaged.cause, fileCause::readFailed);
    EXPECT_EQ(damaged.systemError, EIO);
    EXPECT_EQ(damaged.unreadableBytes, 1536u + 60416u);
    const fs::path damagedCopy = rescue.output.path() / fs::u8path(utf8(damaged.copyPath));
    EXPECT_TRUE(contentsOf(damagedCopy) == withZeros(contentsOf(sourceTrack("F05/DAMG.mp3")), lost));
    EXPECT_EQ(modifiedOf(damagedCopy), modifiedOf(sourceTrack("F05/DAMG.mp3")) + DAMAGED_TIME_MARK)
        << "marked, so that the next run tries it again";

    const fileReport& dead = reports["DEAD.mp3"];
    EXPECT_EQ(dead.result, FILE_COPY_FAILED);
    EXPECT_EQ(dead.cause, fileCause::readFailed);
    EXPECT_EQ(dead.systemError, EIO);
    EXPECT_TRUE(dead.copyPath.empty());

    // Its kind could not be seen: a read failure, copied under the defaults.
    const fileReport& head = reports["HEAD.mp3"];
    EXPECT_EQ(head.result, FILE_COPIED);
    EXPECT_EQ(head.unreadableBytes, 4096u);
    EXPECT_EQ(utf8(head.copyPath).rfind("Music/Unknown Artist/Unknown Album/Unknown", 0), 0u) << utf8(head.copyPath);
    EXPECT_TRUE(contentsOf(rescue.output.path() / fs::u8path(utf8(head.copyPath))) ==
                withZeros(contentsOf(sourceTrack("F05/HEAD.mp3")), {{0, 4096}}));

    // What the disk does not give of it is missing from it, not cut off
    // (FUSE gives the rest of the last pages it read as zeros: they count
    // as read).
    const fileReport& cut = reports["SHRT.mp3"];
    EXPECT_EQ(cut.result, FILE_COPIED);
    EXPECT_GT(cut.unreadableBytes, fs::file_size(sourceTrack("F05/SHRT.mp3")) - 100000 - (64u << 10));
    EXPECT_TRUE(contentsOf(rescue.output.path() / fs::u8path(utf8(cut.copyPath))) ==
                withZeros(contentsOf(sourceTrack("F05/SHRT.mp3")), {{100000, fs::file_size(sourceTrack("F05/SHRT.mp3"))}}));

    // Healed on its second read, read whole at the retry, slow, or sound:
    // whole copies with their sources' times.
    for (const char* whole : {"HEAL.mp3", "REST.mp3", "SLOW.mp3", "BQXZ.m4a"}) {
        const fileReport& report = reports[whole];
        EXPECT_EQ(report.result, FILE_COPIED) << whole;
        EXPECT_EQ(report.unreadableBytes, 0u) << whole;
        const fs::path copy = rescue.output.path() / fs::u8path(utf8(report.copyPath));
        const fs::path source = sourceTrack(utf8(report.sourcePath));
        EXPECT_TRUE(contentsOf(copy) == contentsOf(source)) << whole;
        EXPECT_EQ(modifiedOf(copy), modifiedOf(source)) << whole;
    }
    EXPECT_EQ(utf8(rescue.target.files[rescue.target.files.size() - 2].entryName), "REST.mp3") << "reported after the retry";

    for (const auto& entry : fs::recursive_directory_iterator(rescue.output.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

struct unplugCase {
    const char* name;
    const char* error;
    const char* after;  // bytes read before the unplug
};

class deviceUnplugTest : public deviceTest, public testing::WithParamInterface<unplugCase> {};

// The iPod goes away half-way through a track: the run stops there, with
// one note and no report for the rest, and leaves no temporary file. The
// system answers status calls from what it remembers, as it does for a disk
// whose device is gone.
TEST_P(deviceUnplugTest, EndsTheWalkWithOneNote) {
    fixture::failingIpod ipod(folder / "source", folder / "ipod",
                              {"--unplug-after", GetParam().after, "--unplug-error", GetParam().error},
                              {"-o", "attr_timeout=600,entry_timeout=600"});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    rescueRun rescue(ipod.music());

    EXPECT_EQ(rescue.run(), RUN_ENDED);
    EXPECT_EQ(rescue.target.notes, (std::vector<runEvent>{runEvent::started, runEvent::deviceLost}));
    EXPECT_TRUE(rescue.target.folders.empty()) << "no line for the folders after it";
    EXPECT_LT(rescue.command.processedCount, rescue.command.fileCount);
    EXPECT_EQ(rescue.target.files.size(), rescue.command.processedCount);
    for (const fileReport& file : rescue.target.files) {
        EXPECT_EQ(file.result, FILE_COPIED) << utf8(file.entryName);
        EXPECT_EQ(file.unreadableBytes, 0u) << utf8(file.entryName);
    }
    for (const auto& entry : fs::recursive_directory_iterator(rescue.output.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, deviceUnplugTest,
                         // Before any track read whole, only the music
                         // folder's listing can tell that the iPod is gone.
                         testing::Values(unplugCase{"NoDevice", "enodev", "600000"},
                                         unplugCase{"InputOutputErrors", "eio", "600000"},
                                         unplugCase{"InputOutputErrorsInTheFirstTrack", "eio", "1000"}),
                         fixture::caseName());

}  // namespace
