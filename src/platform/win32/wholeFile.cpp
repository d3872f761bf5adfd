#include "../wholeFile.h"

#include <windows.h>

#include <algorithm>

#include "../text.h"
#include "temporaryFile.h"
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

}  // namespace

bool replaceFileWith(const std::u16string& path, std::string_view bytes) {
    std::u16string temporary;
    fileHandle file = createTemporary(path, temporary);
    if (!file) return false;
    bool ok = writeAll(file.get(), bytes);
    // Closed for its result before the move: a write the disk refuses late
    // shows up only as a failed close.
    ok = CloseHandle(file.release()) && ok;
    if (ok) ok = MoveFileExW(wide(temporary), wide(path), MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) removeTemporary(temporary);
    letGoOfTemporary();
    return ok;
}

}  // namespace platform
