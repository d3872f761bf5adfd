#pragma once
// Whether this process still holds a file open: on Windows a file that
// anyone holds cannot be opened without sharing; on Linux the open files
// are listed in /proc/self/fd.
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <system_error>
#endif

namespace fixture {

inline bool heldOpen(const std::filesystem::path& file) {
#ifdef _WIN32
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
#else
    const auto wanted = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == wanted) return true;
    }
    return false;
#endif
}

}  // namespace fixture
