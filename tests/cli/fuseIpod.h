#pragma once
// A sample iPod seen through a FUSE mount (tests/cli/fuse-ipod), as a FAT
// reader or ifuse shows one: no block device behind it, and reads as slow
// as asked. Mounted for the life of the object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fixture {

class fuseIpod {
public:
    fuseIpod(const std::filesystem::path& source, const std::filesystem::path& mountPoint, int readDelayMilliseconds = 0)
        : point(mountPoint) {
        if (!std::filesystem::exists("/dev/fuse")) {
            why = "no /dev/fuse here";
            return;
        }
        if (!std::filesystem::exists("/usr/lib/python3/dist-packages/fusepy.py")) {
            why = "python3-fusepy is not installed";
            return;
        }
        std::filesystem::create_directories(mountPoint);
        const std::string script = TIDEWREN_SOURCE_DIR "/tests/cli/fuse-ipod";
        const std::string delay = std::to_string(readDelayMilliseconds);
        daemon = ::fork();
        if (daemon == 0) {
            ::execl("/usr/bin/python3", "python3", script.c_str(), "--read-delay-ms", delay.c_str(),
                    source.c_str(), mountPoint.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int tries = 0; tries < 200; ++tries) {
            std::error_code error;
            if (std::filesystem::is_directory(mountPoint / "iPod_Control" / "Music", error)) return;
            int status = 0;
            if (::waitpid(daemon, &status, WNOHANG) == daemon) {
                daemon = -1;
                why = "FUSE is not allowed here: the mount failed";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "the FUSE mount did not come up";
    }

    ~fuseIpod() {
        if (daemon <= 0) return;
        // fuse3 names its tool fusermount3; root may unmount as any mount.
        const std::string quoted = "'" + point.string() + "'";
        const std::string unmount = "fusermount3 -u " + quoted + " 2>/dev/null || fusermount -u " + quoted +
                                    " 2>/dev/null || umount " + quoted + " 2>/dev/null";
        if (std::system(unmount.c_str()) != 0) ::kill(daemon, SIGTERM);
        int status = 0;
        ::waitpid(daemon, &status, 0);
    }

    fuseIpod(const fuseIpod&) = delete;
    fuseIpod& operator=(const fuseIpod&) = delete;

    bool mounted() const { return why.empty(); }
    // Why it is not mounted.
    const std::string& reason() const { return why; }

private:
    std::filesystem::path point;
    pid_t daemon = -1;
    std::string why;
};

}  // namespace fixture
