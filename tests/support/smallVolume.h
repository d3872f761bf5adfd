#pragma once
// A small tmpfs of a test's own, mounted on a folder and taken down with
// the object: a disk that fills up. Mounting needs the right to mount (as
// CI's root has); elsewhere mounted() is false and whyNot() says why.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace fixture {

class smallVolume {
public:
    // options: tmpfs's own, such as "size=64k" or "nr_inodes=1".
    explicit smallVolume(const std::filesystem::path& where, const char* options = "size=64k") : root(where) {
        std::filesystem::create_directories(root);
        if (::mount("tidewren-test", root.c_str(), "tmpfs", 0, options) != 0) failure = std::strerror(errno);
    }
    ~smallVolume() {
        if (failure.empty()) ::umount2(root.c_str(), MNT_DETACH);
    }
    smallVolume(const smallVolume&) = delete;
    smallVolume& operator=(const smallVolume&) = delete;

    bool mounted() const { return failure.empty(); }
    const std::string& whyNot() const { return failure; }

private:
    std::filesystem::path root;
    std::string failure;
};

}  // namespace fixture
