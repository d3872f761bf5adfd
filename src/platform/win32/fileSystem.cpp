#include "../fileSystem.h"
#include "../readableFile.h"

#include <windows.h>
#include <shlwapi.h>

#include <utility>

#include "../text.h"
#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {
namespace {

folderEntry toEntry(const WIN32_FIND_DATAW& data) {
    folderEntry e;
    e.name = fromWide(data.cFileName);
    // Junctions and folder links are not walked into, as on POSIX: a link
    // back up the tree would make the walk endless.
    e.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                 (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    e.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return e;
}

// Removes a temporary copy of ours; CopyFileW gives it the source's
// attributes, and a read-only file would refuse to go.
void discard(const std::u16string& partial) {
    SetFileAttributesW(wide(partial), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide(partial));
}

}  // namespace

struct folderListing::native {
    findHandle find;
};

folderListing::folderListing() = default;
folderListing::~folderListing() = default;
folderListing::folderListing(folderListing&&) noexcept = default;
folderListing& folderListing::operator=(folderListing&&) noexcept = default;

bool folderListing::open(const std::u16string& path) {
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
    if (!find) return false;
    opened.reset(new native{std::move(find)});
    current = toEntry(data);
    return true;
}

bool folderListing::next() {
    WIN32_FIND_DATAW data;
    if (!opened) return false;
    if (!FindNextFileW(opened->find.get(), &data)) {
        stoppedShort = GetLastError() != ERROR_NO_MORE_FILES;
        return false;
    }
    current = toEntry(data);
    return true;
}

void folderListing::close() {
    opened.reset();
    stoppedShort = false;
}

bool isFolder(const std::u16string& path) { return PathIsDirectoryW(wide(path)) != FALSE; }

bool exists(const std::u16string& path) { return PathFileExistsW(wide(path)) != FALSE; }

bool createFolder(const std::u16string& path) { return CreateDirectoryW(wide(path), nullptr) != FALSE; }

// Copy beside the destination under a temporary name and move it into
// place: an earlier copy is replaced only by a complete one, and a copy cut
// short (an iPod pulled out, a full disk) leaves nothing behind. Copied
// over the old file directly, a failure would cost the old copy as well.
bool copyFileReplacing(const std::u16string& source, const std::u16string& destination) {
    const std::u16string stem = destination + u".partial-" + decimal(GetCurrentThreadId()) + u"-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::u16string partial = stem + decimal(attempt);
        if (!CopyFileW(wide(source), wide(partial), TRUE)) {
            // Someone else's file of that name: try the next one.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            discard(partial);
            return false;
        }
        if (MoveFileExW(wide(partial), wide(destination), MOVEFILE_REPLACE_EXISTING)) return true;
        discard(partial);
        return false;
    }
    return false;
}

// CopyFileW copies by name, with the file's attributes and times.
bool copyFileReplacing(readableFile&, const std::u16string& source, const std::u16string& destination) {
    return copyFileReplacing(source, destination);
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

}  // namespace platform
