#include "../wholeFile.h"

#include <windows.h>

#include <algorithm>

#include "../text.h"
#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {

namespace {

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool writeNew(const std::u16string& path, std::string_view bytes, bool& nameTaken) {
    // Closed however the write ends, before the caller moves the file.
    const fileHandle file(CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    nameTaken = !file && GetLastError() == ERROR_FILE_EXISTS;
    return file && writeAll(file.get(), bytes);
}

}  // namespace

bool replaceFileWith(const std::u16string& path, std::string_view bytes) {
    const std::u16string stem = path + u".partial-" + decimal(GetCurrentThreadId()) + u"-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::u16string temporary = stem + decimal(attempt);
        bool nameTaken = false;
        const bool written = writeNew(temporary, bytes, nameTaken);
        if (nameTaken) continue;
        if (written && MoveFileExW(wide(temporary), wide(path), MOVEFILE_REPLACE_EXISTING)) return true;
        DeleteFileW(wide(temporary));
        return false;
    }
    return false;
}

}  // namespace platform
