#pragma once
// Media whose tags this program does not read (Audible .aa, ADTS AAC, FLAC,
// Ogg): every field stays empty, so the track is named with the defaults
// and keeps its own extension.
#include "tagReaderBase.h"

class taglessReader : public tagReaderBase {
public:
    using tagReaderBase::tagReaderBase;

protected:
    bool reads(mediaKind kind) const override { return kind != mediaKind::none; }
    int readTags(windowedFile&, mediaKind) override { return readOk; }
};
