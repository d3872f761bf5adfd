#include "temporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "../copyFile.h"
#include "../text.h"
#include "pathText.h"

namespace platform {
namespace {

const char partialMark[] = ".partial-";

// The name of the copy in hand, for the signal handler: written by the one
// thread that copies, read by the handler only while armed. A name too long
// for it is not armed; such a copy is then left to the next run's sweep.
char inHand[4096];
std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void arm(const std::string& name) {
    armed.store(false);
    if (name.size() >= sizeof inHand) return;
    std::memcpy(inHand, name.c_str(), name.size() + 1);
    armed.store(true);
}

// The process id in a name of the pattern, or 0 when the name is none:
// "<something>.partial-<digits>-<digits>".
unsigned long long processOfPartial(const std::string& name) {
    const std::size_t mark = name.rfind(partialMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::size_t first = mark + sizeof partialMark - 1;
    const std::size_t dash = name.find('-', first);
    auto digitsOnly = [&](std::size_t from, std::size_t to) {
        if (from >= to || to - from > 19) return false;
        for (std::size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    if (dash == std::string::npos || !digitsOnly(first, dash) || !digitsOnly(dash + 1, name.size())) return 0;
    return std::stoull(name.substr(first, dash - first));
}

// A process that signals reach is running (or belongs to someone else,
// which is running too).
bool isRunning(unsigned long long process) {
    if (process == static_cast<unsigned long long>(::getpid())) return true;
    if (process > static_cast<unsigned long long>(INT32_MAX)) return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

}  // namespace

fileDescriptor createTemporary(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> serial{0};
    static const std::string process = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + partialMark + process + "-" + std::to_string(serial++);
        // Armed before the file exists: a handler that runs in between
        // removes nothing, and none runs after the file exists unarmed.
        arm(temporary);
        fileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file) return file;
        if (errno != EEXIST) break;
    }
    letGoOfTemporary();
    return fileDescriptor();
}

void letGoOfTemporary() { armed.store(false); }

void removeCopyInHand() {
    if (armed.load()) ::unlink(inHand);
}

void removeStalePartials(const std::u16string& folder) {
    folderStream listing(::opendir(nativePath(folder).c_str()));
    if (!listing) return;
    const int at = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        const unsigned long long process = processOfPartial(entry->d_name);
        if (process == 0 || isRunning(process)) continue;
        struct stat status;
        if (::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(at, entry->d_name, 0);
    }
}

}  // namespace platform
