#include "../wholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pathText.h"
#include "temporaryFile.h"
#include "uniqueHandle.h"

namespace platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool replaceFileWith(const std::u16string& path, std::string_view bytes) {
    const std::string target = nativePath(path);
    std::string temporary;
    fileDescriptor file = createTemporary(target, temporary);
    if (!file) return false;
    bool ok = writeAll(file.get(), bytes);
    // Closed here for its result: a write the disk refuses late shows up
    // only as a failed close.
    ok = (::close(file.release()) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    letGoOfTemporary();
    return ok;
}

}  // namespace platform
