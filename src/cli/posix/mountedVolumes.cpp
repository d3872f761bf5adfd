#include "mountedVolumes.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "blockDevice.h"
#include "mountTable.h"

namespace fs = std::filesystem;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev writes blanks, slashes and other unsafe bytes of a label as \xHH.
std::string decodeLinkName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && hexValue(name[i + 2]) >= 0 &&
            hexValue(name[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// Kernel device name (sdb1) to label, from the links ../../sdb1 in by-label.
std::map<std::string, std::string> readLabels(const std::string& devRoot) {
    std::map<std::string, std::string> labels;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(devRoot) / "disk" / "by-label", error), end; !error && it != end;
         it.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (!linkError) labels.emplace(target.filename().string(), decodeLinkName(it->path().filename().string()));
    }
    return labels;
}

bool holdsMusicFolder(const std::string& mountPoint) {
    std::error_code error;
    return fs::is_directory(fs::path(mountPoint) / "iPod_Control" / "Music", error);
}

}  // namespace

std::vector<mountedVolume> listMountedVolumes(const systemRoots& roots) {
    const std::vector<std::string> deviceLess = deviceLessFileSystems(roots.proc);
    const std::map<std::string, std::string> labels = readLabels(roots.dev);
    std::vector<mountedVolume> volumes;
    for (const mountEntry& mount : readMountTable(roots.proc)) {
        // "fuse.sshfs" is of the kind "fuse".
        const std::string kind = mount.fileSystem.substr(0, mount.fileSystem.find('.'));
        const bool hasDevice = std::find(deviceLess.begin(), deviceLess.end(), kind) == deviceLess.end();
        // Of the file systems without a device only FUSE may hold an iPod's
        // disk (a FAT reader, ifuse); proc, tmpfs and network mounts, which
        // may hang, are not looked into.
        if (!hasDevice && kind != "fuse") continue;
        mountedVolume volume;
        volume.mountPoint = mount.mountPoint;
        volume.wholeFileSystem = mount.root == "/";
        if (hasDevice) {
            const blockDevice device = describeBlockDevice(roots.sys, mount.device);
            const auto label = labels.find(device.kernelName);
            if (!device.kernelName.empty() && label != labels.end()) volume.label = label->second;
            volume.isIpod = isIpodIdentity(device.vendor, device.model);
        }
        volume.holdsMusicFolder = !volume.isIpod && holdsMusicFolder(mount.mountPoint);
        // A FUSE mount that holds no iPod is of no use here.
        if (hasDevice || volume.holdsMusicFolder) volumes.push_back(volume);
    }
    return volumes;
}
