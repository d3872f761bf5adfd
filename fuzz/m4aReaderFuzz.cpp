// Every input is written to a file on tmpfs and read as a track. The
// sanitizers catch memory faults, -malloc_limit_mb a size taken from the
// file and allocated, -timeout a walk that does not end; the checks below
// catch a result outside the three known ones, a file left open and a
// windowed read that differs from the bytes written.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "metadata/m4aReader.h"
#include "metadata/windowedFile.h"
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

// The window must answer every read exactly as the bytes are: a few reads
// around the places where windows start and end, in an order that makes
// the window move back and forth.
void checkWindowedReads(const std::u16string& path, const std::uint8_t* data, std::size_t size) {
    windowedFile file;
    if (!file.open(path.c_str()) || file.size() != size) std::abort();
    const std::int64_t n = static_cast<std::int64_t>(size);
    const std::int64_t w = windowedFile::windowSize;
    const std::int64_t offsets[] = {8, w - 3, 0, w - 1, n - 3, n / 2, 0, w - 4, n + 1, w + 509,
                                    4, n - w, 3 * w / 2, n - 1};
    const std::uint32_t counts[] = {4, 4, 4, 4, 8, 1, 4, 4, 4, 4, static_cast<std::uint32_t>(w + 3), 4, 16, 4};
    for (std::size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
        const std::int64_t at = offsets[i] < 0 ? 0 : offsets[i];
        std::uint8_t got[2048];
        std::uint32_t delivered = 0;
        if (!file.readAt(at, got, counts[i], delivered)) std::abort();
        const std::int64_t expected = std::max<std::int64_t>(0, std::min<std::int64_t>(counts[i], n - at));
        if (delivered != expected || (delivered && std::memcmp(got, data + at, delivered) != 0)) std::abort();
    }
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

    checkWindowedReads(path, data, size);
    return 0;
}
