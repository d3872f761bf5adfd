// The whole-library reading: MP4 of any brand or none, 64-bit and
// to-the-end box sizes, meta with or without version and flags, every box
// inside its parent, and the fields read before a break kept. Each shape is
// also read as the Windows program reads it, which must not change.
#include <gtest/gtest.h>

#include "boxBuilder.h"
#include "metadata/mediaKind.h"
#include "metadata/windowedFile.h"
#include "namedCase.h"
#include "trackLayout.h"

namespace {

using fixture::operator<<;

using fixture::be32;
using fixture::box;
using fixture::boxWithSize;
using fixture::bytes;

const bytes titleItem = fixture::textItem("\xA9nam", "Title");
const bytes artistItem = fixture::textItem(bytes("\xA9") + "ART", "Artist");
const bytes media = box("mdat", bytes(64, '\x55'));

bytes be64(std::uint64_t v) { return be32(static_cast<std::uint32_t>(v >> 32)) + be32(static_cast<std::uint32_t>(v)); }

bytes moovWith(const bytes& meta) { return box("moov", box("mvhd", bytes(100, '\0')) + box("udta", meta)); }
bytes listOf(const bytes& items) { return fixture::metaBox(fixture::handler() + box("ilst", items)); }
const bytes moov = moovWith(listOf(titleItem));

// A box that claims extra bytes more than it holds.
bytes overrunning(const bytes& type, const bytes& content, std::uint32_t extra) {
    return be32(static_cast<std::uint32_t>(8 + content.size() + extra)) + type + content;
}

// Every box on the path to the items claims 16 bytes more than the file
// holds, as one writer left them.
bytes overrunBy16() {
    const bytes ilst = overrunning("ilst", titleItem + artistItem, 16);
    const bytes meta = overrunning("meta", be32(0) + fixture::handler() + ilst, 16);
    return fixture::ftyp() + media + overrunning("moov", box("mvhd", bytes(100, '\0')) + overrunning("udta", meta, 16), 16);
}

// The file ends inside its cover art, the last item.
bytes coverCutOff() {
    const bytes file =
        fixture::ftyp() + media + moovWith(listOf(titleItem + box("covr", fixture::dataBox(13, bytes(5000, '\xFF')))));
    return file.substr(0, file.size() - 3000);
}

// ftyp with only a major brand: four bytes, as short as some muxers write it.
bytes ftypOf(const bytes& brand) { return box("ftyp", brand + be32(0)); }

constexpr int ok = readerBase::readOk;
constexpr int failed = readerBase::readFailed;
constexpr int unsupported = readerBase::readUnsupported;

struct mp4Case {
    const char* name;
    bytes file;
    int anyMp4;          // the result of the whole-library reading
    int windowsProgram;  // and of the Windows program's
    const char16_t* title = u"Title";  // the title read in the whole-library reading
};

class anyMp4Test : public testing::TestWithParam<mp4Case> {};

TEST_P(anyMp4Test, readsTheShape) {
    const mp4Case& c = GetParam();
    fixture::readTrack lenient(c.file, "ABCD.m4a", m4aReading::anyMp4);
    EXPECT_EQ(lenient.result, c.anyMp4);
    EXPECT_EQ(lenient.reader->getTitle(), c.title);
    fixture::readTrack strict(c.file, "ABCD.m4a", m4aReading::windowsProgram);
    EXPECT_EQ(strict.result, c.windowsProgram);

    platform::readableFile file;
    ASSERT_TRUE(file.open(lenient.path.c_str()));
    EXPECT_EQ(isMp4File(file), c.anyMp4 != unsupported);
}

INSTANTIATE_TEST_SUITE_P(
    metadata_anyMp4, anyMp4Test,
    testing::Values(
        mp4Case{"brandM4A", ftypOf("M4A ") + moov, ok, ok},
        mp4Case{"brandM4V", ftypOf("M4V ") + moov, ok, ok},
        mp4Case{"brandM4B", ftypOf("M4B ") + moov, ok, unsupported},
        mp4Case{"brandM4P", ftypOf("M4P ") + moov, ok, unsupported},
        mp4Case{"brandMp42", ftypOf("mp42") + moov, ok, unsupported},
        mp4Case{"brandIsom", ftypOf("isom") + moov, ok, unsupported},
        mp4Case{"brandM4ANul", ftypOf(bytes("M4A\0", 4)) + moov, ok, unsupported},
        mp4Case{"brand3gp4", ftypOf("3gp4") + moov, ok, unsupported},
        mp4Case{"brandQuickTime", ftypOf("qt  ") + box("wide", "") + media + moov, ok, unsupported},
        // No ftyp: the first box tells.
        mp4Case{"beginsWithMdat", media + moov, ok, unsupported},
        mp4Case{"beginsWithMoov", moov + media, ok, unsupported},
        mp4Case{"beginsWithFree", box("free", bytes(8, '\0')) + moov, ok, unsupported},
        mp4Case{"beginsWithSkip", box("skip", bytes(8, '\0')) + moov, ok, unsupported},
        mp4Case{"shorterThanAHeader", bytes("\0\0\0\x08fty", 7), unsupported, unsupported, u""},
        mp4Case{"headerOnly", be32(8) + "moov", failed, unsupported, u""},
        // Text whose second word is a box type: its "size" is no size.
        mp4Case{"textThatReadsFree", bytes("I'm free, said the song.\n"), unsupported, unsupported, u""},
        mp4Case{"notMp4", bytes("RIFF") + be32(100) + "WAVEfmt " + bytes(64, '\0'), unsupported, unsupported, u""},
        // 64-bit size, as muxers write a large mdat; taken as one byte
        // long in the Windows program's reading, which then finds no moov.
        mp4Case{"largeSizeMdatBeforeMoov",
                fixture::ftyp() + be32(1) + "mdat" + be64(16 + 300) + bytes(300, '\x55') + moov, ok, failed},
        mp4Case{"largeSizeBelowHeader", fixture::ftyp() + be32(1) + "mdat" + be64(12) + bytes(64, '\0') + moov,
                failed, failed, u""},
        mp4Case{"largeSizePastFile", fixture::ftyp() + be32(1) + "mdat" + be64(1u << 20) + bytes(64, '\0') + moov,
                failed, failed, u""},
        mp4Case{"largeSizeItem",
                fixture::ftyp() + moovWith(listOf(be32(1) + "\xA9nam" + be64(16 + titleItem.size() - 8) +
                                                  titleItem.substr(8))),
                ok, failed},
        // Size 0: to the end of the file, or of the parent.
        mp4Case{"sizeZeroMoovLast", fixture::ftyp() + media + boxWithSize(0, "moov", moov.substr(8)), ok, failed},
        mp4Case{"sizeZeroMdatLast", fixture::ftyp() + moov + boxWithSize(0, "mdat", bytes(64, '\x55')), ok, ok},
        mp4Case{"sizeZeroMdatBeforeMoov", fixture::ftyp() + boxWithSize(0, "mdat", bytes(64, '\x55')) + moov, failed,
                failed, u""},
        mp4Case{"sizeZeroLastItem",
                fixture::ftyp() + moovWith(listOf(artistItem + boxWithSize(0, "\xA9nam", titleItem.substr(8)))), ok,
                failed},
        // meta as a plain box, its first child right after its header.
        mp4Case{"metaWithoutVersion", fixture::ftyp() + moovWith(box("meta", fixture::handler() + box("ilst", titleItem))),
                ok, failed},
        mp4Case{"metaWithoutVersionIlstFirst", fixture::ftyp() + moovWith(box("meta", box("ilst", titleItem))), ok,
                failed},
        // Every box lies inside its parent here; the Windows program's
        // reading looks past udta's end and finds meta.
        mp4Case{"metaAfterUdta",
                fixture::ftyp() + box("moov", box("udta", box("free", "")) + listOf(titleItem)), failed, ok, u""},
        mp4Case{"udtaPastMoov",
                fixture::ftyp() + box("moov", boxWithSize(static_cast<std::uint32_t>(8 + listOf(titleItem).size() + 8),
                                                          "udta", listOf(titleItem))) + media,
                failed, ok, u""},
        // Boxes that claim more than the file holds: the file's end is their
        // end, and the items wholly inside the file are read.
        mp4Case{"overrunBy16", overrunBy16(), failed, failed},
        // The Windows program never reads the cover: its walk ends at the sizes.
        mp4Case{"coverCutOff", coverCutOff(), failed, ok},
        mp4Case{"moovCutBeforeItsItems", (fixture::ftyp() + media + moov).substr(0, fixture::ftyp().size() + 80 + 40),
                failed, failed, u""},
        // A broken item keeps the items before it.
        mp4Case{"brokenAfterTitle",
                fixture::ftyp() + moovWith(listOf(titleItem + boxWithSize(4, "\xA9" "ART") + artistItem)), failed,
                failed},
        mp4Case{"itemPastItsList",
                fixture::ftyp() + moovWith(fixture::metaBox(fixture::handler() +
                                                            box("ilst", titleItem + be32(40) + artistItem.substr(4)) +
                                                            box("free", bytes(64, '\0')))),
                failed, failed},
        mp4Case{"childPastItsItem",
                fixture::ftyp() + moovWith(listOf(titleItem + box("\xA9" "ART", be32(40) + "data" + be32(1) + be32(0)) +
                                                  box("free", bytes(64, '\0')))),
                failed, failed}),
    fixture::caseName());

// An audiobook track, open as the engine has it before its read.
struct openAudiobook {
    openAudiobook() {
        fixture::writeFile((folder / "T.m4b").string(), ftypOf("M4B ") + media + moov);
        path = (folder / "T.m4b").u16string();
        opened = file.open(path.c_str());
    }
    fixture::tempFolder folder;
    std::u16string path;
    platform::readableFile file;
    bool opened = false;
};

// The window the sniffer read the file's start through serves the read
// too, whatever it holds when the read begins.
TEST(metadata_anyMp4, readsThroughTheSniffersWindow) {
    openAudiobook track;
    ASSERT_TRUE(track.opened);
    windowedFile probe;
    ASSERT_TRUE(probe.attach(track.file));
    ASSERT_EQ(sniffMedia(probe), mediaKind::mp4);
    m4aReader reader(track.path.c_str(), m4aReading::anyMp4);
    ASSERT_EQ(reader.readSniffed(probe), readerBase::readOk);
    EXPECT_EQ(reader.getTitle(), u"Title");
    EXPECT_EQ(reader.getExtension(), u".m4b");
    // The reader lets the window go again: a second read is its own.
    EXPECT_EQ(reader.read(), readerBase::readOk);
    EXPECT_TRUE(track.file.isOpen());
}

// The caller's open file serves the type check and the read, and stays
// open for the copy that follows.
TEST(metadata_anyMp4, readsFromTheCallersFile) {
    openAudiobook track;
    ASSERT_TRUE(track.opened);
    platform::readableFile& file = track.file;
    ASSERT_TRUE(isMp4File(file));
    m4aReader reader(track.path.c_str(), m4aReading::anyMp4);
    ASSERT_EQ(reader.readFrom(file), readerBase::readOk);
    EXPECT_EQ(reader.getTitle(), u"Title");
    EXPECT_EQ(reader.getExtension(), u".m4b");
    ASSERT_TRUE(file.isOpen());
    std::int64_t position = 0;
    char first[4];
    std::uint32_t delivered = 0;
    ASSERT_TRUE(file.seekTo(4, position));
    ASSERT_TRUE(file.read(first, 4, delivered));
    EXPECT_EQ(bytes(first, delivered), "ftyp");
}

}  // namespace
