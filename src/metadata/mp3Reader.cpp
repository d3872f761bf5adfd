#include "mp3Reader.h"

#include "id3Tag.h"

int mp3Reader::readTags(windowedFile& file, mediaKind) {
    const id3v2Result tag = readId3v2(file, 0, file.size(), fields);
    // An ID3v1 tag inside what the ID3v2 tag claims would be part of it.
    readId3v1(file, tag.outcome == tagOutcome::absent ? 0 : tag.end, fields);
    return tag.outcome == tagOutcome::broken ? readTagsPartly : readOk;
}
