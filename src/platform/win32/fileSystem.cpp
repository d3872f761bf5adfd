#include "../fileSystem.h"
#include "../systemError.h"

#include <windows.h>
#include <shlwapi.h>

#include <utility>

#include "../text.h"
#include "nativeFile.h"
#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {
namespace {

folderEntry toEntry(const WIN32_FIND_DATAW& data) {
    folderEntry e;
    e.name = fromWide(data.cFileName);
    // Links, junctions and folder links are neither walked into nor read,
    // as on POSIX: a link back up the tree would make the walk endless, and
    // one to a file could lead out of the iPod.
    e.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    e.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !e.isLink;
    e.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return e;
}

}  // namespace

struct folderListing::native {
    findHandle find;
};

folderListing::folderListing() = default;
folderListing::~folderListing() = default;
folderListing::folderListing(folderListing&&) noexcept = default;
folderListing& folderListing::operator=(folderListing&&) noexcept = default;

// A Windows listing tells every entry's kind and size at no cost: the
// detail changes nothing here.
bool folderListing::open(const std::u16string& path, listingDetail) {
    close();
    // A path that already ends in a wildcard is its own search pattern. A
    // final separator (a drive root) takes no second one: "\\?\" paths are
    // not normalised, and a doubled separator before the "*" lists nothing.
    std::u16string pattern = path;
    if (pattern.empty() || pattern.back() != u'*') {
        if (pattern.empty() || pattern.back() != u'\\') pattern += u'\\';
        pattern += u'*';
    }
    WIN32_FIND_DATAW data;
    findHandle find(FindFirstFileW(wide(pattern), &data));
    if (!find) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    opened.reset(new native{std::move(find)});
    current = toEntry(data);
    return true;
}

bool folderListing::next() {
    WIN32_FIND_DATAW data;
    if (!opened) return false;
    if (!FindNextFileW(opened->find.get(), &data)) {
        const DWORD error = GetLastError();
        stoppedShort = error != ERROR_NO_MORE_FILES;
        failure = stoppedShort ? static_cast<int>(error) : 0;
        return false;
    }
    current = toEntry(data);
    return true;
}

void folderListing::close() {
    opened.reset();
    stoppedShort = false;
    failure = 0;
}

bool isFolder(const std::u16string& path) { return PathIsDirectoryW(wide(path)) != FALSE; }

bool exists(const std::u16string& path) { return PathFileExistsW(wide(path)) != FALSE; }

bool createFolder(const std::u16string& path, int& error) {
    if (CreateDirectoryW(wide(path), nullptr)) return true;
    error = static_cast<int>(GetLastError());
    return false;
}

pathStatus statusOf(const std::u16string& path) {
    pathStatus status;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide(path), GetFileExInfoStandard, &data)) return status;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        status.what = pathStatus::kind::other;
    } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        status.what = pathStatus::kind::folder;
    } else {
        status.what = pathStatus::kind::file;
        status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        status.modified = nanosecondsOf(data.ftLastWriteTime);
    }
    return status;
}

bool identify(const std::u16string& path, fileIdentity& identity) {
    // Backup semantics let a folder be opened; no access right is needed.
    const fileHandle file(CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return false;
    identity = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool freeSpace(const std::u16string& path, std::uint64_t& bytes) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(wide(path), &available, &total, &free)) return false;
    bytes = available.QuadPart;
    return true;
}

void pauseMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

// ---- what an error means

const int deviceGoneError = ERROR_DEVICE_NOT_CONNECTED;
const int unreadableSectorError = ERROR_CRC;

// A disk pulled out of a running system: not ready, gone, or its volume
// no longer the one a handle was opened on.
errorMeaning meaningOf(int systemError) {
    switch (static_cast<DWORD>(systemError)) {
    case 681:   // ERROR_STOPPED_ON_SYMLINK, as the open reports a link
    case 1921:  // ERROR_CANT_RESOLVE_FILENAME
        return errorMeaning::link;
    case ERROR_NOT_READY:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_INVALID:
    case ERROR_DEVICE_NOT_CONNECTED:
    case 1617:  // ERROR_DEVICE_REMOVED
    case 433:   // ERROR_NO_SUCH_DEVICE
        return errorMeaning::deviceGone;
    default: return errorMeaning::other;
    }
}

}  // namespace platform
