/*
 * Builds a small tree of files and links in a temporary folder, so that listing volumes can be
 * tested without real disks. A test adds disks, partitions, mounts and labels, then hands roots()
 * to the code under test. Numbers like 8:17 tie a mount to its disk or partition, and kernel names
 * like sdb1 tie a label to it. Nothing checks that the two ends match, so a test can leave one
 * out.
 */
#pragma once
// A fake /proc, /sys and /dev laid out as the kernel and udev lay them out:
// /sys/dev/block/M:m links into /sys/devices/.../block/<disk>[/<partition>],
// the device strings sit in the disk's device/ folder, padded as sysfs pads
// them, and /dev/disk/by-label links to ../../<kernel name>.
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/posix/mountedVolumes.h"
#include "tempFolder.h"

namespace fixture {

class fakeSystem {
public:
    // "nodev" marks the types that need no block device; the others have an empty first column.
    fakeSystem() { fileSystems("nodev\tsysfs\nnodev\tproc\nnodev\ttmpfs\n\text4\n\tvfat\nnodev\tfuse\n\tfuseblk\n"); }

    systemRoots roots() const {
        return {(tree / "proc").string(), (tree / "sys").string(), (tree / "dev").string()};
    }

    // Replaces the whole list, including the one from the constructor.
    void fileSystems(const std::string& text) { write("proc/filesystems", text, false); }

    // A disk with its device strings.
    void disk(const std::string& name, const std::string& majorMinor, const std::string& vendor,
              const std::string& model) {
        const std::string folder = diskFolder(name);
        write(folder + "/device/vendor", vendor + "\n", false);
        write(folder + "/device/model", model + "\n", false);
        // The link sits in sys/dev/block, so "../../" leads back to sys, and substr(4) drops the
        // "sys/" that the folder starts with.
        link("sys/dev/block/" + majorMinor, "../../" + folder.substr(4));
    }

    void partition(const std::string& diskName, const std::string& name, const std::string& majorMinor) {
        const std::string folder = diskFolder(diskName) + "/" + name;
        std::filesystem::create_directories(tree / folder);
        // In sysfs this file exists only for partitions, which tells them from whole disks.
        write(folder + "/partition", "1\n", false);
        link("sys/dev/block/" + majorMinor, "../../" + folder.substr(4));
    }

    void mount(const std::string& majorMinor, const std::string& root, const std::string& mountPoint,
               const std::string& fileSystem) {
        // Appended, so the order of calls is the mount order. The first mount gets the id 21.
        write("proc/self/mountinfo",
              std::to_string(++mounts + 20) + " 1 " + majorMinor + " " + root + " " + mountPoint +
                  " rw,relatime shared:1 - " + fileSystem + " /dev/x rw\n",
              true);
    }

    // The name is used as given, so the caller writes udev's escapes, such as \x20.
    void label(const std::string& linkName, const std::string& kernelName) {
        link("dev/disk/by-label/" + linkName, "../../" + kernelName);
    }

private:
    static std::string diskFolder(const std::string& name) {
        return "sys/devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/" + name;
    }

    void write(const std::string& relative, const std::string& text, bool append) {
        std::filesystem::create_directories((tree / relative).parent_path());
        std::ofstream(tree / relative, append ? std::ios::app : std::ios::trunc) << text;
    }

    void link(const std::string& relative, const std::string& target) {
        std::filesystem::create_directories((tree / relative).parent_path());
        std::filesystem::create_symlink(target, tree / relative);
    }

    tempFolder folder;
    // Must stay below folder, which has to be constructed first.
    std::filesystem::path tree = folder.path();
    int mounts = 0;
};

}  // namespace fixture
