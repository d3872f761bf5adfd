/*
 * Replaces a file as a whole: the bytes go to a temporary file beside the target, and only commit
 * moves it over the target, which keeps its old content until then. The order is open, any number
 * of writes, then commit. discard, which the destructor, a move assignment and a new open also
 * call, removes a temporary file not committed.
 */
#include "../wholeFile.h"

#include <windows.h>

#include <algorithm>

#include "../text.h"
#include "temporaryFile.h"
#include "uniqueHandle.h"
#include "writeAll.h"
#include "wideText.h"

namespace platform {

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

struct replacementFile::native {
    fileHandle file;
    std::u16string target, temporary;
};

replacementFile::replacementFile() = default;
replacementFile::~replacementFile() { discard(); }
replacementFile::replacementFile(replacementFile&&) noexcept = default;
replacementFile& replacementFile::operator=(replacementFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is removed first; overwriting the pointer alone would leave it on
        // disk.
        discard();
        opened = std::move(other.opened);
    }
    return *this;
}

bool replacementFile::open(const std::u16string& target) {
    discard();
    auto made = std::make_unique<native>();
    made->target = target;
    made->file = createTemporary(target, made->temporary);
    // Read before the next call can change it.
    const DWORD error = GetLastError();
    // A table is written over the whole run, not the copy in hand that a
    // second Ctrl-C removes: a killed run's is swept by the next one.
    letGoOfTemporary();
    if (!made->file) return failed(static_cast<int>(error));
    opened = std::move(made);
    return true;
}

bool replacementFile::isOpen() const { return opened != nullptr; }

bool replacementFile::write(std::string_view bytes) {
    return opened && (writeAll(opened->file.get(), bytes) || failed(static_cast<int>(GetLastError())));
}

// Closed before the move: an open file cannot be renamed.
bool replacementFile::commit() {
    if (!opened) return false;
    // Released from its owner, so that it is not closed twice, and closed by hand to learn whether
    // that succeeded.
    const bool closed = CloseHandle(opened->file.release()) != 0;
    const bool ok = closed && MoveFileExW(wide(opened->temporary), wide(opened->target), MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        // The code of whichever step failed, since a failed close skips the move; removeTemporary
        // could overwrite it.
        failure = static_cast<int>(GetLastError());
        removeTemporary(opened->temporary);
    }
    // Done on failure too, so a later discard finds nothing to remove.
    opened.reset();
    return ok;
}

void replacementFile::discard() {
    if (!opened) return;
    opened->file.reset();
    removeTemporary(opened->temporary);
    opened.reset();
}

}  // namespace platform
