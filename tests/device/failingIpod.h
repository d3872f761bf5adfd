#pragma once
// A sample iPod seen through failing-device: a read-only FUSE view whose
// reads fail, heal, crawl or stop as a dying iPod's do. Where FUSE cannot
// be mounted (no /dev/fuse, no right to mount), mounted() is false and
// whyNot() says why, for the test to skip with.
#include <signal.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fixture {

class failingIpod {
public:
    // faults as failing-device takes them ("--bad", "F00/X:0:512", ...),
    // paths below the device's root; FUSE's own options after them.
    failingIpod(const std::filesystem::path& source, const std::filesystem::path& mountPoint,
                const std::vector<std::string>& faults, const std::vector<std::string>& fuseOptions = {})
        : at(mountPoint), log(mountPoint.string() + ".log") {
        std::filesystem::create_directories(at);
        if (!std::filesystem::exists("/dev/fuse")) {
            reason = "no /dev/fuse here";
            return;
        }
        std::vector<std::string> args{FAILING_DEVICE};
        args.insert(args.end(), faults.begin(), faults.end());
        args.push_back(source.string());
        args.push_back(at.string());
        args.insert(args.end(), fuseOptions.begin(), fuseOptions.end());
        daemon = ::fork();
        if (daemon == 0) {
            std::freopen(log.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        waitUntilMounted();
    }
    ~failingIpod() { unplugForGood(); }
    failingIpod(const failingIpod&) = delete;
    failingIpod& operator=(const failingIpod&) = delete;

    bool mounted() const { return reason.empty(); }
    const std::string& whyNot() const { return reason; }
    const std::filesystem::path& root() const { return at; }
    std::filesystem::path music() const { return at / "iPod_Control" / "Music"; }

    // Unmounts the view and waits for its program.
    void unplugForGood() {
        if (daemon <= 0) return;
        const std::string command = "fusermount3 -u -z '" + at.string() + "' 2>/dev/null";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
        for (int i = 0; i < 100 && ::waitpid(daemon, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(daemon, nullptr, WNOHANG) == 0) {
            ::kill(daemon, SIGKILL);
            ::waitpid(daemon, nullptr, 0);
        }
        daemon = -1;
    }

private:
    static constexpr long fuseMagic = 0x65735546;

    void waitUntilMounted() {
        for (int i = 0; i < 250; ++i) {
            struct statfs status;
            if (::statfs(at.c_str(), &status) == 0 && status.f_type == fuseMagic) return;
            if (::waitpid(daemon, nullptr, WNOHANG) == daemon) {
                daemon = -1;
                std::ifstream said(log);
                reason = "failing-device did not mount: " + std::string(std::istreambuf_iterator<char>(said), {});
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        reason = "failing-device did not mount within 5 s";
        unplugForGood();
    }

    std::filesystem::path at;
    std::string log;
    pid_t daemon = -1;
    std::string reason;
};

}  // namespace fixture
