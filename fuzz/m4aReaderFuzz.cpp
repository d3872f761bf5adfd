// Every input is written to a file on tmpfs and read as a track. The
// sanitizers catch memory faults, -malloc_limit_mb a size taken from the
// file and allocated, -timeout a walk that does not end; the checks below
// catch, in both readings, a result outside the three known ones, a file
// left open, an answer that differs from the content checks, and a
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
#include "metadata/mediaKind.h"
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

// The window must answer every read exactly as the bytes are. Counts run
// from 1 to three windows in bands of 32; each input tries one count of
// every band, each at an offset anywhere in the file or just past it, both
// drawn from the input's own bytes, so that the inputs together try every
// count at every kind of place in and across the window while the window
// moves back and forth. (Every count on every input would cost most of the
// fuzzing time in system calls.)
void checkWindowedReads(const std::u16string& path, const std::uint8_t* data, std::size_t size) {
    windowedFile file;
    if (!file.open(path.c_str()) || file.size() != size) std::abort();
    constexpr std::uint32_t band = 32;
    static std::uint8_t got[3 * windowedFile::windowSize];
    const std::uint64_t span = size + 16;
    std::uint64_t state = 0x9E3779B97F4A7C15u ^ size;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 64); ++i) state = (state ^ data[i]) * 0x100000001B3u;
    for (std::uint32_t first = 1; first <= sizeof got; first += band) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::uint32_t count = first + static_cast<std::uint32_t>(state >> 59);
        const auto at = static_cast<std::int64_t>((state >> 20) % span);
        std::uint32_t delivered = 0;
        if (!file.readAt(at, got, count, delivered)) std::abort();
        const std::int64_t expected =
            std::max<std::int64_t>(0, std::min<std::int64_t>(count, static_cast<std::int64_t>(size) - at));
        if (delivered != expected || (delivered && std::memcmp(got, data + at, delivered) != 0)) std::abort();
    }
}

// Reads the input in one of the two ways; the result must be one of the
// three known ones, the file closed again, and the answer unsupported
// exactly when the content check refuses the file.
int readAs(m4aReading reading, const std::u16string& path) {
    const int freeBefore = lowestFreeDescriptor();
    m4aReader reader(path.c_str(), reading);
    const int result = reader.read();
    if (result != readerBase::readOk && result != readerBase::readFailed && result != readerBase::readUnsupported)
        std::abort();
    if (reader.getExtension() != u".m4a") std::abort();
    if (lowestFreeDescriptor() != freeBefore) std::abort();

    platform::readableFile file;
    if (!file.open(path.c_str())) std::abort();
    const bool accepted = reading == m4aReading::windowsProgram ? isM4aFile(file) : isMp4File(file);
    if (accepted == (result == readerBase::readUnsupported)) std::abort();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    const std::u16string path = platform::fromUtf8(inputPath());
    readAs(m4aReading::windowsProgram, path);
    const int lenient = readAs(m4aReading::anyMp4, path);

    // The caller's open file gives the same answer and stays open.
    platform::readableFile file;
    if (!file.open(path.c_str())) std::abort();
    m4aReader reader(path.c_str(), m4aReading::anyMp4);
    if (reader.readFrom(file) != lenient || !file.isOpen()) std::abort();
    // So does the window the whole library's sniffer read through, wherever
    // the sniff left it, with the same names.
    windowedFile probe;
    if (!probe.attach(file)) std::abort();
    if (sniffMedia(probe) == mediaKind::mp4) {
        m4aReader sniffed(path.c_str(), m4aReading::anyMp4);
        if (sniffed.readSniffed(probe) != lenient || sniffed.getTitle() != reader.getTitle() ||
            sniffed.getArtist() != reader.getArtist() || sniffed.getTrackNumber() != reader.getTrackNumber())
            std::abort();
    }

    checkWindowedReads(path, data, size);
    return 0;
}
