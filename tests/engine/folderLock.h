#pragma once
// Makes a folder unlistable (or, given other permissions, unwritable) for
// the calling thread while the object lives.
// Clearing the permissions is not enough for a privileged user, who lists
// anything: on Linux the thread also sets aside its right to pass over
// permissions (kept in its permitted set, taken back at the end).
#include <filesystem>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engineTesting {

class folderLock {
public:
    explicit folderLock(std::filesystem::path folder,
                        std::filesystem::perms left = std::filesystem::perms::none)
        : path(std::move(folder)) {
        std::filesystem::permissions(path, left);
#ifdef __linux__
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header, saved) == 0) {
            __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            restore = syscall(SYS_capset, &header, lowered) == 0;
        }
#endif
    }
    ~folderLock() {
#ifdef __linux__
        if (restore) syscall(SYS_capset, &header, saved);
#endif
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    folderLock(const folderLock&) = delete;
    folderLock& operator=(const folderLock&) = delete;

    // False where the platform lists the folder all the same (Windows).
    bool holds() const {
        std::error_code error;
        std::filesystem::directory_iterator probe(path, error);
        return static_cast<bool>(error);
    }

private:
    std::filesystem::path path;
#ifdef __linux__
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool restore = false;
#endif
};

}  // namespace engineTesting
