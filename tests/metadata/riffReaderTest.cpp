// WAV and AIFF: their own text chunks, an ID3 chunk beside them, and the
// chunk walk's bounds.
#include <gtest/gtest.h>

#include "allocationProbe.h"
#include "metadata/riffReader.h"
#include "namedCase.h"
#include "tagBuilder.h"

namespace {

using fixture::operator<<;
using namespace fixture;

// Builds small WAV and AIFF files out of nested chunks, reads them with riffReader and compares
// the fields that come out. Each row of the table goes through one test, which also limits the
// largest allocation made while reading. Rows with broken sizes expect readTagsPartly together
// with the fields that could still be read, so a bad chunk must not cost the good ones before it.
// Two plain tests add the fields the table has no column for and the refusal of an MP3.
bytes infoList(const bytes& items) { return riffChunk("LIST", "INFO" + items); }

// The odd length makes this chunk need a pad byte, so a list placed after it is found only if the
// walk steps over that byte.
const bytes audioData = riffChunk("data", bytes(3001, '\x80'));

struct chunkCase {
    const char* name;
    bytes file;
    const char* fileName;
    int result;
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    int track;
    // Rows may stop after the track number; they then expect a total of 0, which is what a number
    // without a slash gives.
    int total = 0;
};

class riffTest : public testing::TestWithParam<chunkCase> {};

TEST_P(riffTest, fieldsFromChunks) {
    // trackOnDisk leaves read() to the test, so the probe can be set up between preparing the file
    // and reading it. The readAs used further down has its result at once and leaves no room for
    // that.
    trackOnDisk<riffReader> file(GetParam().file, GetParam().fileName);
    fixture::allocationProbe probe;
    file.result = file.track->read();
    EXPECT_EQ(file.result, GetParam().result);
    // The fields are compared whatever the result was, since a partly read file must still deliver
    // what its row lists.
    EXPECT_EQ(file.track->getTitle(), GetParam().title);
    EXPECT_EQ(file.track->getArtist(), GetParam().artist);
    EXPECT_EQ(file.track->getAlbum(), GetParam().album);
    EXPECT_EQ(file.track->getTrackNumber(), GetParam().track);
    EXPECT_EQ(file.track->getTrackTotal(), GetParam().total);
    // Neither the audio nor a size claimed by the file is allocated.
    EXPECT_LT(probe.largestRequest(), 2048u);
}

// Carries a title and a track number but no artist or album, so a row that has this chunk beside
// the file's own texts shows which source won each field.
const bytes id3Chunk = id3Tag(3, id3Frame(3, "TIT2", latin1("ID3 Title")) + id3Frame(3, "TRCK", latin1("4")));

// An ID3 title wins over INAM or NAME even though those come earlier in the file, and INFO only
// fills what ID3 lacks. A form size beyond the file is still readOk, while a list beyond it is
// readTagsPartly. In listTwoBytesPastFileEnd the claim is 4 for INFO, 12 for the IART item (8 of
// header, 4 of text) and 2 that do not exist. In padLeftOut the 3 bytes of junk are followed
// directly by LIST, at an odd offset. The cut at 200 bytes in truncatedFile falls inside the
// audio, after the complete list.
INSTANTIATE_TEST_SUITE_P(
    metadata_riff, riffTest,
    testing::Values(
        chunkCase{"waveInfo",
                  waveFile(infoList(riffChunk("INAM", bytes("Name\0", 5)) + riffChunk("IART", "Art") +
                                riffChunk("IPRD", "Product") + riffChunk("ITRK", "3")) +
                           audioData),
                  "A.wav", readerBase::readOk, u"Name", u"Art", u"Product", 3},
        chunkCase{"wavePartTrack", waveFile(audioData + infoList(riffChunk("IPRT", "12/14"))), "A.wav",
                  readerBase::readOk, u"", u"", u"", 12, 14},
        chunkCase{"waveTrackTotal", waveFile(infoList(riffChunk("ITRK", "3/9"))), "A.wav", readerBase::readOk, u"",
                  u"", u"", 3, 9},
        // Odd sizes are followed by a pad byte that no size counts; some
        // writers leave it out.
        chunkCase{"padBytes",
                  waveFile(riffChunk("junk", "abc") + infoList(riffChunk("INAM", "Odd") + riffChunk("IART", "X"))),
                  "A.wav", readerBase::readOk, u"Odd", u"X", u"", 0},
        chunkCase{"padLeftOut",
                  waveFile("junk" + le32(3) + "abc" + infoList("INAM" + le32(3) + "Odd" + riffChunk("IART", "X"))),
                  "A.wav", readerBase::readOk, u"Odd", u"X", u"", 0},
        chunkCase{"aiffPadLeftOut",
                  aiffFile("NAME" + be32(3) + "Odd" + iffChunk("AUTH", "Author") + iffChunk("SSND", bytes(32, 'a'))),
                  "A.aiff", readerBase::readOk, u"Odd", u"Author", u"", 0},
        chunkCase{"latin1Text", waveFile(infoList(riffChunk("INAM", "Caf\xE9"))), "A.wav", readerBase::readOk,
                  u"Caf\u00E9", u"", u"", 0},
        chunkCase{"utf8Text", waveFile(infoList(riffChunk("INAM", "Caf\xC3\xA9"))), "A.wav", readerBase::readOk,
                  u"Caf\u00E9", u"", u"", 0},
        chunkCase{"textEndsAtNul", waveFile(infoList(riffChunk("INAM", bytes("Cut\0junk", 8)))), "A.wav",
                  readerBase::readOk, u"Cut", u"", u"", 0},
        chunkCase{"id3ChunkFirstInfoFills",
                  waveFile(infoList(riffChunk("INAM", "Info Title") + riffChunk("IPRD", "Info Album")) + audioData +
                           riffChunk("id3 ", id3Chunk)),
                  "A.wav", readerBase::readOk, u"ID3 Title", u"", u"Info Album", 4},
        chunkCase{"formLongerThanFile", waveFile(infoList(riffChunk("INAM", "Kept"))).replace(4, 4, le32(0x7FFFFFF0)),
                  "A.wav", readerBase::readOk, u"Kept", u"", u"", 0},
        // A list that claims more than the file holds: the file's end is
        // its end, and the items wholly inside the file are read.
        chunkCase{"listPastFileEnd",
                  waveFile(infoList(riffChunk("INAM", "Kept")) + "LIST" + le32(0x7FFFFFF0) + "INFO" +
                           riffChunk("IART", "Found")),
                  "A.wav", tagReaderBase::readTagsPartly, u"Kept", u"Found", u"", 0},
        chunkCase{"listTwoBytesPastFileEnd",
                  waveFile(audioData + "LIST" + le32(4 + 12 + 2) + "INFO" + riffChunk("IART", "Band")),
                  "A.wav", tagReaderBase::readTagsPartly, u"", u"Band", u"", 0},
        // Inside a form that ends before the file does, a chunk past it is broken.
        chunkCase{"chunkPastShortForm",
                  waveFile(infoList(riffChunk("INAM", "Kept")) + "LIST" + le32(0x7FFFFFF0) + "INFO" +
                           riffChunk("IART", "Lost")) + riffChunk("junk", "after the form"),
                  "A.wav", tagReaderBase::readTagsPartly, u"Kept", u"", u"", 0},
        chunkCase{"infoItemPastList",
                  waveFile(riffChunk("LIST", "INFO" + riffChunk("INAM", "Kept") + "IART" + le32(5000) + "Lost")),
                  "A.wav", tagReaderBase::readTagsPartly, u"Kept", u"", u"", 0},
        chunkCase{"brokenId3Chunk",
                  waveFile(infoList(riffChunk("IART", "Info Artist")) +
                           riffChunk("id3 ", id3TagWithSize(3, 4000, id3Frame(3, "TIT2", latin1("Part"))))),
                  "A.wav", tagReaderBase::readTagsPartly, u"Part", u"Info Artist", u"", 0},
        chunkCase{"truncatedFile", waveFile(infoList(riffChunk("INAM", "Kept")) + audioData).substr(0, 200), "A.wav",
                  tagReaderBase::readTagsPartly, u"Kept", u"", u"", 0},
        chunkCase{"aiffTexts",
                  aiffFile(iffChunk("NAME", "Aiff Name") + iffChunk("AUTH", "Author") +
                           iffChunk("SSND", bytes(3001, 'a'))),
                  "A.aiff", readerBase::readOk, u"Aiff Name", u"Author", u"", 0},
        chunkCase{"aifcId3Chunk", aiffFile(iffChunk("NAME", "Own Name") + iffChunk("ID3 ", id3Chunk), "AIFC"),
                  "A.aif", readerBase::readOk, u"ID3 Title", u"", u"", 4},
        // ffmpeg writes sizes of 0 to a pipe, the form's and the sound's.
        chunkCase{"aiffFormSizeZero",
                  aiffFile(iffChunk("NAME", "Piped") + iffChunk("AUTH", "Author") + "SSND" + be32(0) +
                           bytes(300, '\x7F'))
                      .replace(4, 4, be32(0)),
                  "A.aiff", readerBase::readOk, u"Piped", u"Author", u"", 0},
        chunkCase{"aiffChunkPastForm", aiffFile(iffChunk("NAME", "Kept") + "AUTH" + be32(0xFFFFFFF0) + "x"),
                  "A.aiff", tagReaderBase::readTagsPartly, u"Kept", u"", u"", 0}),
    fixture::caseName());

TEST(metadata_riff, otherFieldsOfInfo) {
    // These three items have no column in chunkCase, so they are checked here, each against its
    // own getter.
    readAs<riffReader> wave(waveFile(infoList(riffChunk("ICMT", "Note") + riffChunk("IGNR", "Folk") +
                                          riffChunk("ICRD", "2001"))),
                            "A.wav");
    EXPECT_EQ(wave.track->getComment(), u"Note");
    EXPECT_EQ(wave.track->getGenre(), u"Folk");
    EXPECT_EQ(wave.track->getYear(), u"2001");
    // Taken from the file name, as no chunk holds it.
    EXPECT_EQ(wave.track->getExtension(), u".wav");
}

TEST(metadata_riff, mp3IsNotItsKind) {
    // A well-formed ID3 tag at the front is not enough for riffReader to accept a file, and the
    // answer is readUnsupported rather than readFailed.
    readAs<riffReader> mp3(id3Tag(3, "") + mpegFrames(3), "A.mp3");
    EXPECT_EQ(mp3.result, readerBase::readUnsupported);
}

}  // namespace
