#include "../copyFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "nativeFile.h"
#include "pathText.h"
#include "temporaryFile.h"

namespace platform {

struct copyAccess {
    static int from(readableFile& file) { return file.opened ? file.opened->descriptor.get() : -1; }
    static int to(writableFile& file) { return file.opened ? file.opened->descriptor.get() : -1; }
    static std::uint64_t& position(writableFile& file) { return file.opened->position; }
};

namespace {

timespec timeOf(std::int64_t nanoseconds) {
    std::int64_t seconds = nanoseconds / 1000000000, rest = nanoseconds % 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    return {static_cast<time_t>(seconds), static_cast<long>(rest)};
}

bool writeAllAt(int fd, const char* data, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, data, n, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        offset += static_cast<std::uint64_t>(put);
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// The kernel's own copy, until it has none for these two files (another
// file system, an old kernel) or a side fails; which side, it does not
// tell, so a failure leaves the rest to the reads and writes below.
void copyInKernel(int from, int to, std::uint64_t end, copyOutcome& outcome, std::uint64_t& at) {
    while (at < end) {
        loff_t in = static_cast<loff_t>(at), out = static_cast<loff_t>(at);
        const ssize_t moved = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(end - at), 0);
        if (moved <= 0) return;
        at += static_cast<std::uint64_t>(moved);
        outcome.copied += static_cast<std::uint64_t>(moved);
    }
}

// Between two kinds of file system the kernel has no copy of its own, but
// it still moves the source's cached pages into the destination without
// the detour through this process that a read and a write take. sendfile
// writes at the destination's position, which is put at the offset first.
void sendInKernel(int from, int to, std::uint64_t& position, std::uint64_t end, copyOutcome& outcome,
                  std::uint64_t& at) {
    if (at < end && position != at) {
        if (::lseek(to, static_cast<off_t>(at), SEEK_SET) < 0) return;
        position = at;
    }
    while (at < end) {
        off_t in = static_cast<off_t>(at);
        const std::uint64_t wanted = std::min<std::uint64_t>(end - at, std::uint64_t{1} << 30);
        const ssize_t moved = ::sendfile(to, from, &in, static_cast<size_t>(wanted));
        if (moved <= 0) return;
        at += static_cast<std::uint64_t>(moved);
        position += static_cast<std::uint64_t>(moved);
        outcome.copied += static_cast<std::uint64_t>(moved);
    }
}

}  // namespace

// ---- writableFile

writableFile::writableFile() = default;
writableFile::~writableFile() = default;

bool writableFile::openExisting(const std::u16string& path) {
    opened.reset();
    fileDescriptor file(::open(nativePath(path).c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file || ::fstat(file.get(), &status) != 0) {
        failure = errno;
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = 0;
        return false;
    }
    opened.reset(new native{std::move(file)});
    return true;
}

bool writableFile::isOpen() const { return opened != nullptr; }

bool writableFile::writeAt(std::uint64_t offset, const void* data, std::size_t count) {
    if (!opened) return false;
    if (writeAllAt(opened->descriptor.get(), static_cast<const char*>(data), count, offset)) return true;
    failure = errno;
    return false;
}

bool writableFile::setTimes(const fileTimes& times) {
    if (!opened) return false;
    const timespec both[2] = {timeOf(times.accessed), timeOf(times.modified)};
    if (::futimens(opened->descriptor.get(), both) == 0) return true;
    failure = errno;
    return false;
}

bool writableFile::close() {
    if (!opened) return false;
    const bool closed = ::close(opened->descriptor.release()) == 0;
    if (!closed) failure = errno;
    opened.reset();
    return closed;
}

// ---- copyRange

copyOutcome copyRange(readableFile& source, writableFile& destination, std::uint64_t offset, std::uint64_t end) {
    copyOutcome outcome;
    const int from = copyAccess::from(source), to = copyAccess::to(destination);
    if (from < 0 || to < 0) {
        outcome.failed = from < 0 ? copySide::source : copySide::destination;
        return outcome;
    }
    std::uint64_t at = offset;
    copyInKernel(from, to, end, outcome, at);
    sendInKernel(from, to, copyAccess::position(destination), end, outcome, at);
    // What the kernel would not move, or where a side failed: read and
    // written here, which tells the failing side.
    static thread_local char buffer[1 << 17];
    while (at < end) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, end - at));
        const ssize_t got = ::pread(from, buffer, wanted, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR) continue;
            outcome.failed = copySide::source;
            outcome.error = errno;
            return outcome;
        }
        if (got == 0) break;  // the file ended before its size said
        if (!writeAllAt(to, buffer, static_cast<std::size_t>(got), at)) {
            outcome.failed = copySide::destination;
            outcome.error = errno;
            return outcome;
        }
        at += static_cast<std::uint64_t>(got);
        outcome.copied += static_cast<std::uint64_t>(got);
    }
    return outcome;
}

// ---- partialCopy

namespace {

// Renames without replacing: the system's own way where the file system
// has it, else a hard link made and the name dropped (a link fails on a
// name taken), else a look just before the rename.
placeResult renameAsNew(const std::string& from, const std::string& to, int& failure) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return placeResult::placed;
    if (errno == EEXIST) return placeResult::nameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        failure = errno;
        return placeResult::failed;
    }
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return placeResult::placed;
    }
    if (errno == EEXIST) return placeResult::nameTaken;
    struct stat status;
    if (::lstat(to.c_str(), &status) == 0) return placeResult::nameTaken;
    if (::rename(from.c_str(), to.c_str()) == 0) return placeResult::placed;
    failure = errno;
    return placeResult::failed;
}

}  // namespace

partialCopy::partialCopy() = default;
partialCopy::~partialCopy() { discard(); }

bool partialCopy::create(const std::u16string& destination) {
    discard();
    std::string name;
    fileDescriptor file = createTemporary(nativePath(destination), name);
    if (!file) {
        failure = errno;
        return false;
    }
    written.opened.reset(new writableFile::native{std::move(file)});
    temporary = fromUtf8Escaped(name);
    return true;
}

placeResult partialCopy::place(const std::u16string& destination, placing how) {
    if (temporary.empty()) return placeResult::failed;
    if (written.isOpen() && !written.close()) {
        failure = written.lastError();
        discard();
        return placeResult::failed;
    }
    const std::string from = nativePath(temporary), to = nativePath(destination);
    placeResult result;
    if (how == placing::replacing) {
        result = ::rename(from.c_str(), to.c_str()) == 0 ? placeResult::placed : placeResult::failed;
        if (result == placeResult::failed) failure = errno;
    } else {
        result = renameAsNew(from, to, failure);
    }
    if (result == placeResult::placed) {
        temporary.clear();
        letGoOfTemporary();
    } else if (result == placeResult::failed) {
        discard();
    }
    return result;
}

void partialCopy::discard() {
    if (temporary.empty()) return;
    written.close();
    ::unlink(nativePath(temporary).c_str());
    temporary.clear();
    letGoOfTemporary();
}

}  // namespace platform
