/*
 * Turns an open file into either a reader holding its tags or the reason there is none. One
 * reading goes straight to the MP4 reader; the other sniffs the content through a windowed probe
 * and hands that same probe to the reader for the kind it found. Both end in failed or named, so a
 * result carries a reader or a failure code.
 */
#include "trackOpening.h"

#include "metadata/m4aReader.h"
#include "metadata/mediaKind.h"
#include "metadata/trackReader.h"

namespace {

openedTrack failed(fileResult result) {
    openedTrack track;
    track.failure = result;
    return track;
}

openedTrack named(std::unique_ptr<readerBase> reader) {
    openedTrack track;
    track.reader = std::move(reader);
    return track;
}

// The brand check is the reader's own: it is made once, in the read.
openedTrack windowsProgramTrack(platform::readableFile& file, const std::u16string& path) {
    auto reader = std::make_unique<m4aReader>(path.c_str());
    const int read = reader->readFrom(file);
    if (read == readerBase::readUnsupported) return failed(FILE_UNSUPPORTED);
    // Any other negative result ends the track here, where mp4Track would still name it.
    if (read < 0) return failed(FILE_READ_FAILED);
    return named(std::move(reader));
}

// A broken box structure leaves the items read before the break: the
// track is copied under them. An I/O failure shows in the copy.
openedTrack mp4Track(windowedFile& probe, const std::u16string& path) {
    auto reader = std::make_unique<m4aReader>(path.c_str(), m4aReading::anyMp4);
    if (reader->readSniffed(probe) == readerBase::readUnsupported) return failed(FILE_UNSUPPORTED);
    return named(std::move(reader));
}

openedTrack otherTrack(windowedFile& probe, mediaKind kind, const std::u16string& path) {
    std::unique_ptr<tagReaderBase> reader = makeTrackReader(kind, path.c_str());
    const int read = reader->readSniffed(probe, kind);
    if (read == readerBase::readUnsupported) return failed(FILE_UNSUPPORTED);
    // Only readFailed stops the track; any other result passes the reader on with what it holds.
    if (read == readerBase::readFailed) return failed(FILE_COPY_FAILED);
    return named(std::move(reader));
}

openedTrack wholeLibraryTrack(platform::readableFile& file, const std::u16string& path) {
    // The probe ends with this call while the reader goes on to the caller.
    windowedFile probe;
    if (!probe.attach(file)) return failed(FILE_COPY_FAILED);
    const mediaKind kind = sniffMedia(probe);
    if (kind == mediaKind::none) return failed(FILE_UNSUPPORTED);
    if (kind == mediaKind::mp4) return mp4Track(probe, path);
    return otherTrack(probe, kind, path);
}

}  // namespace

openedTrack readTrack(platform::readableFile& file, const std::u16string& path, libraryReading reading) {
    switch (reading) {
    case libraryReading::windowsProgram: return windowsProgramTrack(file, path);
    case libraryReading::wholeLibrary: return wholeLibraryTrack(file, path);
    }
    // Reached only by a value outside the enumeration.
    return failed(FILE_UNSUPPORTED);
}
