// The whole command on a failing iPod, as a user runs it: a run cut short
// by an unplug, and the run after the replug that finishes the rescue; a
// second Ctrl-C in the middle of a slow copy; the tables of an earlier run
// when the iPod goes away. The lines' texts are the command's own: these
// tests look at the copies, the statuses and how many lines there are.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "childProcess.h"
#include "failingIpod.h"
#include "failingSample.h"
#include "sampleIpod.h"
#include "tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Every track below music and whether a copy of it is in output: a copy of
// the same size whose bytes are the track's wherever the copy holds more
// than zeros (a damaged copy has zeros for what could not be read).
struct copyCheck {
    std::size_t tracks = 0, whole = 0, damaged = 0, none = 0;
};

bool readableBytesAgree(const std::string& copy, const std::string& source) {
    if (copy.size() != source.size()) return false;
    for (std::size_t at = 0; at < copy.size(); at += 512) {
        const std::string sector = copy.substr(at, 512);
        if (sector != source.substr(at, 512) && sector.find_first_not_of('\0') != std::string::npos) return false;
    }
    return true;
}

copyCheck checkCopies(const fs::path& music, const fs::path& output) {
    std::vector<std::string> copies;
    if (fs::exists(output / "Music"))
        for (const auto& entry : fs::recursive_directory_iterator(output / "Music"))
            if (entry.is_regular_file()) copies.push_back(fixture::contentsOf(entry.path()));
    copyCheck check;
    for (const auto& entry : fs::recursive_directory_iterator(music)) {
        if (!entry.is_regular_file()) continue;
        ++check.tracks;
        const std::string source = fixture::contentsOf(entry.path());
        if (std::find(copies.begin(), copies.end(), source) != copies.end()) {
            ++check.whole;
        } else if (std::any_of(copies.begin(), copies.end(),
                               [&](const std::string& copy) { return readableBytesAgree(copy, source); })) {
            ++check.damaged;
        } else {
            ++check.none;
        }
    }
    EXPECT_EQ(copies.size(), check.whole + check.damaged) << "no copy that is no track's";
    return check;
}

// The temporary files below folder, of the copy named so when one is given.
std::size_t partialsBelow(const fs::path& folder, const std::string& copy = "") {
    std::size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".partial-") != std::string::npos && name.rfind(copy, 0) == 0) ++found;
    }
    return found;
}

std::size_t linesWith(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (const std::string& line : fixture::linesOf(text)) count += line.find(part) != std::string::npos;
    return count;
}

class commandOnDeviceTest : public testing::Test {
protected:
    fs::path source() const { return folder / "source"; }
    fs::path output() const { return folder / "out"; }
    std::vector<std::string> args(const fixture::failingIpod& ipod, std::vector<std::string> flags = {}) const {
        flags.insert(flags.begin(), fixture::tidewren);
        flags.push_back(ipod.root().string());
        flags.push_back(output().string());
        return flags;
    }

    fixture::tempFolder folder;
};

// The done-when of a rescue: every track with one readable byte has its
// copy in its place, each damaged or unreadable one has its line, the
// unplug ends the run with one line; after the replug the next run copies
// the rest without a question and ends with status 0.
TEST_F(commandOnDeviceTest, aRescueCutShortByAnUnplugIsFinishedByTheNextRun) {
    fixture::makeFailingSample(source());
    fs::create_directories(output());
    std::vector<std::string> faults = fixture::damagedTrackFaults();
    faults.insert(faults.end(), {"--unplug-after", "1400000"});
    {
        fixture::failingIpod ipod(source(), folder / "ipod", faults);
        if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
        const fixture::finishedChild child = fixture::runPiped(args(ipod));
        EXPECT_EQ(child.status, 5) << "the status of an iPod that went away";
        EXPECT_EQ(linesWith(child.err, "iPod との接続が切れました"), 1u) << child.err;
        // DAMG.mp3 damaged, DEAD.mp3 unreadable: a line each, before the unplug.
        EXPECT_GE(fixture::linesOf(child.err).size(), 3u) << child.err;
        EXPECT_EQ(linesWith(child.err, "対応していないファイル種別です。"), 0u) << "a read error is no other kind";
        const copyCheck check = checkCopies(source() / "iPod_Control/Music", output());
        EXPECT_GT(check.whole, 0u);
        EXPECT_GE(check.damaged, 1u);
        EXPECT_EQ(partialsBelow(output()), 0u);
    }
    fixture::failingIpod replugged(source(), folder / "ipod", {});
    ASSERT_TRUE(replugged.mounted()) << replugged.whyNot();
    const fixture::finishedChild child = fixture::runPiped(args(replugged));
    EXPECT_EQ(child.status, 0) << child.err;
    const copyCheck check = checkCopies(source() / "iPod_Control/Music", output());
    EXPECT_EQ(check.whole, check.tracks) << "the damaged copies replaced without a question, the rest copied";
    EXPECT_EQ(fixture::linesOf(child.err).size(), 1u) << "the summary alone: " << child.err;
}

// Each file below folder with its size and modification time.
std::vector<std::string> filesWithTimes(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().string() + " " + std::to_string(entry.file_size()) + " " +
                            std::to_string(entry.last_write_time().time_since_epoch().count()));
    std::sort(files.begin(), files.end());
    return files;
}

// A dry run after damaged copies says what the next run will do with them:
// replace them, without asking; and it writes nothing.
TEST_F(commandOnDeviceTest, aDryRunSaysTheDamagedCopiesWillBeReplaced) {
    fixture::makeFailingSample(source());
    fs::create_directories(output());
    std::size_t damaged = 0;
    {
        fixture::failingIpod ipod(source(), folder / "ipod", fixture::damagedTrackFaults());
        if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
        damaged = linesWith(fixture::runPiped(args(ipod)).err, "一部読めずにコピーしました。:");
    }
    ASSERT_GE(damaged, 1u);
    const std::vector<std::string> before = filesWithTimes(output());
    fixture::failingIpod healed(source(), folder / "ipod", {});
    ASSERT_TRUE(healed.mounted()) << healed.whyNot();
    const fixture::finishedChild child = fixture::runPiped(args(healed, {"--dry-run"}));
    EXPECT_EQ(linesWith(child.out, "上書きします:"), damaged) << child.out;
    EXPECT_EQ(linesWith(child.out, "上書きを確認します:"), 0u) << "nothing to ask about: " << child.out;
    EXPECT_TRUE(filesWithTimes(output()) == before) << "a dry run writes nothing";
}

TEST_F(commandOnDeviceTest, aSecondCtrlCEndsAtOnceAndLeavesNoTemporaryFile) {
    fixture::makeFailingSample(source());
    fs::create_directories(output());
    fixture::failingIpod ipod(source(), folder / "ipod", {"--slow", "iPod_Control/Music/F06/SLOW.mp3:16384"});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    fixture::pipedChild child(args(ipod));
    bool copying = false;
    for (int i = 0; i < 500 && !copying; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        copying = fs::exists(output()) && partialsBelow(output(), "Title From v2.mp3") == 1;
    }
    ASSERT_TRUE(copying) << "the slow track (its tags name it so) is being copied";
    child.sendSignal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    child.sendSignal(SIGINT);
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.signal, SIGINT) << "ended at once, by the second Ctrl-C";
    EXPECT_EQ(partialsBelow(output()), 0u);
}

// The playlists and library.csv of an earlier, complete run stay when the
// iPod goes away during a later one: that run did not see every track.
TEST_F(commandOnDeviceTest, theTablesOfAnEarlierRunStayWhenTheIpodGoesAway) {
    fixture::makeSampleIpod(source(), true);
    fs::create_directories(output());
    {
        fixture::failingIpod ipod(source(), folder / "ipod", {});
        if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
        fixture::runPiped(args(ipod));
    }
    const std::string table = fixture::contentsOf(output() / "library.csv");
    ASSERT_FALSE(table.empty());
    const std::string playlist = fixture::contentsOf(output() / "Playlists/Favourites.m3u8");
    fs::remove_all(output() / "Music");

    // Past the database (30 KB), within the tracks.
    fixture::failingIpod ipod(source(), folder / "ipod", {"--unplug-after", "60000"});
    ASSERT_TRUE(ipod.mounted()) << ipod.whyNot();
    const fixture::finishedChild child = fixture::runPiped(args(ipod));
    EXPECT_EQ(child.status, 5) << "the status of an iPod that went away";
    EXPECT_EQ(linesWith(child.err, "iPod との接続が切れました"), 1u) << child.err;
    EXPECT_EQ(linesWith(child.err, "ファイルが見つかりません。"), 0u) << "nothing is called missing";
    EXPECT_TRUE(fixture::contentsOf(output() / "library.csv") == table);
    EXPECT_TRUE(fixture::contentsOf(output() / "Playlists/Favourites.m3u8") == playlist);
}

// A link on the iPod, to a file of the user's: not copied, and its line
// says it is no track.
TEST_F(commandOnDeviceTest, aLinkOnTheIpodIsNeverFollowed) {
    fixture::makeSampleIpod(source());
    fs::create_directories(output());
    fs::copy_file(fs::path(TIDEWREN_FIXTURES) / "real-formats/id3v23.mp3", folder / "Outside Device.mp3");
    fs::create_symlink(folder / "Outside Device.mp3", source() / "iPod_Control/Music/F00/LINK.mp3");
    fixture::failingIpod ipod(source(), folder / "ipod", {});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    const fixture::finishedChild child = fixture::runPiped(args(ipod));
    EXPECT_EQ(child.status, 1);
    EXPECT_EQ(linesWith(child.err, "LINK.mp3"), 1u) << child.err;
    for (const auto& entry : fs::recursive_directory_iterator(output()))
        EXPECT_FALSE(entry.is_regular_file() && fixture::contentsOf(entry.path()) ==
                                                    fixture::contentsOf(folder / "Outside Device.mp3"))
            << entry.path();
}

}  // namespace
