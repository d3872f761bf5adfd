#include "../wholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pathText.h"
#include "temporaryFile.h"
#include "uniqueHandle.h"
#include "writeAll.h"

namespace platform {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

struct replacementFile::native {
    fileDescriptor file;
    std::string target, temporary;
};

replacementFile::replacementFile() = default;
replacementFile::~replacementFile() { discard(); }
replacementFile::replacementFile(replacementFile&&) noexcept = default;
replacementFile& replacementFile::operator=(replacementFile&& other) noexcept {
    if (this != &other) {
        discard();
        opened = std::move(other.opened);
    }
    return *this;
}

bool replacementFile::open(const std::u16string& target) {
    discard();
    auto made = std::make_unique<native>();
    made->target = nativePath(target);
    made->file = createTemporary(made->target, made->temporary);
    const int error = errno;
    // A table is written over the whole run, not the copy in hand that a
    // second Ctrl-C removes: a killed run's is swept by the next one.
    letGoOfTemporary();
    if (!made->file) return failed(error);
    opened = std::move(made);
    return true;
}

bool replacementFile::isOpen() const { return opened != nullptr; }

bool replacementFile::write(std::string_view bytes) {
    return opened && (writeAll(opened->file.get(), bytes) || failed(errno));
}

bool replacementFile::commit() {
    if (!opened) return false;
    // Closed here for its result: a write the disk refuses late shows up
    // only as a failed close.
    const bool closed = ::close(opened->file.release()) == 0;
    const bool ok = closed && ::rename(opened->temporary.c_str(), opened->target.c_str()) == 0;
    if (!ok) {
        failure = errno;
        ::unlink(opened->temporary.c_str());
    }
    opened.reset();
    return ok;
}

void replacementFile::discard() {
    if (!opened) return;
    opened->file.reset();
    ::unlink(opened->temporary.c_str());
    opened.reset();
}

}  // namespace platform
