/*
 * Lists folders and answers questions about paths through POSIX calls, with nativePath turning
 * each path into bytes first. A listing moves one entry at a time: open already loads the first
 * into current, and each successful next replaces it. Once next returns false, stoppedShort and
 * failure tell a normal end from a broken read. The free functions keep no state between calls,
 * and meaningOf sorts error numbers into a few meanings.
 */
#include "../fileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "../systemError.h"
#include "nativeFile.h"
#include "pathText.h"
#include "uniqueHandle.h"

namespace platform {
namespace {

void describeByStatus(const struct stat& info, folderEntry& entry) {
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.isLink = S_ISLNK(info.st_mode);
    entry.isSpecial = !entry.isFolder && !entry.isLink && !S_ISREG(info.st_mode);
    // st_size is taken as content only for a regular file; folders, links and devices get 0.
    entry.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The kind as the listing itself gives it; false when it does not.
bool describeByType(unsigned char type, folderEntry& entry) {
    if (type == DT_UNKNOWN) return false;
    entry.isFolder = type == DT_DIR;
    entry.isLink = type == DT_LNK;
    entry.isSpecial = type != DT_DIR && type != DT_LNK && type != DT_REG;
    return true;
}

}  // namespace

struct folderListing::native {
    folderStream stream;
    listingDetail detail;
};

folderListing::folderListing() = default;
folderListing::~folderListing() = default;
folderListing::folderListing(folderListing&&) noexcept = default;
folderListing& folderListing::operator=(folderListing&&) noexcept = default;

// True means current already holds an entry, to be handled before next is called. False with
// failure at 0 means the folder opened but gave no entry.
bool folderListing::open(const std::u16string& path, listingDetail detail) {
    close();
    folderStream stream(::opendir(nativePath(path).c_str()));
    if (!stream) {
        failure = errno;
        return false;
    }
    opened.reset(new native{std::move(stream), detail});
    return next();
}

bool folderListing::next() {
    if (!opened) return false;
    DIR* d = opened->stream.get();
    // readdir returns null both at the end and on an error, and leaves errno alone at the end, so
    // only a zero set beforehand tells the two apart.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
        stoppedShort = errno != 0;
        failure = errno;
        return false;
    }
    current = folderEntry{};
    current.name = fromUtf8Escaped(e->d_name);
    // Links are not followed: a linked folder is never walked into, so a
    // loop of links cannot make the walk endless.
    if (opened->detail == listingDetail::kinds && describeByType(e->d_type, current)) return true;
    // Reached for fuller detail, or when the listing gave DT_UNKNOWN. An entry that vanished since
    // readdir is still returned, with its name and the default fields.
    struct stat info;
    if (::fstatat(::dirfd(d), e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) describeByStatus(info, current);
    return true;
}

void folderListing::close() {
    opened.reset();
    stoppedShort = false;
    failure = 0;
}

// Follows links, so a link to a folder counts as one; exists does not, so it finds a dangling link
// too.
bool isFolder(const std::u16string& path) {
    struct stat info;
    return ::stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::u16string& path) {
    struct stat info;
    return ::lstat(nativePath(path).c_str(), &info) == 0;
}

bool createFolder(const std::u16string& path, int& error) {
    if (::mkdir(nativePath(path).c_str(), 0777) == 0) return true;
    error = errno;
    return false;
}

pathStatus statusOf(const std::u16string& path) {
    pathStatus status;
    struct stat info;
    if (::lstat(nativePath(path).c_str(), &info) != 0) return status;
    if (S_ISREG(info.st_mode)) {
        status.what = pathStatus::kind::file;
        status.size = static_cast<std::uint64_t>(info.st_size);
        status.modified = nanosecondsOf(info.st_mtim);
    } else {
        status.what = S_ISDIR(info.st_mode) ? pathStatus::kind::folder : pathStatus::kind::other;
    }
    return status;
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
    // Widened before multiplying, so the product is made in 64 bits: 2000000 blocks of 4096 give
    // 8192000000 bytes, more than 32 bits hold.
    bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}

void pauseMilliseconds(unsigned milliseconds) {
    // 1500 becomes 1 s and 500000000 ns, as nanosleep wants less than a second in the second
    // field. An interrupted sleep writes what remains into wait, so the loop sleeps only the rest.
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// ---- what an error means

const int deviceGoneError = ENODEV;
const int unreadableSectorError = EIO;

// ENOTCONN: a FUSE file system (a FAT reader, an iPod over its own driver)
// whose program ended. ENXIO is left to the checks of deviceWatch: opening
// a socket gives it too.
errorMeaning meaningOf(int systemError) {
    switch (systemError) {
    case ELOOP: return errorMeaning::link;
    case ENODEV:
    case ENOTCONN:
    case ESHUTDOWN:
    case ENOMEDIUM: return errorMeaning::deviceGone;
    default: return errorMeaning::other;
    }
}

}  // namespace platform
