#pragma once
// WAV (RIFF, little-endian) and AIFF/AIFC (IFF, big-endian): a walk over the
// top-level chunks. An "id3 " or "ID3 " chunk is read like an MP3's tag and
// comes first, field by field; the format's own texts fill what it lacks:
// WAV's LIST/INFO (INAM title, IART artist, IPRD album, ITRK or IPRT track,
// ICMT comment, IGNR genre, ICRD year) and AIFF's NAME, AUTH and ANNO.
// Those texts are UTF-8 where valid, Latin-1 otherwise, and end at the
// first NUL. The audio chunk is stepped over, never read.
#include "tagReaderBase.h"

class riffReader : public tagReaderBase {
public:
    using tagReaderBase::tagReaderBase;

protected:
    bool reads(mediaKind kind) const override { return kind == mediaKind::wave || kind == mediaKind::aiff; }
    int readTags(windowedFile& file, mediaKind kind) override;
};
