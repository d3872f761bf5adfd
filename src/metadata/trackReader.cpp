/*
 * Maps a media kind to a newly made reader, which the caller owns.
 */
#include "trackReader.h"

#include "mp3Reader.h"
#include "riffReader.h"
#include "taglessReader.h"

std::unique_ptr<tagReaderBase> makeTrackReader(mediaKind kind, const char16_t* path) {
    switch (kind) {
    case mediaKind::none:
    case mediaKind::mp4: return nullptr;
    case mediaKind::mpegAudio: return std::make_unique<mp3Reader>(path);
    case mediaKind::wave:
    case mediaKind::aiff: return std::make_unique<riffReader>(path);
    case mediaKind::audible:
    case mediaKind::adts:
    case mediaKind::flac:
    case mediaKind::ogg: return std::make_unique<taglessReader>(path);
    }
    // Without a default label a compiler can warn of a kind lacking a case; such a value ends
    // here.
    return nullptr;
}
