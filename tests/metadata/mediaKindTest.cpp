// Telling a file's kind from its content, and the reader each kind gets.
#include <gtest/gtest.h>

#include "metadata/mp3Reader.h"
#include "metadata/riffReader.h"
#include "metadata/taglessReader.h"
#include "metadata/trackReader.h"
#include "namedCase.h"
#include "tagBuilder.h"

namespace {

using fixture::operator<<;
using namespace fixture;

// The file is named without an extension, so the answer can come from its bytes alone. A file that
// cannot be opened also gives none.
mediaKind kindOf(const bytes& content) {
    // Declared before the file object, which is therefore destroyed first.
    tempFolder folder;
    writeFile((folder / "F").string(), content);
    windowedFile file;
    const std::u16string path = (folder / "F").u16string();
    if (!file.open(path.c_str())) return mediaKind::none;
    return sniffMedia(file);
}

struct kindCase {
    const char* name;
    // The complete file, byte for byte, so a case can also be empty or stop in the middle of a
    // header.
    bytes content;
    mediaKind kind;
};

class sniffTest : public testing::TestWithParam<kindCase> {};

TEST_P(sniffTest, kindFromContent) { EXPECT_EQ(kindOf(GetParam().content), GetParam().kind); }

// Seven-byte ADTS headers of frames of the given length.
bytes adtsFrames(int count, std::uint32_t length) {
    // ADTS spreads a 13-bit frame length over three bytes. Here the fifth byte takes bits 3 to 10
    // and the top of the sixth takes the low three, so a length of 40 gives 05 and 1F. The two
    // highest bits would belong in the fourth byte, which is fixed, so length must stay below
    // 2048.
    bytes frame = bytes("\xFF\xF1\x50\x80", 4) + static_cast<char>((length >> 3) & 0xFF) +
                  static_cast<char>(((length & 7) << 5) | 0x1F) + '\xFC';
    // The length includes the seven header bytes, so it must be at least 7 or the header itself is
    // cut.
    frame.resize(length, '\0');
    bytes out;
    // The frames follow each other without a gap, so each header's length leads exactly to the
    // next header.
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

// The explicit length of 20 keeps the NUL bytes, at the first of which the literal would otherwise
// end.
const bytes jpegStart("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);

INSTANTIATE_TEST_SUITE_P(
    metadata_kind, sniffTest,
    testing::Values(
        kindCase{"ftypAnyBrand", box("ftyp", "isom" + be32(0) + "isom") + box("mdat", ""), mediaKind::mp4},
        kindCase{"ftypAudiobook", ftyp("M4B ") + box("moov", ""), mediaKind::mp4},
        kindCase{"moovFirst", box("moov", bytes(40, '\0')), mediaKind::mp4},
        kindCase{"mdatFirst", box("mdat", bytes(40, '\0')), mediaKind::mp4},
        kindCase{"wideFirst", box("wide", "") + box("mdat", ""), mediaKind::mp4},
        kindCase{"id3v2", id3Tag(3, "") + bytes(100, '\0'), mediaKind::mpegAudio},
        kindCase{"framesAtStart", mpegFrames(3), mediaKind::mpegAudio},
        kindCase{"framesAfterJunk", bytes(700, '\x01') + mpegFrames(4), mediaKind::mpegAudio},
        kindCase{"oneFrameThenV1", mpegFrames(1) + id3v1("T", "A", ""), mediaKind::mpegAudio},
        kindCase{"framesTooFarIn", bytes(17 * 1024, '\x01') + mpegFrames(4), mediaKind::none},
        kindCase{"loneSyncPattern", bytes("\xFF\xFB\x10\x00", 4) + bytes(300, 'q'), mediaKind::none},
        kindCase{"wave", waveFile(riffChunk("data", "")), mediaKind::wave},
        kindCase{"riffButAvi", "RIFF" + le32(4) + "AVI ", mediaKind::none},
        kindCase{"aiff", aiffFile(""), mediaKind::aiff},
        kindCase{"aifc", aiffFile("", "AIFC"), mediaKind::aiff},
        kindCase{"audible", be32(64) + be32(0x57907536) + bytes(56, '\0'), mediaKind::audible},
        kindCase{"adts", adtsFrames(3, 40), mediaKind::adts},
        kindCase{"flac", "fLaC" + bytes(40, '\0'), mediaKind::flac},
        kindCase{"ogg", "OggS" + bytes(40, '\0'), mediaKind::ogg},
        kindCase{"text", "Remember to buy milk.\n", mediaKind::none},
        kindCase{"textWithBoxTypeAt4", "I'm free to go.\n", mediaKind::none},
        kindCase{"mdatToTheEnd", be32(0) + "mdat" + bytes(40, '\0'), mediaKind::mp4},
        kindCase{"jpeg", jpegStart + bytes(2000, '\xFF'), mediaKind::none},
        kindCase{"empty", "", mediaKind::none},
        kindCase{"shortId3", "ID3\x03", mediaKind::none},
        // A tag whose size is no syncsafe number still starts an MP3.
        kindCase{"id3WithBrokenSize", bytes("ID3\x03\x00\x00\xFF\xFF\xFF\xFF", 10) + bytes(20000, 'x'),
                 mediaKind::mpegAudio}),
    fixture::caseName());

// The real MP4 files of every brand here (M4A, M4B, M4V, mp42, "qt  ")
// are MP4 by their content.
TEST(metadata_kind, realMp4FilesOfEveryBrand) {
    // Counts the files so that an empty folder fails the test instead of passing with nothing
    // checked.
    int seen = 0;
    const std::filesystem::path real = std::filesystem::u8path(TIDEWREN_FIXTURES) / "real";
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        // A new object for each file, so no window carries over from the one before.
        windowedFile file;
        const std::u16string path = entry.path().u16string();
        ASSERT_TRUE(file.open(path.c_str()));
        EXPECT_EQ(sniffMedia(file), mediaKind::mp4) << entry.path();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST(metadata_kind, readerForEachKind) {
    // The name ends in .mp3 for every kind, so the reader's type must follow from the kind and not
    // from the extension.
    const char16_t* path = u"x.mp3";
    EXPECT_EQ(makeTrackReader(mediaKind::none, path), nullptr);
    // MP4 is a recognised kind, yet this factory makes no reader for it. A caller must handle the
    // null pointer for mp4 as well as for none.
    EXPECT_EQ(makeTrackReader(mediaKind::mp4, path), nullptr);
    // dynamic_cast gives null both for a reader of another type and for no reader at all, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<mp3Reader*>(makeTrackReader(mediaKind::mpegAudio, path).get()), nullptr);
    EXPECT_NE(dynamic_cast<riffReader*>(makeTrackReader(mediaKind::wave, path).get()), nullptr);
    EXPECT_NE(dynamic_cast<riffReader*>(makeTrackReader(mediaKind::aiff, path).get()), nullptr);
    for (mediaKind kind : {mediaKind::audible, mediaKind::adts, mediaKind::flac, mediaKind::ogg})
        EXPECT_NE(dynamic_cast<taglessReader*>(makeTrackReader(kind, path).get()), nullptr);
}

// Recognised media without tags to read: read, with the defaults left to
// the naming and the file's own extension.
TEST(metadata_kind, taglessMediaReadWithEmptyFields) {
    readAs<taglessReader> aa(be32(64) + be32(0x57907536) + bytes(56, '\0'), "BOOK.aa");
    EXPECT_EQ(aa.result, readerBase::readOk);
    EXPECT_EQ(aa.track->getTitle(), u"");
    EXPECT_EQ(aa.track->getArtist(), u"");
    // The extension is taken from the file's name, including its dot.
    EXPECT_EQ(aa.track->getExtension(), u".aa");
    // Content that is not recognised gives readUnsupported, which is distinct from the readFailed
    // of a broken file.
    EXPECT_EQ(readAs<taglessReader>("plain text", "NOTE.txt").result, readerBase::readUnsupported);
}

// One open serves the sniffer and the read; the caller's file stays open.
TEST(metadata_kind, readFromTheCallersFile) {
    trackOnDisk<mp3Reader> track(id3Tag(3, id3Frame(3, "TIT2", latin1("Once"))) + mpegFrames(3));
    platform::readableFile opened;
    ASSERT_TRUE(opened.open(track.path.c_str()));
    windowedFile probe;
    // The probe attaches to the file that is already open and does not open the path a second
    // time.
    ASSERT_TRUE(probe.attach(opened));
    const mediaKind kind = sniffMedia(probe);
    const std::unique_ptr<tagReaderBase> reader = makeTrackReader(kind, track.path.c_str());
    ASSERT_NE(reader, nullptr);
    // The sniffer has already read through this same file, so the read must find the tag at the
    // start wherever the sniffer left off.
    EXPECT_EQ(reader->readFrom(opened), readerBase::readOk);
    EXPECT_EQ(reader->getTitle(), u"Once");
    // Although the data came through an open file, the extension still comes from the path given
    // to makeTrackReader.
    EXPECT_EQ(reader->getExtension(), u".mp3");
    EXPECT_TRUE(opened.isOpen());
}

}  // namespace
