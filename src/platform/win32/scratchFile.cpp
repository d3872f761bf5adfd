/*
 * Keeps bytes in a hidden file that has no use beyond its open handle. open creates the file,
 * append adds at the end counted in written, and readAt fetches from an offset the caller names.
 * Neither relies on the handle's file pointer, so reads and appends can alternate freely. close,
 * the destructor or a later successful open drops the handle, and the file with it.
 */
#include "../scratchFile.h"

#include <windows.h>

#include <algorithm>

#include "../text.h"
#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {

namespace {

// Splits a 64-bit offset into the two halves Win32 takes: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Hidden, kept in the cache where it fits, and gone when its one handle
// closes, however the process ends.
fileHandle createScratch(const std::u16string& folder) {
    if (folder.empty()) return fileHandle();
    // A drive root ends in its separator already; "\\?\" paths take no empty part.
    const std::u16string stem = folder + (folder.back() == u'\\' ? u"" : u"\\") + u".scratch.partial-" +
                                decimal(GetCurrentThreadId()) + u"-";
    // In C:\tmp, thread 42 tries .scratch.partial-42-0, then -42-1, up to -42-99.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        fileHandle file(CreateFileW(wide(stem + decimal(attempt)), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr));
        // Only a name already taken is worth another attempt; after any other error the empty
        // handle goes back at once.
        if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return fileHandle();
}

}  // namespace

struct scratchFile::native {
    fileHandle file;
};

scratchFile::scratchFile() = default;
scratchFile::~scratchFile() = default;

bool scratchFile::open(const std::u16string& folder) {
    // Created before the old state is touched: when this fails, a file opened earlier stays
    // usable.
    fileHandle file = createScratch(folder);
    if (!file) return false;
    opened = std::make_unique<native>();
    opened->file = std::move(file);
    written = 0;
    return true;
}

bool scratchFile::isOpen() const { return opened != nullptr; }

void scratchFile::close() {
    opened.reset();
    written = 0;
}

// Every write and read names its offset: the one handle serves both.
bool scratchFile::append(std::string_view bytes) {
    if (!opened) return false;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        OVERLAPPED position = at(written);
        DWORD put = 0;
        // A write that moves nothing counts as failure, or the loop would never end. Pieces
        // already written stay counted in written.
        if (!WriteFile(opened->file.get(), bytes.data(), chunk, &put, &position) || put == 0) return false;
        bytes.remove_prefix(put);
        written += put;
    }
    return true;
}

bool scratchFile::readAt(std::uint64_t offset, char* buffer, std::uint32_t count) {
    if (!opened) return false;
    while (count > 0) {
        OVERLAPPED position = at(offset);
        DWORD got = 0;
        // Reaching the end of the file before count bytes is a failure too, and buffer may then be
        // partly filled.
        if (!ReadFile(opened->file.get(), buffer, count, &got, &position) || got == 0) return false;
        buffer += got;
        offset += got;
        count -= got;
    }
    return true;
}

}  // namespace platform
