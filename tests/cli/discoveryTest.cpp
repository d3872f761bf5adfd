// Finding the iPod among the mounts, against fake kernel trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "namedCase.h"
#include "cli/posix/blockDevice.h"
#include "cli/posix/mountTable.h"
#include "cli/posix/mountedVolumes.h"
#include "fakeSystem.h"
#include "tempFolder.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// The disk and its partition have separate numbers. A mount names the partition, such as 8:17,
// while the vendor and model sit with the disk, 8:16, so finding them means going up from the
// partition to its disk.
struct fakeDisk {
    std::string name, majorMinor, vendor, model;
    std::string partitionName, partitionMajorMinor;  // empty: mounted whole
};

// The number ties a mount to a fakeDisk or its partition. The root is the folder inside that file
// system which is mounted: "/" for the whole, something deeper for a bind mount.
struct fakeMount {
    std::string majorMinor, root, mountPoint;
};

// A row describes a machine by its disks and mounts, and gives both the volumes marked as iPods
// and the one chosen among them.
struct discoveryCase {
    std::string name;
    std::vector<fakeDisk> disks;
    std::vector<fakeMount> mounts;
    // This can hold more than the choice allows: a bind of a subfolder is still on an iPod's disk
    // and is listed here, but is passed over for first.
    std::vector<std::string> ipods;  // mount points recognised, in order
    // Empty when no iPod is found, which the test gets by turning a null pointer into "".
    std::string first;               // the one taken without DEVICE
};

// Each row has this disk and its mount first, so that an ordinary volume always precedes the iPod.
// The strings are padded to 8 and 16 characters, the widths sysfs shows for SCSI disks.
const fakeDisk systemDisk{"sda", "8:0", "ATA     ", "Samsung SSD 860 ", "sda1", "8:1"};
const fakeMount systemMount{"8:1", "/", "/"};

// Vendor and model are compared with case, so "APPLE" and "IPOD" fail, but longer strings such as
// "Apple Inc." and "iPod classic" pass. With two iPods the order of the mounts decides, not that
// of the disks: sdc2 is mounted before sdb1, so SECOND is taken. In the last row 8:99 has no link
// under /sys, which leaves the volume listed but not as an iPod.
const std::vector<discoveryCase> discoveryCases = {
    {"OneIpodOnAPartition",
     {systemDisk, {"sdb", "8:16", "Apple   ", "iPod            ", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/IPOD"}},
     {"/media/me/IPOD"},
     "/media/me/IPOD"},
    {"TwoIpodsTheFirstMountedIsTaken",
     {systemDisk, {"sdb", "8:16", "Apple", "iPod", "sdb1", "8:17"}, {"sdc", "8:32", "Apple", "iPod", "sdc2", "8:34"}},
     {systemMount, {"8:34", "/", "/media/me/SECOND"}, {"8:17", "/", "/media/me/FIRST"}},
     {"/media/me/SECOND", "/media/me/FIRST"},
     "/media/me/SECOND"},
    {"NoIpod",
     {systemDisk, {"sdb", "8:16", "SanDisk ", "Cruzer Blade    ", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/STICK"}},
     {},
     ""},
    {"VendorInCapitalsIsNotApple",
     {systemDisk, {"sdb", "8:16", "APPLE   ", "iPod            ", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/IPOD"}},
     {},
     ""},
    {"ModelInCapitalsIsNotIpod",
     {systemDisk, {"sdb", "8:16", "Apple   ", "IPOD            ", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/IPOD"}},
     {},
     ""},
    {"IphoneIsNotIpod",
     {systemDisk, {"sdb", "8:16", "Apple   ", "iPhone          ", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/PHONE"}},
     {},
     ""},
    {"LongerModelNameStillIpod",
     {systemDisk, {"sdb", "8:16", "Apple Inc.", "iPod classic", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/", "/media/me/IPOD"}},
     {"/media/me/IPOD"},
     "/media/me/IPOD"},
    {"WholeDiskMountedWithoutPartition",
     {systemDisk, {"sdb", "8:16", "Apple   ", "iPod            ", "", ""}},
     {systemMount, {"8:16", "/", "/mnt/ipod"}},
     {"/mnt/ipod"},
     "/mnt/ipod"},
    {"BindOfASubfolderIsNotTheIpodRoot",
     {systemDisk, {"sdb", "8:16", "Apple", "iPod", "sdb1", "8:17"}},
     {systemMount, {"8:17", "/iPod_Control", "/srv/control"}, {"8:17", "/", "/media/me/IPOD"}},
     {"/srv/control", "/media/me/IPOD"},
     "/media/me/IPOD"},
    {"DeviceUnknownToSysfs",
     {systemDisk},
     {systemMount, {"8:99", "/", "/media/me/GONE"}},
     {},
     ""},
};

class discoveryTest : public testing::TestWithParam<discoveryCase> {};

// The fake tree is built from the row, listed once, and the same list is then used for both the
// marked iPods and the choice.
TEST_P(discoveryTest, findsTheIpods) {
    const discoveryCase& scenario = GetParam();
    fixture::fakeSystem system;
    for (const fakeDisk& disk : scenario.disks) {
        system.disk(disk.name, disk.majorMinor, disk.vendor, disk.model);
        // Without a partition the mount carries the disk's own number, as 8:16 does in the row for
        // a whole disk.
        if (!disk.partitionName.empty()) system.partition(disk.name, disk.partitionName, disk.partitionMajorMinor);
    }
    // Each call adds a line to the fake mountinfo, so the order of the row becomes the mount order
    // that the choice depends on.
    for (const fakeMount& mount : scenario.mounts) system.mount(mount.majorMinor, mount.root, mount.mountPoint, "vfat");

    const std::vector<mountedVolume> volumes = listMountedVolumes(system.roots());
    // No mount may be dropped for not being an iPod, not even one whose device is unknown. The
    // type vfat has no nodev mark in the fake list of file systems, so all of them count as
    // volumes.
    ASSERT_EQ(volumes.size(), scenario.mounts.size());
    std::vector<std::string> ipods;
    for (const mountedVolume& volume : volumes) {
        if (volume.isIpod) ipods.push_back(volume.mountPoint);
    }
    EXPECT_EQ(ipods, scenario.ipods);
    const mountedVolume* first = firstIpod(volumes);
    EXPECT_EQ(first ? first->mountPoint : "", scenario.first);
}

INSTANTIATE_TEST_SUITE_P(cli, discoveryTest, testing::ValuesIn(discoveryCases),
                         fixture::caseName());

// Left out are proc, sysfs, tmpfs and sshfs, whose numbers start with 0 and which have no block
// device. The one device 8:1 is mounted at three places and gives three entries, in mount order,
// so the list is not reduced to one entry a device.
TEST(volumeListTest, leavesOutFileSystemsWithoutDevice) {
    fixture::fakeSystem system;
    system.disk("sda", "8:0", "ATA", "Disk");
    system.partition("sda", "sda1", "8:1");
    system.mount("0:21", "/", "/proc", "proc");
    system.mount("8:1", "/", "/", "ext4");
    system.mount("0:22", "/", "/sys", "sysfs");
    system.mount("0:25", "/", "/run", "tmpfs");
    system.mount("8:1", "/", "/home", "ext4");
    system.mount("0:40", "/", "/home/me/remote", "fuse.sshfs");
    // The type fuseblk stands without nodev in the fake list, unlike fuse, so this volume stays
    // while the sshfs one goes.
    system.mount("8:1", "/", "/media/me/windows", "fuseblk");
    std::vector<std::string> listed;
    for (const mountedVolume& volume : listMountedVolumes(system.roots())) listed.push_back(volume.mountPoint);
    EXPECT_EQ(listed, (std::vector<std::string>{"/", "/home", "/media/me/windows"}));
}

// Mounts without an iPod's device that hold its music folder: a FUSE view
// of its disk, a copy on a stick. They come after the iPods themselves.
struct candidateCase {
    std::string name;
    bool identifiedIpod;  // an iPod by its device strings is mounted too
    std::vector<std::string> listed;  // below the temporary folder, "/" for the system disk
    // A folder name below the temporary folder, joined to it again for the comparison.
    std::string first;
};

// In the first row the iPod is mounted last and still wins over the two copies. In the second
// there is none, so the first mounted of the copies, fuse-ipod, is taken before stick.
const std::vector<candidateCase> candidateCases = {
    {"FuseAndCopyAfterTheIpod", true, {"/", "ipod", "fuse-ipod", "stick"}, "ipod"},
    {"FuseFirstWithoutAnIpod", false, {"/", "fuse-ipod", "stick"}, "fuse-ipod"},
};

class candidateTest : public testing::TestWithParam<candidateCase> {};

// The mount points here are real folders, because whether a volume holds music is seen by looking
// into them. The rest of the system is fake.
TEST_P(candidateTest, areTakenInMountOrder) {
    fixture::tempFolder folder;
    // The folder ipod is made in both rows, but it only counts when it is mounted.
    for (const char* holder : {"fuse-ipod", "stick", "ipod"})
        std::filesystem::create_directories(folder / holder / "iPod_Control" / "Music");
    // This one has no music folder, so neither of the two mounts on it below may appear in the
    // list.
    std::filesystem::create_directories(folder / "remote");
    fixture::fakeSystem system;
    system.disk("sda", "8:0", "ATA", "Disk");
    system.partition("sda", "sda1", "8:1");
    system.disk("sdc", "8:32", "SanDisk", "Cruzer");
    system.partition("sdc", "sdc1", "8:33");
    system.mount("8:1", "/", "/", "ext4");
    // It has no block device and would be left out like the sshfs mount in the test above, if it
    // weren't for its music folder.
    system.mount("0:44", "/", (folder / "fuse-ipod").string(), "fuse.fusefat");
    system.mount("0:45", "/", (folder / "remote").string(), "fuse.sshfs");
    system.mount("0:46", "/", (folder / "remote").string(), "tmpfs");
    system.mount("8:33", "/", (folder / "stick").string(), "vfat");
    if (GetParam().identifiedIpod) {
        system.disk("sdb", "8:16", "Apple", "iPod");
        system.partition("sdb", "sdb1", "8:17");
        // Mounted after the others on purpose: mount order alone would choose fuse-ipod.
        system.mount("8:17", "/", (folder / "ipod").string(), "vfat");
    }
    const std::vector<mountedVolume> volumes = listMountedVolumes(system.roots());
    std::vector<std::string> listed;
    for (const mountedVolume& volume : volumes) {
        const std::string below = std::filesystem::path(volume.mountPoint).lexically_relative(folder.path()).string();
        // The root is no place below the temporary folder and its relative path would be a run of
        // "..", so it is named by hand.
        listed.push_back(volume.mountPoint == "/" ? "/" : below);
        // The flag is for volumes that are not iPods by their device strings. It is expected to be
        // false for "ipod", although that folder holds the same music folder.
        EXPECT_EQ(volume.holdsMusicFolder, below == "fuse-ipod" || below == "stick") << below;
    }
    // Only the entries after the first are sorted, so "/" must lead the list while the order of
    // the others is left open. The mount order shows in the choice below instead.
    std::sort(listed.begin() + 1, listed.end());
    std::vector<std::string> expected = GetParam().listed;
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(listed, expected);
    const mountedVolume* first = firstIpod(volumes);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mountPoint, (folder / GetParam().first).string());
}

INSTANTIATE_TEST_SUITE_P(cli, candidateTest, testing::ValuesIn(candidateCases), fixture::caseName());

// Three kinds of label are covered: one with a blank, one with a slash, which no file name can
// hold unescaped, and none at all, which leaves the column empty.
TEST(volumeListTest, labelsComeFromTheLabelLinks) {
    fixture::fakeSystem system;
    system.disk("sdb", "8:16", "Apple", "iPod");
    system.partition("sdb", "sdb1", "8:17");
    system.disk("sdc", "8:32", "SanDisk", "Cruzer");
    system.partition("sdc", "sdc1", "8:33");
    system.disk("sdd", "8:48", "SanDisk", "Cruzer");
    system.partition("sdd", "sdd1", "8:49");
    // The link name holds the backslash and the digits as they are. Hexadecimal 20 is a blank, so
    // the label reads "MY IPOD"; 2f in the next one is the slash of "A/B". The mount point below
    // uses the other notation, octal \040, as mountinfo does.
    system.label("MY\\x20IPOD", "sdb1");
    system.label("A\\x2fB", "sdc1");
    system.mount("8:17", "/", "/media/me/MY\\040IPOD", "vfat");
    system.mount("8:33", "/", "/media/me/stick", "vfat");
    system.mount("8:49", "/", "/media/me/unlabelled", "vfat");
    // The star marks the volume that would be taken. Rows without counts end right after the kind,
    // with no blanks behind it.
    EXPECT_EQ(formatVolumeList(listMountedVolumes(system.roots()), uiLanguage::english),
              "  MOUNT POINT           LABEL    KIND  TRACKS  PLAYLISTS\n"
              "* /media/me/MY IPOD     MY IPOD  iPod\n"
              "  /media/me/stick       A/B      -\n"
              "  /media/me/unlabelled           -\n");
}

// The label is the iPod's to choose, and so, through it, the mount point.
TEST(volumeListTest, aLabelCannotDriveTheTerminal) {
    fixture::fakeSystem system;
    system.disk("sdb", "8:16", "Apple", "iPod");
    system.partition("sdb", "sdb1", "8:17");
    system.label("\\x1b]0;owned\\x07\\xff", "sdb1");
    // Here the escape byte stands raw in the mount line, and it too must come out as "?".
    system.mount("8:17", "/", "/media/me/\x1b[2J", "vfat");
    EXPECT_EQ(formatVolumeList(listMountedVolumes(system.roots()), uiLanguage::english),
              "  MOUNT POINT     LABEL        KIND  TRACKS  PLAYLISTS\n"
              "* /media/me/?[2J  ?]0;owned??  iPod\n");
}

// Columns line up whatever the labels' lengths and scripts (a Japanese
// character takes two columns); the counts stand right, grouped.
TEST(volumeListTest, onlyTheFirstIpodIsMarkedAndTheColumnsLineUp) {
    // The volumes are filled in by hand, as only the formatting is tested. Empty braces at the end
    // mean no counts and leave both columns blank, unlike a count of 0, which is printed.
    std::vector<mountedVolume> volumes(5);
    volumes[0] = {"/", "", false, false, true, {}};
    // Shown as an iPod but without the star, which goes to /a: the fifth value is false here, and
    // that rules a volume out as the choice.
    volumes[1] = {"/srv/part", "", true, false, false, {}};
    // The label is two characters but four columns wide. The widest label takes 21 columns, so 17
    // blanks fill it up before the gap of two; counting bytes or characters would shift the rest
    // of the row.
    volumes[2] = {"/a", "音楽", true, false, true, {true, 7, 0}};
    volumes[3] = {"/b", "Bob's very long label", true, false, true, {true, 40000, 12}};
    // Not an iPod by its device, only by its music folder, hence the kind "iPod folder".
    volumes[4] = {"/mnt/fuse", "", false, true, true, {true, 1234567, 3}};
    EXPECT_EQ(formatVolumeList(volumes, uiLanguage::english),
              "  MOUNT POINT  LABEL                  KIND            TRACKS  PLAYLISTS\n"
              "  /                                   -\n"
              "  /srv/part                           iPod\n"
              "* /a           音楽                   iPod                 7          0\n"
              "  /b           Bob's very long label  iPod            40,000         12\n"
              "  /mnt/fuse                           iPod folder  1,234,567          3\n");
    // Only the heading is compared. Its own width counts too: "マウント先" takes ten columns, one more
    // than "/mnt/fuse", and so sets the width of the first column.
    const std::string japanese = formatVolumeList(volumes, uiLanguage::japanese);
    EXPECT_EQ(japanese.substr(0, japanese.find('\n')),
              "  マウント先  ラベル                 種類                  曲  プレイリスト");
}

// Roots that don't exist must give an empty list rather than an exception.
TEST(volumeListTest, nothingReadableGivesNoVolumes) {
    EXPECT_TRUE(listMountedVolumes({"/nonexistent/proc", "/nonexistent/sys", "/nonexistent/dev"}).empty());
}

// A line of mountinfo with the outcome of parsing it. When parsed is false, expected stays empty
// and is not looked at.
struct mountLineCase {
    std::string name;
    std::string line;
    bool parsed;
    mountEntry expected;
};

// The number, root and mount point are the third to fifth fields, but the type can't be found by
// counting: any number of optional fields may precede the lone "-", and the type follows it. A
// line without the "-", or with nothing after it, is refused. Escapes are three octal digits: \040
// is a blank, \011 a tab and \134 a backslash, while "\x" is no escape and stays as written.
const std::vector<mountLineCase> mountLineCases = {
    {"OneOptionalField", "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue",
     true, {"98:0", "/mnt1", "/mnt/parent", "ext3"}},
    {"NoOptionalField", "22 1 8:1 / / rw - ext4 /dev/sda1 rw", true, {"8:1", "/", "/", "ext4"}},
    {"SeveralOptionalFields", "40 22 8:17 / /media/x rw shared:5 master:2 propagate_from:1 - vfat /dev/sdb1 rw",
     true, {"8:17", "/", "/media/x", "vfat"}},
    {"EscapedBlankTabAndBackslash", "40 22 8:17 /a\\134b /media/me/MY\\040I\\011POD rw - vfat /dev/sdb1 rw", true,
     {"8:17", "/a\\b", "/media/me/MY I\tPOD", "vfat"}},
    {"BackslashWithoutDigitsStays", "40 22 8:17 / /media/a\\x rw - vfat /dev/sdb1 rw", true,
     {"8:17", "/", "/media/a\\x", "vfat"}},
    {"TooFewFields", "36 35 98:0 /mnt1", false, {}},
    {"NoSeparator", "36 35 98:0 /mnt1 /mnt/parent rw master:1 ext3 /dev/root rw", false, {}},
    {"SeparatorWithoutType", "36 35 98:0 /mnt1 /mnt/parent rw -", false, {}},
    {"EmptyLine", "", false, {}},
};

class mountLineTest : public testing::TestWithParam<mountLineCase> {};

TEST_P(mountLineTest, readsTheFieldsItNeeds) {
    const mountLineCase& c = GetParam();
    mountEntry entry;
    // Stops on a wrong result, since the fields are only worth comparing after a successful parse.
    ASSERT_EQ(parseMountInfoLine(c.line, entry), c.parsed);
    if (!c.parsed) return;
    EXPECT_EQ(entry.device, c.expected.device);
    EXPECT_EQ(entry.root, c.expected.root);
    EXPECT_EQ(entry.mountPoint, c.expected.mountPoint);
    EXPECT_EQ(entry.fileSystem, c.expected.fileSystem);
}

INSTANTIATE_TEST_SUITE_P(cli, mountLineTest, testing::ValuesIn(mountLineCases),
                         fixture::caseName());

}  // namespace
