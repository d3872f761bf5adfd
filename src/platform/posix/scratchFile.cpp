/*
 * Keeps bytes in a nameless file that the system frees once its descriptor closes. open gets the
 * descriptor from createUnnamed, append writes at offset written and moves it on, and readAt takes
 * an offset of its own. They use pwrite and pread, so neither depends on a file position and calls
 * can alternate in any order.
 */
#include "../scratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "pathText.h"
#include "uniqueHandle.h"

namespace platform {

namespace {

// A file without a name where the file system offers one (O_TMPFILE),
// else one made under a temporary name and unlinked at once.
fileDescriptor createUnnamed(const std::string& folder) {
    if (folder.empty()) return fileDescriptor();
    fileDescriptor file(::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600));
    if (file) return file;
    // Shared by all calls in the process, so each attempt takes a new number. O_EXCL refuses a
    // name in use, and only that refusal (EEXIST) is worth another try.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + (folder.back() == '/' ? "" : "/") + ".scratch.partial-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(serial++);
        file.reset(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file) {
            ::unlink(name.c_str());
            return file;
        }
        if (errno != EEXIST) break;
    }
    return fileDescriptor();
}

}  // namespace

struct scratchFile::native {
    fileDescriptor file;
};

scratchFile::scratchFile() = default;
scratchFile::~scratchFile() = default;

bool scratchFile::open(const std::u16string& folder) {
    fileDescriptor file = createUnnamed(nativePath(folder));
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

bool scratchFile::append(std::string_view bytes) {
    if (!opened) return false;
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(opened->file.get(), bytes.data(), bytes.size(), static_cast<off_t>(written));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        // Advances with each piece, so a failed append still counts what arrived: 4096 of 10000
        // bytes leave it 4096 higher.
        written += static_cast<std::uint64_t>(put);
    }
    return true;
}

bool scratchFile::readAt(std::uint64_t offset, char* buffer, std::uint32_t count) {
    if (!opened) return false;
    while (count > 0) {
        const ssize_t got = ::pread(opened->file.get(), buffer, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file: a range reaching past the appended bytes fails, with buffer
        // perhaps partly filled.
        if (got <= 0) return false;
        buffer += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::uint32_t>(got);
    }
    return true;
}

}  // namespace platform
