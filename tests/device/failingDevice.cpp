// failing-device: a read-only FUSE view of a folder that fails as an old
// iPod's disk does, for the tests of a rescue.
//
//   failing-device [FAULT...] SOURCE MOUNTPOINT [FUSE OPTION...]
//     --bad PATH:FIRST:END[:FAILS]  reads that touch bytes FIRST to END-1 of
//                                   PATH (below SOURCE) fail with EIO; after
//                                   FAILS failed reads they heal (default: never)
//     --rested PATH:FIRST:END:MS    the same, healing once they have not been
//                                   read for MS milliseconds (a disk that rested)
//     --short PATH:AT               PATH ends at byte AT when read, whatever
//                                   its size says (a disk that lies)
//     --slow PATH:BYTES_PER_SECOND  reads of PATH take their time
//     --throttle BYTES_PER_SECOND   every read does (a USB 2.0 disk: 30000000)
//     --fail-ms MS                  a failed read takes this long
//     --unplug-after BYTES          the read that would pass that many bytes
//                                   fails, and the iPod is gone: every call
//                                   after it fails too
//     --unplug-error enodev|eio     with ENODEV (the default) or EIO
//     --stall MS                    every call but statfs waits this long
//                                   first (a mount that no longer answers:
//                                   an unplugged ifuse, a network gone)
//
// It runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT). A
// read that touches a failing range fails whole, as a disk's read of many
// sectors does. Folders list in name order, so that a test knows the walk's.
// The moment of the unplug goes to standard error ("unplugged at SECONDS",
// the real-time clock).
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using clockType = std::chrono::steady_clock;

struct badRange {
    std::string path;  // "/F00/ABCD.mp3", as FUSE names it
    std::uint64_t first = 0, end = 0;
    long failuresLeft = -1;  // -1: never heals
    long restMs = -1;        // heals once not read for this long
    clockType::time_point lastFailure{};
    bool healed = false;
};

struct slowFile {
    std::string path;
    double bytesPerSecond = 0;
};

struct shortFile {
    std::string path;
    std::uint64_t end = 0;
};

struct device {
    std::string source;
    std::vector<badRange> bad;
    std::vector<slowFile> slow;
    std::vector<shortFile> shortened;
    double throttle = 0;
    long failMs = 0;
    long long unplugAfter = -1;
    int unplugError = ENODEV;
    long stallMs = 0;

    std::mutex lock;
    long long bytesRead = 0;
    bool unplugged = false;
};

device state;

std::string real(const char* path) { return state.source + path; }

void pause(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// -errno when the iPod is gone.
int goneNow() {
    std::lock_guard<std::mutex> hold(state.lock);
    return state.unplugged ? -state.unplugError : 0;
}

// The same for a call that waits out the stall first.
int gone() {
    pause(state.stallMs / 1000.0);
    return goneNow();
}

// Whether a read of [offset, offset+size) of path fails now.
bool failsNow(const std::string& path, std::uint64_t offset, std::uint64_t size) {
    std::lock_guard<std::mutex> hold(state.lock);
    bool fails = false;
    const auto now = clockType::now();
    for (badRange& range : state.bad) {
        if (range.healed || range.path != path || offset >= range.end || offset + size <= range.first) continue;
        if (range.restMs >= 0 && range.lastFailure != clockType::time_point{} &&
            now - range.lastFailure >= std::chrono::milliseconds(range.restMs)) {
            range.healed = true;
            continue;
        }
        if (range.failuresLeft == 0) {
            range.healed = true;
            continue;
        }
        if (range.failuresLeft > 0) --range.failuresLeft;
        range.lastFailure = now;
        fails = true;
    }
    return fails;
}

// When the iPod went away, for the benchmark that times the run's end.
void noteUnplug() {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "unplugged at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
}

int viewGetattr(const char* path, struct stat* status, fuse_file_info*) {
    if (const int error = gone()) return error;
    return ::lstat(real(path).c_str(), status) == 0 ? 0 : -errno;
}

int viewReadlink(const char* path, char* buffer, size_t size) {
    if (const int error = gone()) return error;
    const ssize_t length = ::readlink(real(path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

int viewReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    if (const int error = gone()) return error;
    DIR* folder = ::opendir(real(path).c_str());
    if (!folder) return -errno;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) names.push_back(entry->d_name);
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat status {};
        ::lstat((real(path) + "/" + name).c_str(), &status);
        fill(buffer, name.c_str(), &status, 0, static_cast<fuse_fill_dir_flags>(0));
    }
    return 0;
}

int viewOpen(const char* path, fuse_file_info* info) {
    if (const int error = gone()) return error;
    if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return -errno;
    info->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int viewRead(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
    if (const int error = gone()) return error;
    double rate = state.throttle;
    for (const slowFile& slow : state.slow)
        if (slow.path == path) rate = slow.bytesPerSecond;
    if (failsNow(path, static_cast<std::uint64_t>(offset), size)) {
        pause(state.failMs / 1000.0);
        return -EIO;
    }
    for (const shortFile& cut : state.shortened)
        if (cut.path == path) size = offset >= static_cast<off_t>(cut.end) ? 0 : std::min<size_t>(size, cut.end - offset);
    const ssize_t got = ::pread(static_cast<int>(info->fh), buffer, size, offset);
    if (got < 0) return -errno;
    {
        // The read during which the iPod goes away fails whole: a short one
        // would tell the system that the file ends there.
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.unplugAfter >= 0 && state.bytesRead + got > state.unplugAfter) {
            state.unplugged = true;
            noteUnplug();
            return -state.unplugError;
        }
        state.bytesRead += got;
    }
    if (rate > 0) pause(static_cast<double>(got) / rate);
    return static_cast<int>(got);
}

int viewRelease(const char*, fuse_file_info* info) {
    ::close(static_cast<int>(info->fh));
    return 0;
}

// Answers even while stalled, so that a test sees the mount is up.
int viewStatfs(const char*, struct statvfs* status) {
    if (const int error = goneNow()) return error;
    return ::statvfs(state.source.c_str(), status) == 0 ? 0 : -errno;
}

// "PATH:A:B[:C]" into its parts.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t colon; (colon = text.find(':', at)) != std::string::npos; at = colon + 1)
        parts.push_back(text.substr(at, colon - at));
    parts.push_back(text.substr(at));
    return parts;
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "failing-device: %s\nusage: failing-device [FAULT...] SOURCE MOUNTPOINT [FUSE OPTION...]\n", why);
    std::exit(2);
}

badRange rangeOf(const std::vector<std::string>& parts) {
    badRange range;
    range.path = "/" + parts[0];
    range.first = std::stoull(parts[1]);
    range.end = std::stoull(parts[2]);
    return range;
}

// The faults; what follows them is for FUSE (SOURCE is taken out).
std::vector<char*> readFaults(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc) usage("a fault without its value");
        const std::string option = argv[i], value = argv[i + 1];
        const std::vector<std::string> parts = fields(value);
        if (option == "--bad" && (parts.size() == 3 || parts.size() == 4)) {
            badRange range = rangeOf(parts);
            if (parts.size() == 4) range.failuresLeft = std::stol(parts[3]);
            state.bad.push_back(range);
        } else if (option == "--rested" && parts.size() == 4) {
            badRange range = rangeOf(parts);
            range.restMs = std::stol(parts[3]);
            state.bad.push_back(range);
        } else if (option == "--short" && parts.size() == 2) {
            state.shortened.push_back({"/" + parts[0], std::stoull(parts[1])});
        } else if (option == "--slow" && parts.size() == 2) {
            state.slow.push_back({"/" + parts[0], std::stod(parts[1])});
        } else if (option == "--throttle") {
            state.throttle = std::stod(value);
        } else if (option == "--fail-ms") {
            state.failMs = std::stol(value);
        } else if (option == "--unplug-after") {
            state.unplugAfter = std::stoll(value);
        } else if (option == "--unplug-error") {
            state.unplugError = value == "eio" ? EIO : ENODEV;
        } else if (option == "--stall") {
            state.stallMs = std::stol(value);
        } else {
            usage(("unknown fault " + option + " " + value).c_str());
        }
    }
    if (i + 2 > argc) usage("SOURCE and MOUNTPOINT are needed");
    char* resolved = ::realpath(argv[i], nullptr);
    if (!resolved) usage("SOURCE does not exist");
    state.source = resolved;
    std::free(resolved);
    for (++i; i < argc; ++i) rest.push_back(argv[i]);
    return rest;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> fuseArgs = readFaults(argc, argv);
    static const char* const own[] = {"-f", "-o", "ro,fsname=failing-ipod,subtype=failing-ipod"};
    for (const char* option : own) fuseArgs.push_back(const_cast<char*>(option));
    fuse_operations operations{};
    operations.getattr = viewGetattr;
    operations.readlink = viewReadlink;
    operations.readdir = viewReaddir;
    operations.open = viewOpen;
    operations.read = viewRead;
    operations.release = viewRelease;
    operations.statfs = viewStatfs;
    return fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &operations, nullptr);
}
