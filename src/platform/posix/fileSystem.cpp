#include "../fileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "nativeFile.h"
#include "pathText.h"
#include "uniqueHandle.h"

namespace platform {
namespace {

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool copyContents(int from, int to, off_t length) {
    // The kernel copies without a round trip through user space where it
    // can. From offset 0, wherever a reader left the position.
    off_t left = length;
    loff_t at = 0;
    while (left > 0) {
        const ssize_t moved = ::copy_file_range(from, &at, to, nullptr, static_cast<size_t>(left), 0);
        if (moved <= 0) break;
        left -= moved;
    }
    if (left == 0) return true;
    if (::lseek(from, length - left, SEEK_SET) < 0) return false;
    static thread_local char buffer[1 << 17];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return false;
    }
}

// A new file beside target that no one else has, readable as the user's
// umask allows (as cp makes its copies). Never opens an existing file.
fileDescriptor createPartial(const std::string& target, std::string& partial) {
    static std::atomic<unsigned> serial{0};
    static const std::string process = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        partial = target + ".partial-" + process + "-" + std::to_string(serial++);
        fileDescriptor file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file || errno != EEXIST) return file;
    }
    return fileDescriptor();
}

}  // namespace

struct folderListing::native {
    folderStream stream;
};

folderListing::folderListing() = default;
folderListing::~folderListing() = default;
folderListing::folderListing(folderListing&&) noexcept = default;
folderListing& folderListing::operator=(folderListing&&) noexcept = default;

bool folderListing::open(const std::u16string& path) {
    close();
    folderStream stream(::opendir(nativePath(path).c_str()));
    if (!stream) return false;
    opened.reset(new native{std::move(stream)});
    return next();
}

bool folderListing::next() {
    if (!opened) return false;
    DIR* d = opened->stream.get();
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
        stoppedShort = errno != 0;
        return false;
    }
    current = folderEntry{};
    current.name = fromUtf8Escaped(e->d_name);
    // Links are not followed: a linked folder is never walked into, so a
    // loop of links cannot make the walk endless.
    struct stat info;
    if (::fstatat(::dirfd(d), e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        current.isFolder = S_ISDIR(info.st_mode);
        current.isSpecial = !current.isFolder && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
        current.size = current.isFolder ? 0 : static_cast<std::uint64_t>(info.st_size);
    }
    return true;
}

void folderListing::close() {
    opened.reset();
    stoppedShort = false;
}

bool isFolder(const std::u16string& path) {
    struct stat info;
    return ::stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::u16string& path) {
    struct stat info;
    return ::lstat(nativePath(path).c_str(), &info) == 0;
}

bool createFolder(const std::u16string& path) { return ::mkdir(nativePath(path).c_str(), 0777) == 0; }

namespace {

// The copy of an open regular file: beside the destination under a
// temporary name, then renamed into place, so a failed copy never leaves a
// half file under the real name and an existing copy is replaced only by a
// complete one.
bool copyOpenFile(int from, const struct stat& info, const std::string& target) {
    std::string partial;
    fileDescriptor to = createPartial(target, partial);
    if (!to) return false;
    bool ok = copyContents(from, to.get(), info.st_size);
    if (ok) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(to.get(), times);
    }
    // Closed here for its result: a write the disk refuses late shows up
    // only as a failed close.
    ok = (::close(to.release()) == 0) && ok;
    if (ok) ok = ::rename(partial.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(partial.c_str());
    return ok;
}

}  // namespace

bool copyFileReplacing(const std::u16string& source, const std::u16string& destination) {
    // Without blocking: opening a FIFO for reading would wait for a writer.
    const fileDescriptor from(::open(nativePath(source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!from || ::fstat(from.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return copyOpenFile(from.get(), info, nativePath(destination));
}

bool copyFileReplacing(readableFile& opened, const std::u16string&, const std::u16string& destination) {
    return opened.isOpen() &&
           copyOpenFile(opened.opened->descriptor.get(), opened.opened->statusAtOpen, nativePath(destination));
}

bool identify(const std::u16string& path, fileIdentity& identity) {
    struct stat info;
    if (::stat(nativePath(path).c_str(), &info) != 0) return false;
    identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return true;
}

bool freeSpace(const std::u16string& path, std::uint64_t& bytes) {
    struct statvfs info;
    if (::statvfs(nativePath(path).c_str(), &info) != 0) return false;
    bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}

void pauseMilliseconds(unsigned milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
