#include "mountedVolumes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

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

// One status call, which a child process may make after a fork.
bool isFolderAt(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A mount that no longer answers (an unplugged ifuse, a network gone, a
// dying disk) can keep a status call waiting for minutes, and a process
// with a thread in such a call cannot even end. So every mount is asked at
// once by a child process of its own, and those that have not answered by
// the deadline count as holding no music folder; their children are left
// to end whenever the mount answers.
class musicFolderSurvey {
public:
    explicit musicFolderSurvey(const std::vector<std::string>& mountPoints) : answers(mountPoints.size(), false) {
        std::vector<pid_t> asking(mountPoints.size(), -1);
        for (std::size_t i = 0; i < mountPoints.size(); ++i) {
            const std::string folder = (fs::path(mountPoints[i]) / "iPod_Control" / "Music").string();
            asking[i] = ::fork();
            if (asking[i] == 0) {
                // A child left waiting must not hold the output open: a
                // reader of the list would wait for it too.
                for (int descriptor = 0; descriptor < 3; ++descriptor) ::close(descriptor);
                ::_exit(isFolderAt(folder) ? 0 : 1);
            }
            if (asking[i] < 0) answers[i] = isFolderAt(folder);  // no child: ask here
        }
        const auto deadline = std::chrono::steady_clock::now() + answerTime;
        for (std::size_t waiting = collect(asking); waiting > 0; waiting = collect(asking)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                for (const pid_t child : asking)
                    if (child > 0) ::kill(child, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool holds(std::size_t mount) const { return answers[mount]; }

private:
    static constexpr std::chrono::seconds answerTime{3};

    // Takes the answers of the children that have ended; how many have not.
    std::size_t collect(std::vector<pid_t>& asking) {
        std::size_t waiting = 0;
        for (std::size_t i = 0; i < asking.size(); ++i) {
            if (asking[i] <= 0) continue;
            int status = 0;
            const pid_t ended = ::waitpid(asking[i], &status, WNOHANG);
            if (ended == 0) {
                ++waiting;
                continue;
            }
            answers[i] = ended == asking[i] && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            asking[i] = -1;
        }
        return waiting;
    }

    std::vector<bool> answers;
};

}  // namespace

std::vector<mountedVolume> listMountedVolumes(const systemRoots& roots) {
    const std::vector<std::string> deviceLess = deviceLessFileSystems(roots.proc);
    const std::map<std::string, std::string> labels = readLabels(roots.dev);
    std::vector<mountedVolume> volumes;
    std::vector<bool> hasDevice;
    std::vector<std::string> toAsk;  // the mount points whose music folder counts
    for (const mountEntry& mount : readMountTable(roots.proc)) {
        // "fuse.sshfs" is of the kind "fuse".
        const std::string kind = mount.fileSystem.substr(0, mount.fileSystem.find('.'));
        const bool onDevice = std::find(deviceLess.begin(), deviceLess.end(), kind) == deviceLess.end();
        // Of the file systems without a device only FUSE may hold an iPod's
        // disk (a FAT reader, ifuse); proc, tmpfs and network mounts, which
        // may hang, are not looked into.
        if (!onDevice && kind != "fuse") continue;
        mountedVolume volume;
        volume.mountPoint = mount.mountPoint;
        volume.wholeFileSystem = mount.root == "/";
        if (onDevice) {
            const blockDevice device = describeBlockDevice(roots.sys, mount.device);
            const auto label = labels.find(device.kernelName);
            if (!device.kernelName.empty() && label != labels.end()) volume.label = label->second;
            volume.isIpod = isIpodIdentity(device.vendor, device.model);
        }
        if (!volume.isIpod) toAsk.push_back(volume.mountPoint);
        volumes.push_back(volume);
        hasDevice.push_back(onDevice);
    }
    const musicFolderSurvey survey(toAsk);
    std::vector<mountedVolume> kept;
    for (std::size_t i = 0, asked = 0; i < volumes.size(); ++i) {
        if (!volumes[i].isIpod) volumes[i].holdsMusicFolder = survey.holds(asked++);
        // A FUSE mount that holds no iPod is of no use here.
        if (hasDevice[i] || volumes[i].holdsMusicFolder) kept.push_back(std::move(volumes[i]));
    }
    return kept;
}
