/*
 * Copies ranges of bytes between two open files and gives a finished copy its name. copyRange
 * reads the source's handle and writes at the same offset of the destination's, so a range can be
 * copied without the ones before it. partialCopy goes through create, writes to its written file,
 * then place or discard; its temporary holds a name as long as there is a file to remove. Failures
 * keep the system's error in failure or in the outcome.
 */
#include "../copyFile.h"

#include <windows.h>

#include <algorithm>

#include "nativeFile.h"
#include "temporaryFile.h"
#include "wideText.h"

namespace platform {

// Lends copyRange the raw handles while the file objects keep owning them; a closed file gives
// INVALID_HANDLE_VALUE.
struct copyAccess {
    static HANDLE from(readableFile& file) { return file.opened ? file.opened->file.get() : INVALID_HANDLE_VALUE; }
    static HANDLE to(writableFile& file) { return file.opened ? file.opened->file.get() : INVALID_HANDLE_VALUE; }
};

namespace {

constexpr DWORD linkError = 681;  // ERROR_STOPPED_ON_SYMLINK

// The inverse of nanosecondsOf: one second after 1970, 1000000000, becomes 10000000 steps of 100
// ns and, counted from 1601, 116444736010000000, split into two 32-bit halves.
FILETIME fileTimeOf(std::int64_t nanoseconds) {
    const std::uint64_t ticks = static_cast<std::uint64_t>(nanoseconds / 100 + 116444736000000000LL);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

// WriteFile may take less than asked, so data, offset and n move on by what it took; a write of
// nothing counts as a failure, or the loop would never end.
bool writeAllAt(HANDLE file, const char* data, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 20));
        DWORD put = 0;
        OVERLAPPED where = at(offset);
        if (!WriteFile(file, data, chunk, &put, &where) || put == 0) return false;
        data += put;
        offset += put;
        n -= put;
    }
    return true;
}

}  // namespace

// ---- writableFile

writableFile::writableFile() = default;
writableFile::~writableFile() = default;

bool writableFile::openExisting(const std::u16string& path) {
    opened.reset();
    // A link is opened as itself, not its target, so the attribute check below can refuse it;
    // others may read the file meanwhile but not write or delete it.
    fileHandle file(CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // The code that meaningOf turns into errorMeaning::link.
        failure = static_cast<int>(linkError);
        return false;
    }
    opened.reset(new native{std::move(file)});
    return true;
}

bool writableFile::isOpen() const { return opened != nullptr; }

bool writableFile::writeAt(std::uint64_t offset, const void* data, std::size_t count) {
    if (!opened) return false;
    if (writeAllAt(opened->file.get(), static_cast<const char*>(data), count, offset)) return true;
    failure = static_cast<int>(GetLastError());
    return false;
}

bool writableFile::setTimes(const fileTimes& times) {
    if (!opened) return false;
    const FILETIME accessed = fileTimeOf(times.accessed), modified = fileTimeOf(times.modified);
    // The null creation time leaves the file's own as it is.
    if (SetFileTime(opened->file.get(), nullptr, &accessed, &modified)) return true;
    failure = static_cast<int>(GetLastError());
    return false;
}

bool writableFile::close() {
    if (!opened) return false;
    // release gives up the handle first, so that opened.reset does not close it a second time.
    const bool closed = CloseHandle(opened->file.release()) != FALSE;
    if (!closed) failure = static_cast<int>(GetLastError());
    opened.reset();
    return closed;
}

// ---- copyRange

copyOutcome copyRange(readableFile& source, writableFile& destination, std::uint64_t offset, std::uint64_t end) {
    copyOutcome outcome;
    const HANDLE from = copyAccess::from(source), to = copyAccess::to(destination);
    if (from == INVALID_HANDLE_VALUE || to == INVALID_HANDLE_VALUE) {
        outcome.failed = from == INVALID_HANDLE_VALUE ? copySide::source : copySide::destination;
        return outcome;
    }
    // One buffer per thread: 128 KiB stay off the stack, and copies in different threads do not
    // mix.
    static thread_local char buffer[1 << 17];
    for (std::uint64_t at = offset; at < end;) {
        // From 0 to 300000 this asks for 131072, 131072 and 37856 bytes, never past end.
        const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(sizeof buffer, end - at));
        DWORD got = 0;
        // Qualified because the loop's own at hides the function.
        OVERLAPPED where = platform::at(at);
        if (!ReadFile(from, buffer, wanted, &got, &where)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            outcome.failed = copySide::source;
            outcome.error = static_cast<int>(GetLastError());
            return outcome;
        }
        if (got == 0) break;  // the file ended before its size said
        if (!writeAllAt(to, buffer, got, at)) {
            outcome.failed = copySide::destination;
            outcome.error = static_cast<int>(GetLastError());
            return outcome;
        }
        at += got;
        outcome.copied += got;
    }
    return outcome;
}

// ---- partialCopy

partialCopy::partialCopy() = default;
partialCopy::~partialCopy() { discard(); }

bool partialCopy::create(const std::u16string& destination) {
    discard();
    std::u16string name;
    fileHandle file = createTemporary(destination, name);
    if (!file) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    written.opened.reset(new writableFile::native{std::move(file)});
    temporary = name;
    return true;
}

placeResult partialCopy::place(const std::u16string& destination, placing how) {
    if (temporary.empty()) return placeResult::failed;
    // After nameTaken the file is already closed, and a second place goes straight to the move.
    if (written.isOpen() && !written.close()) {
        failure = written.lastError();
        discard();
        return placeResult::failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name taken,
    // whatever case or spelling the volume takes for that name.
    const DWORD flags = how == placing::replacing ? MOVEFILE_REPLACE_EXISTING : 0;
    if (MoveFileExW(wide(temporary), wide(destination), flags)) {
        // With no name left, the destructor's discard cannot touch the placed file.
        temporary.clear();
        letGoOfTemporary();
        return placeResult::placed;
    }
    failure = static_cast<int>(GetLastError());
    // temporary is kept here, so the caller can try place again with another name.
    if (how == placing::asNew && (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS))
        return placeResult::nameTaken;
    discard();
    return placeResult::failed;
}

void partialCopy::discard() {
    if (temporary.empty()) return;
    written.close();
    removeTemporary(temporary);
    temporary.clear();
    letGoOfTemporary();
}

}  // namespace platform
