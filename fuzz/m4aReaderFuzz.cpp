// Every input is written to a file on tmpfs and read as a track. The
// sanitizers catch memory faults, -malloc_limit_mb a size taken from the
// file and allocated, -timeout a walk that does not end; the checks below
// catch a result outside the three known ones and a file left open.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "metadata/m4aReader.h"
#include "platform/readableFile.h"
#include "platform/text.h"

namespace {

const std::string& inputPath() {
    static const std::string path = "/dev/shm/tidewren-fuzz-" + std::to_string(getpid()) + ".m4a";
    return path;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

// The lowest free descriptor: it moves up if a read leaves its file open.
int lowestFreeDescriptor() {
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    const std::u16string path = platform::fromUtf8(inputPath());
    const int freeBefore = lowestFreeDescriptor();

    m4aReader reader(path.c_str());
    const int result = reader.read();
    if (result != readerBase::readOk && result != readerBase::readFailed && result != readerBase::readUnsupported)
        std::abort();
    if (reader.getExtension() != u".m4a") std::abort();
    if (lowestFreeDescriptor() != freeBefore) std::abort();

    platform::readableFile file;
    if (!file.open(path.c_str())) std::abort();
    const bool accepted = isM4aFile(file);
    // An unsupported answer and an accepted brand exclude each other.
    if (accepted == (result == readerBase::readUnsupported)) std::abort();
    return 0;
}
