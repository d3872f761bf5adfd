#include "mp3Reader.h"

#include "id3Tag.h"

int mp3Reader::readTags(windowedFile& file, mediaKind) {
    const id3v2Result tag = readId3v2(file, 0, file.size(), fields);
    // An ID3v1 tag inside what the ID3v2 tag claims would be part of it;
    // but a v2 tag that claims more than the file holds tells nothing of
    // where it ends, and a v1 tag at the file's end is then the file's own.
    const bool claimsWithinFile = tag.outcome != tagOutcome::absent && tag.end <= file.size();
    readId3v1(file, claimsWithinFile ? tag.end : 0, fields);
    return tag.outcome == tagOutcome::broken ? readTagsPartly : readOk;
}
