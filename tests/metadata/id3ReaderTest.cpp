// The MP3 reader: ID3v2.2 to 2.4 frames, their encodings and the quirks
// taggers write, the ID3v1 tag filling what v2 lacks, and broken tags.
#include <gtest/gtest.h>

#include "allocationProbe.h"
#include "metadata/mp3Reader.h"
#include "namedCase.h"
#include "openHandles.h"
#include "tagBuilder.h"

namespace {

using fixture::operator<<;
using namespace fixture;

using textGetter = const std::u16string& (readerBase::*)() const;

// Three MPEG frames that follow most tags here. With no tag at all they are enough for the reader
// to take the file, as the case noTagAtAll shows.
const bytes audio = mpegFrames(3);

// One text field of one file. The getter is a pointer to member, so a single test body serves
// every text field and a new field needs just a new row.
struct textCase {
    const char* name;
    bytes file;
    textGetter getter;
    std::u16string expected;
};

class id3TextTest : public testing::TestWithParam<textCase> {};

// The file has been read by the time readAs is constructed, so its result can be checked at once.
// The outer brackets around the member access are needed, because a call binds tighter than .*
// does.
TEST_P(id3TextTest, fieldHoldsText) {
    readAs<mp3Reader> mp3(GetParam().file);
    ASSERT_EQ(mp3.result, readerBase::readOk);
    EXPECT_EQ(((*mp3.track).*GetParam().getter)(), GetParam().expected);
}

// The last argument leaves 64 bytes of padding after the frames, so these tags end in padding and
// not at the edge of a frame. Tests that need the exact edge call id3Tag themselves.
bytes v3(const bytes& frames) { return id3Tag(3, frames, 0, 64) + audio; }
bytes v4(const bytes& frames) { return id3Tag(4, frames, 0, 64) + audio; }
bytes title3(const bytes& body) { return v3(id3Frame(3, "TIT2", body)); }

// A 300-byte frame ahead of the title: its size bytes 00 00 01 2C read
// 300 as a plain integer and 172 as syncsafe, so only one reading lands on
// the title.
const bytes filler(299, 'x');

// Bytes 0xFF 0xE0 in a text are what unsynchronisation breaks up.
const bytes falseSync = "a\xFF\xE0z";

// The text helpers put an encoding byte first. A comment has its language between that byte and
// the text, so commentUtf16 writes the byte itself and cuts the helper's off with substr(1). In
// frameUnsyncWithLengthV24 the body is 00 61 FF E0 7A, 5 bytes, and becomes 00 61 FF 00 E0 7A, 6
// bytes, when unsynchronised: the length indicator says 5, the frame size also covers the
// indicator and the inserted zero. The extended headers are 4 + 6 = 10 bytes in 2.3 and 6 bytes in
// all in 2.4, both with 6 in the size field.
INSTANTIATE_TEST_SUITE_P(
    metadata_id3, id3TextTest,
    testing::Values(
        textCase{"v22Latin1", id3Tag(2, id3Frame(2, "TT2", latin1("Caf\xE9"))) + audio, &readerBase::getTitle,
                 u"Caf\u00E9"},
        textCase{"v22Artist", id3Tag(2, id3Frame(2, "TP1", latin1("Old"))) + audio, &readerBase::getArtist, u"Old"},
        textCase{"v22Comment", id3Tag(2, id3Frame(2, "COM", latin1("eng") + "desc" + '\0' + "Said")) + audio,
                 &readerBase::getComment, u"Said"},
        textCase{"utf16LittleBom", title3(utf16(u"Little", "le")), &readerBase::getTitle, u"Little"},
        textCase{"utf16BigBom", title3(utf16(u"Big", "be")), &readerBase::getTitle, u"Big"},
        textCase{"utf16NoBomIsLittle", title3(utf16(u"NoMark", "")), &readerBase::getTitle, u"NoMark"},
        textCase{"utf16BigEndianV24", v4(id3Frame(4, "TIT2", utf16(u"Plain BE", "", 2))), &readerBase::getTitle,
                 u"Plain BE"},
        textCase{"utf8V24", v4(id3Frame(4, "TIT2", utf8("\xE5\xA4\x9C"))), &readerBase::getTitle, u"\u591C"},
        textCase{"v24FirstOfSeveralValues", v4(id3Frame(4, "TPE1", utf8(bytes("One\0Two", 7)))),
                 &readerBase::getArtist, u"One"},
        textCase{"utf16FirstOfSeveralValues", title3(utf16(u"One", "le") + bytes(2, '\0') + "\xFF\xFE" + "T\0"),
                 &readerBase::getTitle, u"One"},
        textCase{"controlCharactersRemoved", title3(latin1("Tab\there\nnow\xA0!")), &readerBase::getTitle,
                 u"Tabherenow!"},
        textCase{"albumArtist", v3(id3Frame(3, "TPE2", latin1("Various"))), &readerBase::getAlbumArtist, u"Various"},
        textCase{"album", v3(id3Frame(3, "TALB", latin1("Album"))), &readerBase::getAlbum, u"Album"},
        textCase{"yearV23", v3(id3Frame(3, "TYER", latin1("1999"))), &readerBase::getYear, u"1999"},
        textCase{"yearV24", v4(id3Frame(4, "TDRC", utf8("2004-05-01"))), &readerBase::getYear, u"2004-05-01"},
        textCase{"composer", v3(id3Frame(3, "TCOM", latin1("Writer"))), &readerBase::getComposer, u"Writer"},
        textCase{"grouping", v3(id3Frame(3, "TIT1", latin1("Group"))), &readerBase::getGrouping, u"Group"},
        textCase{"sortArtist", v3(id3Frame(3, "TSOP", latin1("Band, The"))), &readerBase::getSortArtist,
                 u"Band, The"},
        textCase{"sortAlbumArtist", v3(id3Frame(3, "TSO2", latin1("Various"))), &readerBase::getSortAlbumArtist,
                 u"Various"},
        textCase{"sortTitle", v3(id3Frame(3, "TSOT", latin1("Song, A"))), &readerBase::getSortName, u"Song, A"},
        textCase{"sortAlbum", v3(id3Frame(3, "TSOA", latin1("Album, The"))), &readerBase::getSortAlbum,
                 u"Album, The"},
        textCase{"sortComposer", v3(id3Frame(3, "TSOC", latin1("Writer, A"))), &readerBase::getSortComposer,
                 u"Writer, A"},
        textCase{"genreName", v3(id3Frame(3, "TCON", latin1("Jazz"))), &readerBase::getGenre, u"Jazz"},
        textCase{"genreNumberInBrackets", v3(id3Frame(3, "TCON", latin1("(17)"))), &readerBase::getGenre, u"Rock"},
        textCase{"genreBracketsThenName", v3(id3Frame(3, "TCON", latin1("(17)Stoner"))), &readerBase::getGenre,
                 u"Stoner"},
        textCase{"genreNumberV24", v4(id3Frame(4, "TCON", utf8("8"))), &readerBase::getGenre, u"Jazz"},
        // Language, then a description ending in its own NUL, then the text.
        textCase{"commentUtf16",
                 v3(id3Frame(3, "COMM", "\x01" "eng" + utf16(u"d", "le").substr(1) + bytes(2, '\0') +
                                            utf16(u"Words", "le").substr(1))),
                 &readerBase::getComment, u"Words"},
        textCase{"commentOfITunesPassedOver",
                 v3(id3Frame(3, "COMM", latin1("eng") + "iTunNORM" + '\0' + " 0000") +
                    id3Frame(3, "COMM", latin1("eng") + '\0' + "Real")),
                 &readerBase::getComment, u"Real"},
        textCase{"lyrics", v3(id3Frame(3, "USLT", latin1("eng") + '\0' + "La la")), &readerBase::getLyrics,
                 u"La la"},
        textCase{"firstOfTwoFramesWins",
                 v3(id3Frame(3, "TIT2", latin1("First")) + id3Frame(3, "TIT2", latin1("Second"))),
                 &readerBase::getTitle, u"First"},
        textCase{"blankFrameLeavesFieldToNext",
                 v3(id3Frame(3, "TIT2", latin1("  ")) + id3Frame(3, "TIT2", latin1("Second"))),
                 &readerBase::getTitle, u"Second"},
        textCase{"coverArtSteppedOver",
                 v3(id3Frame(3, "APIC", latin1("image/jpeg") + '\0' + '\3' + '\0' + bytes(5000, '\xFF')) +
                    id3Frame(3, "TIT2", latin1("After Art"))),
                 &readerBase::getTitle, u"After Art"},
        textCase{"zeroSizeFrameSkipped", v3(id3Frame(3, "TPE1", "") + id3Frame(3, "TIT2", latin1("Next"))),
                 &readerBase::getTitle, u"Next"},
        textCase{"groupByteV23", v3(id3Frame(3, "TIT2", "\x07" + latin1("Grouped"), 0x0020)), &readerBase::getTitle,
                 u"Grouped"},
        textCase{"compressedFramePassedOver",
                 v3(id3Frame(3, "TIT2", be32(9) + "zlibbytes", 0x0080) + id3Frame(3, "TIT2", latin1("Plain"))),
                 &readerBase::getTitle, u"Plain"},
        // 2.3: the whole tag is unsynchronised; frame sizes count the bytes
        // with the inserted zeros taken out again.
        textCase{"wholeTagUnsyncV23",
                 id3Tag(3, unsynchronise(id3Frame(3, "TPE1", latin1(falseSync)) + id3Frame(3, "TIT2", latin1("After"))),
                        0x80) + audio,
                 &readerBase::getTitle, u"After"},
        textCase{"wholeTagUnsyncV22",
                 id3Tag(2, unsynchronise(id3Frame(2, "TP1", latin1(falseSync)) + id3Frame(2, "TT2", latin1("After"))),
                        0x80) + audio,
                 &readerBase::getTitle, u"After"},
        textCase{"wholeTagUnsyncV23Text",
                 id3Tag(3, unsynchronise(id3Frame(3, "TIT2", latin1(falseSync))), 0x80) + audio,
                 &readerBase::getTitle, u"a\u00FF\u00E0z"},
        // 2.4: per frame, behind a data length indicator.
        textCase{"frameUnsyncWithLengthV24",
                 v4(id3Frame(4, "TIT2", syncsafe(5) + unsynchronise(latin1(falseSync)), 0x0003)),
                 &readerBase::getTitle, u"a\u00FF\u00E0z"},
        // 2.3's extended header size leaves out its own four bytes, 2.4's
        // counts them (and is syncsafe).
        textCase{"extendedHeaderV23",
                 id3Tag(3, be32(6) + bytes(6, '\0') + id3Frame(3, "TIT2", latin1("Extended")), 0x40) + audio,
                 &readerBase::getTitle, u"Extended"},
        textCase{"extendedHeaderV24",
                 id3Tag(4, syncsafe(6) + bytes("\x01\x00", 2) + id3Frame(4, "TIT2", latin1("Extended")), 0x40) + audio,
                 &readerBase::getTitle, u"Extended"},
        // The flag of an extended header that the tagger never wrote: the
        // frames begin right after the header.
        textCase{"extendedFlagWithoutHeaderV23", id3Tag(3, id3Frame(3, "TIT2", latin1("No Extended")), 0x40) + audio,
                 &readerBase::getTitle, u"No Extended"},
        textCase{"extendedFlagWithoutHeaderV24", id3Tag(4, id3Frame(4, "TIT2", latin1("No Extended")), 0x40, 16) + audio,
                 &readerBase::getTitle, u"No Extended"},
        textCase{"plainIntegerSizeV24",
                 v4(id3Frame(4, "TXXX", latin1(filler), 0, true) + id3Frame(4, "TIT2", latin1("Landed"), 0, true)),
                 &readerBase::getTitle, u"Landed"},
        textCase{"syncsafeSizeV24",
                 v4(id3Frame(4, "TXXX", latin1(filler)) + id3Frame(4, "TIT2", latin1("Landed"))),
                 &readerBase::getTitle, u"Landed"}),
    fixture::caseName());

// One number field of one frame. The same frame can stand in two rows with different getters,
// since 7/12 fills both a number and a total.
struct numberCase {
    const char* name;
    bytes frame;
    int (readerBase::*getter)() const;
    int expected;
};

class id3NumberTest : public testing::TestWithParam<numberCase> {};

// The frame is wrapped in a 2.3 tag here, so the rows hold bare frames. A value that cannot be
// used must still leave the read at readOk, with 0 in the field.
TEST_P(id3NumberTest, leadingDigits) {
    readAs<mp3Reader> mp3(v3(GetParam().frame));
    ASSERT_EQ(mp3.result, readerBase::readOk);
    EXPECT_EQ(((*mp3.track).*GetParam().getter)(), GetParam().expected);
}

// 65535 is the largest value kept, and a larger one gives 0. The row with 70000 tells that rule
// from a 16-bit wrap, which would leave 70000 - 65536 = 4464; 65536 would wrap to 0 anyway. The
// fourteen nines do not fit 32 bits, so the limit must hold while the digits are added up, too.
// Text after the digits is dropped, and text without digits counts as 0.
INSTANTIATE_TEST_SUITE_P(
    metadata_id3, id3NumberTest,
    testing::Values(
        numberCase{"track", id3Frame(3, "TRCK", latin1("7/12")), &readerBase::getTrackNumber, 7},
        numberCase{"trackTotal", id3Frame(3, "TRCK", latin1("7/12")), &readerBase::getTrackTotal, 12},
        numberCase{"trackDigitsThenJunk", id3Frame(3, "TRCK", latin1("07abc")), &readerBase::getTrackNumber, 7},
        numberCase{"trackNoDigits", id3Frame(3, "TRCK", latin1("x")), &readerBase::getTrackNumber, 0},
        numberCase{"track65535", id3Frame(3, "TRCK", latin1("65535")), &readerBase::getTrackNumber, 65535},
        numberCase{"trackPast65535", id3Frame(3, "TRCK", latin1("65536")), &readerBase::getTrackNumber, 0},
        numberCase{"trackHuge", id3Frame(3, "TRCK", latin1("99999999999999")), &readerBase::getTrackNumber, 0},
        numberCase{"totalPast65535", id3Frame(3, "TRCK", latin1("3/70000")), &readerBase::getTrackTotal, 0},
        numberCase{"trackUtf16", id3Frame(3, "TRCK", utf16(u"4/9", "le")), &readerBase::getTrackTotal, 9},
        numberCase{"disc", id3Frame(3, "TPOS", latin1("1/2")), &readerBase::getDiscNumber, 1},
        numberCase{"discTotal", id3Frame(3, "TPOS", latin1("1/2")), &readerBase::getDiscTotal, 2},
        numberCase{"bpm", id3Frame(3, "TBPM", latin1("120")), &readerBase::getBpm, 120}),
    fixture::caseName());

// The flag has a different identifier in 2.2 and in 2.3, and both must set it. The row with "0"
// shows that the text decides, not the presence of the frame.
TEST(metadata_id3, compilationOnlyForOne) {
    EXPECT_TRUE(readAs<mp3Reader>(v3(id3Frame(3, "TCMP", latin1("1")))).track->isCompilation());
    EXPECT_TRUE(readAs<mp3Reader>(id3Tag(2, id3Frame(2, "TCP", latin1("1"))) + audio).track->isCompilation());
    EXPECT_FALSE(readAs<mp3Reader>(v3(id3Frame(3, "TCMP", latin1("0")))).track->isCompilation());
}

// iTunes 12 wrote the three-letter 2.2 identifiers, padded with a NUL, into
// 2.3 tags: each is read as its 2.2 frame.
TEST(metadata_id3, iTunesThreeLetterIdsInV23) {
    // The length of 4 takes the NUL in as the last byte of the identifier. Without it the
    // identifier would be three bytes long, and the size and flags behind it would be read one
    // byte off.
    auto frame = [](const char* id, const bytes& text) { return id3Frame(3, bytes(id, 4), latin1(text)); };
    readAs<mp3Reader> mp3(v3(frame("TT2\0", "Song") + frame("TP1\0", "Singer") + frame("TP2\0", "Band") +
                             frame("TAL\0", "Record") + frame("TRK\0", "3/12") + frame("TPA\0", "2/2") +
                             frame("TCP\0", "1") + frame("TCM\0", "Writer")));
    ASSERT_EQ(mp3.result, readerBase::readOk);
    // The fields are compared directly rather than through the getters. The frames with a slash
    // each fill two of them: 3/12 is track 3 of 12, and 2/2 is disc 2 of 2.
    const trackFields& fields = mp3.track->fields;
    EXPECT_EQ(fields.title, u"Song");
    EXPECT_EQ(fields.artist, u"Singer");
    EXPECT_EQ(fields.albumArtist, u"Band");
    EXPECT_EQ(fields.album, u"Record");
    EXPECT_EQ(fields.trackNumber, 3);
    EXPECT_EQ(fields.trackTotal, 12);
    EXPECT_EQ(fields.discNumber, 2);
    EXPECT_EQ(fields.discTotal, 2);
    EXPECT_TRUE(fields.compilation);
    EXPECT_EQ(fields.composer, u"Writer");
}

// 2.4 sizes written as plain integers, as iTunes and other taggers did,
// against syncsafe ones: each tag is read under the reading by which its
// frames line up. Frames of 200, 300 and 3 bytes: 300 reads 172 as
// syncsafe, which lands inside the artist on capitals that look like a
// frame header, or on the zero of a UTF-16 unit that looks like padding.
struct sizeCase {
    // One artist body under one way of writing sizes; plain is handed to id3Frame for all three
    // frames, so a tag does not mix the two ways.
    const char* name;
    bool plain;
    bytes artist;  // its frame's body
    std::u16string expected;
};

class id3SizeTest : public testing::TestWithParam<sizeCase> {};

// The title is one encoding byte and 199 letters, 200 bytes. Written as syncsafe that is 00 00 01
// 48, which reads 328 as a plain integer, 128 bytes too far and inside the artist. The album comes
// last as a check on the step over the artist: it is found only if that size was read the right
// way. Comparing whole texts also catches a field cut short at a wrong size.
TEST_P(id3SizeTest, everyFrameWhole) {
    const sizeCase& c = GetParam();
    readAs<mp3Reader> mp3(v4(id3Frame(4, "TIT2", latin1(bytes(199, 'T')), 0, c.plain) +
                             id3Frame(4, "TPE1", c.artist, 0, c.plain) + id3Frame(4, "TALB", latin1("Al"), 0, c.plain)));
    ASSERT_EQ(mp3.result, readerBase::readOk);
    EXPECT_EQ(mp3.track->fields.title, std::u16string(199, u'T'));
    EXPECT_EQ(mp3.track->fields.artist, c.expected);
    EXPECT_EQ(mp3.track->fields.album, u"Al");
}

// One encoding byte and 299 letters, 300 bytes. Whichever letter a wrong size lands on, the four
// bytes there are AAAA, which could pass for a frame identifier.
const bytes capitals = latin1(bytes(299, 'A'));
// Big-endian: the zero of each unit at an odd offset, where 300 lands.
const bytes utf16Text = utf16(std::u16string(148, u'a'), "be");

// Each body is tried under both ways of writing sizes, so a reader that settled on one way would
// fail half of the rows. The UTF-16 body is one encoding byte, two bytes of byte order mark and
// 296 of text, 299 in all. Its plain size 00 00 01 2B reads 171 as syncsafe, an odd offset, and so
// the zero byte of a unit.
INSTANTIATE_TEST_SUITE_P(
    metadata_id3, id3SizeTest,
    testing::Values(sizeCase{"plainOnCapitals", true, capitals, std::u16string(299, u'A')},
                    sizeCase{"plainOnUtf16Zero", true, utf16Text, std::u16string(148, u'a')},
                    sizeCase{"syncsafeOnCapitals", false, capitals, std::u16string(299, u'A')},
                    sizeCase{"syncsafeOnUtf16Zero", false, utf16Text, std::u16string(148, u'a')}),
    fixture::caseName());

// How a tag ends: whole (readOk) or broken part-way (readTagsPartly, with
// the frames before the break kept); the ID3v1 tag fills what is missing.
struct shapeCase {
    const char* name;
    bytes file;
    // An int, because the rows take codes from both readerBase and tagReaderBase.
    int result;
    std::u16string title;
    std::u16string artist;
};

class id3ShapeTest : public testing::TestWithParam<shapeCase> {};

// trackOnDisk puts the file in place without reading it. The probe is made after that and before
// read, so that building the file, which for one row holds 200 KiB of cover art, is not counted
// among the requests. The extension must be there for broken tags as well as for whole ones.
TEST_P(id3ShapeTest, resultAndFields) {
    trackOnDisk<mp3Reader> mp3(GetParam().file);
    fixture::allocationProbe probe;
    mp3.result = mp3.track->read();
    EXPECT_EQ(mp3.result, GetParam().result);
    EXPECT_EQ(mp3.track->getTitle(), GetParam().title);
    EXPECT_EQ(mp3.track->getArtist(), GetParam().artist);
    EXPECT_EQ(mp3.track->getExtension(), u".mp3");
    // No size from the file is allocated: the tags here are small.
    EXPECT_LT(probe.largestRequest(), 64u * 1024);
}

// Ten bytes of header, the encoding byte and four letters: 15 bytes. The artist frame has the same
// size, and rows below count on the length when they cut a file.
const bytes titleFrame = id3Frame(3, "TIT2", latin1("Kept"));
const bytes artistFrame = id3Frame(3, "TPE1", latin1("Band"));

// A broken frame costs itself and what follows it, not what came before. fileEndsInsideFrame keeps
// 10 + 15 + 12 = 37 bytes: the tag header, the whole title, the artist's header and two bytes of
// its body. The artist stays empty rather than holding one letter. The v1 tag fills field by
// field, so a title from v2 can stand next to an artist from v1, and a v2 field of nothing but
// blanks counts as missing. Filling from v1 does not turn readTagsPartly into readOk. A second v2
// tag, unlike a v1 tag, fills nothing.
INSTANTIATE_TEST_SUITE_P(
    metadata_id3, id3ShapeTest,
    testing::Values(
        shapeCase{"noTagAtAll", audio, readerBase::readOk, u"", u""},
        shapeCase{"tagAndPadding", id3Tag(3, titleFrame + artistFrame, 0, 512) + audio, readerBase::readOk, u"Kept",
                  u"Band"},
        shapeCase{"tagEndsAtLastFrame", id3Tag(3, titleFrame) + audio, readerBase::readOk, u"Kept", u""},
        shapeCase{"secondTagFillsNothing",
                  id3Tag(3, titleFrame) + id3Tag(3, id3Frame(3, "TIT2", latin1("Other")) + artistFrame) + audio,
                  readerBase::readOk, u"Kept", u""},
        // A whole-tag unsynchronised 2.3 tag is read through, not into
        // memory: its cover art (all 0xFF, so a 0x00 follows every byte
        // and the pairs straddle every buffer edge) is stepped over.
        shapeCase{"unsyncTagWithCoverArt",
                  id3Tag(3,
                         unsynchronise(id3Frame(3, "APIC", latin1("image/jpeg") + '\0' + '\3' + '\0' +
                                                              bytes(200 * 1024, '\xFF')) +
                                       titleFrame + artistFrame),
                         0x80) +
                      audio,
                  readerBase::readOk, u"Kept", u"Band"},
        shapeCase{"tagClaimsMoreThanFile", id3TagWithSize(3, 100000, titleFrame + artistFrame),
                  tagReaderBase::readTagsPartly, u"Kept", u"Band"},
        shapeCase{"frameRunsPastTag",
                  id3Tag(3, titleFrame + id3FrameWithSize("TPE1", be32(500), latin1("Band"))) + audio,
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        shapeCase{"hugeFrameSize",
                  id3Tag(3, titleFrame + id3FrameWithSize("TPE1", be32(0x7FFFFFF0), latin1("Band"))) + audio,
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        shapeCase{"hugeFrameSizeV24",
                  id3Tag(4, id3Frame(4, "TIT2", latin1("Kept")) + id3FrameWithSize("TPE1", "\x7F\x7F\x7F\x7F", "")) +
                      audio,
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        shapeCase{"garbageFrameId", id3Tag(3, titleFrame + "t!t2" + bytes(20, 'x')) + audio,
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        // A tagger's own frames, whose sizes fit the tag, are passed over.
        shapeCase{"oddFrameIdsPassedOver",
                  id3Tag(3, id3Frame(3, "Date", latin1("2004")) + titleFrame + id3Frame(3, "tpe1", latin1("Lower")) +
                                artistFrame,
                         0, 32) +
                      audio,
                  readerBase::readOk, u"Kept", u"Band"},
        shapeCase{"binaryFrameIdEndsTag",
                  id3Tag(3, titleFrame + id3Frame(3, bytes("\x01\x80zz", 4), latin1("x")) + artistFrame) + audio,
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        shapeCase{"fileEndsInsideFrame", (id3Tag(3, titleFrame + artistFrame)).substr(0, 10 + titleFrame.size() + 12),
                  tagReaderBase::readTagsPartly, u"Kept", u""},
        shapeCase{"extendedHeaderPastTag", id3Tag(3, be32(5000) + titleFrame, 0x40) + audio,
                  tagReaderBase::readTagsPartly, u"", u""},
        shapeCase{"sizeNotSyncsafe",
                  bytes("ID3\x03\x00\x00\xFF\xFF\xFF\xFF", 10) + titleFrame + audio + id3v1("V1 Title", "V1 Band", ""),
                  tagReaderBase::readTagsPartly, u"V1 Title", u"V1 Band"},
        // Cut short or mis-sized: the v2 tag's claim says nothing of the v1 tag.
        shapeCase{"v1AfterTagClaimingTooMuch", id3TagWithSize(3, 100000, titleFrame) + audio + id3v1("V1 Title", "V1 Band", ""),
                  tagReaderBase::readTagsPartly, u"Kept", u"V1 Band"},
        shapeCase{"unknownVersionLeftToV1", id3Tag(5, titleFrame) + audio + id3v1("V1 Title", "V1 Band", ""),
                  tagReaderBase::readTagsPartly, u"V1 Title", u"V1 Band"},
        shapeCase{"v1FillsMissingAndBlank",
                  id3Tag(3, id3Frame(3, "TIT2", latin1(" \t "))) + audio + id3v1("V1 Title", "V1 Band", ""),
                  readerBase::readOk, u"V1 Title", u"V1 Band"},
        shapeCase{"v2BeatsV1", id3Tag(3, titleFrame) + audio + id3v1("V1 Title", "V1 Band", ""), readerBase::readOk,
                  u"Kept", u"V1 Band"},
        shapeCase{"v1Only", audio + id3v1("Only V1", "Its Band  ", ""), readerBase::readOk, u"Only V1", u"Its Band"},
        // The last 128 bytes lie inside what the v2 tag claims: not a v1 tag.
        shapeCase{"v1InsideV2Ignored", id3Tag(3, titleFrame + bytes(10, '\0') + id3v1("V1 Title", "V1 Band", "")),
                  readerBase::readOk,
                  u"Kept", u""}),
    fixture::caseName());

// Genre 17 gives the same name here as it does in a TCON frame. The year is not passed in, so 1999
// is what the id3v1 helper writes by default.
TEST(metadata_id3, v1TrackAndGenre) {
    readAs<mp3Reader> v11(audio + id3v1("T", "A", "Album", 5, 17, "Comment"));
    EXPECT_EQ(v11.track->getTrackNumber(), 5);
    EXPECT_EQ(v11.track->getGenre(), u"Rock");
    EXPECT_EQ(v11.track->getComment(), u"Comment");
    EXPECT_EQ(v11.track->getAlbum(), u"Album");
    EXPECT_EQ(v11.track->getYear(), u"1999");
    // A v1.0 comment runs to the 30th byte, and there is no track.
    readAs<mp3Reader> v10(audio + id3v1("T", "A", "", 0, 255, bytes(29, 'c') + "!"));
    // The comment is 29 letters and an exclamation mark, which fills all 30 bytes. A v1.1 tag has
    // a zero in byte 29 and the track in byte 30; here byte 29 is a letter, so byte 30 must be
    // read as text and not as track 33. Genre 255 has no name and leaves the field empty.
    EXPECT_EQ(v10.track->getTrackNumber(), 0);
    EXPECT_EQ(v10.track->getComment(), std::u16string(29, u'c') + u"!");
    EXPECT_EQ(v10.track->getGenre(), u"");
}

// Big frames are stepped over: the reader allocates what it reads, so the
// largest request shows what it read.
TEST(metadata_id3, coverArtNeverRead) {
    // The picture stands ahead of the title, so the title can be reached only by getting past it.
    // Its 300000 bytes are well over the limit of 65536 below, so loading it in one piece would
    // show up in the probe. The result of read is not kept; the title proves that the tag was
    // read.
    const bytes art = id3Frame(3, "APIC", latin1("image/png") + '\0' + '\3' + '\0' + bytes(300000, '\x89'));
    trackOnDisk<mp3Reader> mp3(id3Tag(3, art + titleFrame) + audio);
    fixture::allocationProbe probe;
    mp3.track->read();
    EXPECT_EQ(mp3.track->getTitle(), u"Kept");
    EXPECT_LT(probe.largestRequest(), 64u * 1024);
}

// Content that is not MP3 gives readUnsupported, which differs from the readFailed of a file that
// cannot be opened. The extension is set even so. checkFileType must agree with read on both kinds
// of content.
TEST(metadata_id3, otherContentUnsupported) {
    readAs<mp3Reader> text("just some text, no audio at all");
    EXPECT_EQ(text.result, readerBase::readUnsupported);
    EXPECT_EQ(text.track->getExtension(), u".mp3");
    EXPECT_FALSE(text.track->checkFileType());
    EXPECT_TRUE(readAs<mp3Reader>(audio).track->checkFileType());
}

TEST(metadata_id3, missingFileFailsAndNothingStaysOpen) {
    tempFolder folder;
    // The path is kept in a named string because the pointer from c_str() dies with its string,
    // and a temporary would be gone at the end of the statement that made the reader. No file of
    // this name is ever written to the folder.
    const std::u16string path = (folder / "none.mp3").u16string();
    mp3Reader missing(path.c_str());
    EXPECT_EQ(missing.read(), readerBase::readFailed);
    EXPECT_EQ(missing.getExtension(), u".mp3");

    // The tag claims 100000 bytes that the file does not have, so the read stops part-way. The
    // object is still in scope at the check, so the file must have been let go by the read itself,
    // not by a destructor that runs later.
    readAs<mp3Reader> broken(id3TagWithSize(3, 100000, titleFrame));
    EXPECT_FALSE(heldOpen(std::filesystem::path(broken.path)));
}

}  // namespace
