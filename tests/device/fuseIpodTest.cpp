// The command over an iPod mounted through FUSE, as a FAT reader or ifuse
// shows one (no block device behind it): found by --list and taken without
// DEVICE, and, read slowly, a progress line with the speed and the time
// left, read back from a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "childProcess.h"
#include "cli/textColumns.h"
#include "failingIpod.h"
#include "platform/text.h"
#include "sampleIpod.h"
#include "tempFolder.h"

namespace fs = std::filesystem;

namespace {

// The fields of a --list line, split at the blanks that align them.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// The command in a mount namespace of its own in which the other mounts
// that hold an iPod's music (another test's, a benchmark's, a real iPod)
// are gone, so that the test's iPod is the one it finds. alsoKept is a
// second mount of the test's, left unasked.
std::vector<std::string> alone(const std::string& mountPoint, std::vector<std::string> command,
                               const std::string& alsoKept = "") {
    static const std::string isolate =
        "ours=$1; also=$2; shift 2; awk '{print $5}' /proc/self/mountinfo | while read -r m; do m=$(printf '%b' \"$m\"); "
        "if [ \"$m\" != \"$ours\" ] && [ \"$m\" != \"$also\" ] && [ -d \"$m/iPod_Control/Music\" ]; then umount -l \"$m\"; fi; "
        "done; exec \"$@\"";
    command.insert(command.begin(), {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/bash", "-c", isolate,
                                     "alone", mountPoint, alsoKept});
    return command;
}

TEST(fuseIpodTest, isListedAndTakenWithoutDevice) {
    if (fixture::runPiped({"/usr/bin/unshare", "--mount", "/bin/true"}).status != 0)
        GTEST_SKIP() << "no mount namespace of its own can be made here (unshare needs root)";
    fixture::tempFolder folder;
    fixture::makeSampleIpod(folder / "every", true);
    const fixture::failingIpod ipod(folder / "every", folder / "mnt", {});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    const std::string mountPoint = (folder / "mnt").string();

    const fixture::finishedChild list = fixture::runPiped(alone(mountPoint, {fixture::tidewren, "--lang", "en", "--list"}));
    EXPECT_EQ(list.status, 0) << list.err;
    std::string ours;
    for (const std::string& line : fixture::linesOf(list.out))
        if (line.find(" " + mountPoint + " ") != std::string::npos) ours = line;
    // Marked as the one taken without DEVICE; no label (no block device),
    // the kind, the database's tracks and playlists.
    EXPECT_EQ(fieldsOf(ours), (std::vector<std::string>{"*", mountPoint, "iPod", "folder", "10", "4"})) << list.out;

    const fixture::finishedChild run = fixture::runPiped(alone(mountPoint, {fixture::tidewren, "--yes", (folder / "out").string()}));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(fixture::filesBelow(folder / "out" / "Music").size(), 22u) << "every track of the sample";
    EXPECT_TRUE(fs::exists(folder / "out" / "library.csv"));
}

// A mount that no longer answers (an unplugged ifuse, a network gone)
// keeps every status call waiting: the list and the choice without DEVICE
// pass it over after a few seconds instead of waiting with it.
TEST(fuseIpodTest, aMountThatNoLongerAnswersIsPassedOver) {
    if (fixture::runPiped({"/usr/bin/unshare", "--mount", "/bin/true"}).status != 0)
        GTEST_SKIP() << "no mount namespace of its own can be made here (unshare needs root)";
    fixture::tempFolder folder;
    fixture::makeSampleIpod(folder / "every", true);
    const fixture::failingIpod ipod(folder / "every", folder / "mnt", {});
    const fixture::failingIpod stalled(folder / "every", folder / "stalled", {"--stall", "100000"});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    if (!stalled.mounted()) GTEST_SKIP() << stalled.whyNot();
    const std::string mountPoint = (folder / "mnt").string(), stalledPoint = (folder / "stalled").string();

    const auto started = std::chrono::steady_clock::now();
    const fixture::finishedChild list =
        fixture::runPiped(alone(mountPoint, {fixture::tidewren, "--lang", "en", "--list"}, stalledPoint));
    // Far below the stall, which a status call on the mount would wait out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(50));
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find(" " + mountPoint + " "), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find(stalledPoint), std::string::npos) << list.out;

    const fixture::finishedChild run =
        fixture::runPiped(alone(mountPoint, {fixture::tidewren, "--yes", (folder / "out").string()}, stalledPoint));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(fixture::filesBelow(folder / "out" / "Music").size(), 22u) << "every track of the answering iPod";
}

// The lines drawn over one another: what follows each "\r\033[K".
std::vector<std::string> drawnLines(const std::string& shown) {
    std::vector<std::string> drawn;
    const std::string eraser = "\r\033[K";
    for (std::size_t at = shown.find(eraser); at != std::string::npos; at = shown.find(eraser, at + 1)) {
        const std::size_t start = at + eraser.size();
        const std::string text = shown.substr(start, shown.find_first_of("\r\n\033", start) - start);
        if (!text.empty()) drawn.push_back(text);
    }
    return drawn;
}

TEST(fuseIpodTest, aSlowIpodShowsTheSpeedAndTheTimeLeft) {
    fixture::tempFolder folder;
    fixture::makeSampleIpod(folder / "ipod");
    // About five seconds for the sample's 150 kB.
    const fixture::failingIpod ipod(folder / "ipod", folder / "mnt", {"--throttle", "30000"});
    if (!ipod.mounted()) GTEST_SKIP() << ipod.whyNot();
    constexpr int columns = 64;
    fixture::terminalChild child({fixture::tidewren, (folder / "mnt").string(), (folder / "out").string()}, columns);
    if (!child.started()) GTEST_SKIP() << "no pseudo-terminal here";
    const fixture::finishedChild done = child.finish();
    EXPECT_EQ(done.status, 1);

    bool sawTimeLeft = false, sawName = false;
    for (const std::string& line : drawnLines(done.out)) {
        if (line.find(" kB") == std::string::npos) continue;  // a result line, not the progress line
        EXPECT_LT(columnsOf(platform::fromUtf8(line)), columns) << line;
        const bool timeLeft = line.find(" 残り ") != std::string::npos;
        if (timeLeft) {
            EXPECT_NE(line.find(" kB/s "), std::string::npos) << "the speed beside the time left: " << line;
        }
        sawTimeLeft = sawTimeLeft || timeLeft;
        sawName = sawName || line.find(".m4") != std::string::npos;
    }
    EXPECT_TRUE(sawTimeLeft) << done.out;
    EXPECT_TRUE(sawName) << "the file in hand is named: " << done.out;
    EXPECT_EQ(fixture::filesBelow(folder / "out").size(), fixture::sampleCopies.size());
}

}  // namespace
