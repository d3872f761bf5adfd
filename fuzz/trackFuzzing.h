#pragma once
// What the fuzz targets of the MP3 and the WAV/AIFF readers share: every
// input is written to a file on tmpfs, its kind sniffed and the file read
// as a track. The sanitizers catch memory faults, -malloc_limit_mb a size
// taken from the file and allocated, -timeout a walk that does not end; the
// checks here catch a result outside the known ones, an answer that
// disagrees with the sniffer, a read after the sniff that differs from a
// read of its own, a lost extension and a file left open.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "metadata/mediaKind.h"
#include "metadata/tagReaderBase.h"
#include "platform/text.h"

namespace fuzzing {

inline const std::string& inputPath() {
    static const std::string path = "/dev/shm/tidewren-fuzz-" + std::to_string(getpid()) + ".trk";
    return path;
}

inline void writeInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

// The lowest free descriptor: it moves up if a read leaves its file open.
inline int lowestFreeDescriptor() {
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

template <class reader>
void readTrack(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    const std::u16string path = platform::fromUtf8(inputPath());
    const int freeBefore = lowestFreeDescriptor();

    windowedFile file;
    if (!file.open(path.c_str())) std::abort();
    const mediaKind kind = sniffMedia(file);
    // The engine's way: the tags read through the window the sniffer left,
    // wherever it stands. It must give what a read of its own gives.
    reader sniffed(path.c_str());
    const int sniffedResult = sniffed.readSniffed(file, kind);
    file.close();

    reader track(path.c_str());
    const int result = track.read();
    if (sniffedResult != result || sniffed.getTitle() != track.getTitle() ||
        sniffed.getArtist() != track.getArtist() || sniffed.getAlbum() != track.getAlbum() ||
        sniffed.getTrackNumber() != track.getTrackNumber())
        std::abort();
    const bool known = result == readerBase::readOk || result == tagReaderBase::readTagsPartly ||
                       result == readerBase::readUnsupported;
    if (!known) std::abort();
    // The reader sniffs the same bytes: it refuses exactly what is not its kind.
    if ((result == readerBase::readUnsupported) == track.checkFileType()) std::abort();
    if (track.checkFileType() && kind == mediaKind::none) std::abort();
    if (track.getExtension() != u".trk") std::abort();
    if (lowestFreeDescriptor() != freeBefore) std::abort();
}

}  // namespace fuzzing
