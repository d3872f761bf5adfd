#include "temporaryFile.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "../copyFile.h"
#include "../pathText.h"
#include "../text.h"
#include "wideText.h"

namespace platform {
namespace {

const std::u16string partialMark = u".partial-";

// The name of the copy in hand, for the control handler: written by the one
// thread that copies, read by the handler only while armed.
wchar_t inHand[32768];
std::atomic<bool> armed{false};

void arm(const std::u16string& name) {
    armed.store(false);
    if (name.size() >= sizeof inHand / sizeof inHand[0]) return;
    std::memcpy(inHand, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    armed.store(true);
}

bool isDigits(const std::u16string& text, std::size_t from, std::size_t to) {
    if (from >= to || to - from > 10) return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// The process id in a name of the pattern, or 0 when the name is none.
unsigned long long processOfPartial(const std::u16string& name) {
    const std::size_t mark = name.rfind(partialMark);
    if (mark == std::u16string::npos || mark == 0) return 0;
    const std::size_t first = mark + partialMark.size();
    const std::size_t dash = name.find(u'-', first);
    if (dash == std::u16string::npos || !isDigits(name, first, dash) || !isDigits(name, dash + 1, name.size())) return 0;
    unsigned long long process = 0;
    for (std::size_t i = first; i < dash; ++i) process = process * 10 + (name[i] - u'0');
    return process;
}

bool isRunning(unsigned long long process) {
    if (process == GetCurrentProcessId()) return true;
    if (process > 0xFFFFFFFFull) return false;
    const HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    // Someone else's process, which it may not see, is running too.
    if (!opened) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(opened, 0) == WAIT_TIMEOUT;
    CloseHandle(opened);
    return running;
}

}  // namespace

fileHandle createTemporary(const std::u16string& target, std::u16string& temporary) {
    static std::atomic<unsigned> serial{0};
    const std::u16string stem = target + partialMark + decimal(GetCurrentProcessId()) + u"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = stem + decimal(serial++);
        // Armed before the file exists; delete sharing lets the handler
        // remove it while it is being written.
        arm(temporary);
        fileHandle file(CreateFileW(wide(temporary), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    const DWORD error = GetLastError();
    letGoOfTemporary();
    SetLastError(error);
    return fileHandle();
}

void letGoOfTemporary() { armed.store(false); }

void removeTemporary(const std::u16string& temporary) {
    SetFileAttributesW(wide(temporary), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide(temporary));
}

void removeCopyInHand() {
    if (armed.load()) DeleteFileW(inHand);
}

void removeStalePartials(const std::u16string& folder) {
    WIN32_FIND_DATAW data;
    const findHandle find(FindFirstFileW(wide(joinPath(folder, u"*")), &data));
    if (!find) return;
    do {
        const std::u16string name = fromWide(data.cFileName);
        const unsigned long long process = processOfPartial(name);
        if (process == 0 || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isRunning(process)) continue;
        removeTemporary(joinPath(folder, name));
    } while (FindNextFileW(find.get(), &data));
}

}  // namespace platform
