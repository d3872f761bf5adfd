#pragma once
// MP3 (and any MPEG audio stream): the ID3v2 tag at the start, then the
// ID3v1 tag at the end filling what it lacks. A second ID3v2 tag right
// after the first is not read: the first wins, and the second fills nothing.
// A file without any tag is still read, with empty fields.
#include "tagReaderBase.h"

class mp3Reader : public tagReaderBase {
public:
    using tagReaderBase::tagReaderBase;

protected:
    bool reads(mediaKind kind) const override { return kind == mediaKind::mpegAudio; }
    int readTags(windowedFile& file, mediaKind kind) override;
};
