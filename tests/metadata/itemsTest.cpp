// Decoding of the items of ilst into the reader's fields.
#include <gtest/gtest.h>

#include "namedCase.h"
#include "allocationProbe.h"
#include "boxBuilder.h"
#include "trackJson.h"
#include "trackLayout.h"

namespace {

using fixture::operator<<;

using fixture::be16;
using fixture::be32;
using fixture::box;
using fixture::bytes;
using fixture::dataBoxOfSize;

const bytes copyright(1, fixture::copyrightSign);

// D is the size of the data box, not of the text. It counts the 8-byte box header and the 4 bytes
// each of type indicator and locale, so n bytes of text need 16 + n. A test can pass a smaller D
// on purpose: 8 leaves the header alone.
bytes textItemOfSize(const bytes& type, std::uint32_t D, const bytes& utf8) {
    return box(type, dataBoxOfSize(D, utf8, 1));
}

// The value arrives already encoded, so the caller fixes its width with be16 or be32. The numeric
// genre cases below use it too.
bytes numberItem(const bytes& type, const bytes& value) { return box(type, fixture::dataBox(21, value)); }

struct sizeCase {
    const char* name;
    // The whole ilst item, outer box included; trackFile builds the rest of the file around it.
    bytes item;
    int result;
};

// Holds no state of its own; each case builds its own file, so no case depends on another.
class dataSizeTest : public testing::TestWithParam<sizeCase> {};

// Each decoding needs its value inside the data box.
TEST_P(dataSizeTest, shortestDataBox) {
    // The read has already run when the constructor returns, so the result can be checked at once.
    fixture::readTrack track(fixture::trackFile(GetParam().item));
    EXPECT_EQ(track.result, GetParam().result);
}

// Eight bytes: two of padding, the number 3, the total 12 and two more of padding. After the 16
// bytes that open a data box, the total takes bytes 20 and 21. A box of 22 therefore still holds
// it, while 21 cuts off its low byte.
const bytes pairValue = be16(0) + be16(3) + be16(12) + be16(0);

// The number and flag cases sit on both sides of the least size, which is 16 plus the bytes the
// decoder needs: 16 + 2 = 18 for tmpo, 16 + 4 = 20 for tves and tvsn, 16 + 1 = 17 for cpil and
// pgap. Text has no such minimum, so 16 and even 8 are read. In textBeyondFile the inner data box
// claims far more than the item around it holds, and the read fails.
INSTANTIATE_TEST_SUITE_P(
    metadata_items, dataSizeTest,
    testing::Values(sizeCase{"trkn24", box("trkn", dataBoxOfSize(24, pairValue)), readerBase::readOk},
                    sizeCase{"trkn22", box("trkn", dataBoxOfSize(22, pairValue)), readerBase::readOk},
                    sizeCase{"trkn21", box("trkn", dataBoxOfSize(21, pairValue)), readerBase::readFailed},
                    sizeCase{"disk22", box("disk", dataBoxOfSize(22, pairValue)), readerBase::readOk},
                    sizeCase{"disk21", box("disk", dataBoxOfSize(21, pairValue)), readerBase::readFailed},
                    sizeCase{"tmpo18", box("tmpo", dataBoxOfSize(18, be16(120))), readerBase::readOk},
                    sizeCase{"tmpo17", box("tmpo", dataBoxOfSize(17, be16(120))), readerBase::readFailed},
                    sizeCase{"tves20", box("tves", dataBoxOfSize(20, be32(4))), readerBase::readOk},
                    sizeCase{"tves19", box("tves", dataBoxOfSize(19, be32(4))), readerBase::readFailed},
                    sizeCase{"tvsn20", box("tvsn", dataBoxOfSize(20, be32(2))), readerBase::readOk},
                    sizeCase{"tvsn19", box("tvsn", dataBoxOfSize(19, be32(2))), readerBase::readFailed},
                    sizeCase{"cpil17", box("cpil", dataBoxOfSize(17, "\x01")), readerBase::readOk},
                    sizeCase{"cpil16", box("cpil", dataBoxOfSize(16, "\x01")), readerBase::readFailed},
                    sizeCase{"pgap17", box("pgap", dataBoxOfSize(17, "\x01")), readerBase::readOk},
                    sizeCase{"pgap16", box("pgap", dataBoxOfSize(16, "\x01")), readerBase::readFailed},
                    sizeCase{"text16", textItemOfSize("\xA9nam", 16, ""), readerBase::readOk},
                    sizeCase{"text8", textItemOfSize("\xA9nam", 8, ""), readerBase::readOk},
                    sizeCase{"textBeyondFile", box("\xA9nam", be32(0x7FFFFFF0) + "data" + be32(1) + be32(0)),
                             readerBase::readFailed}),
    fixture::caseName());

// A text of 16 MiB is read; one byte more is a broken structure even when
// the file holds it all.
TEST(metadata_items, textPayloadLimit) {
    // 16 * 1,048,576 = 16,777,216 bytes, counted without the 16 bytes that precede the text in its
    // data box.
    constexpr std::uint32_t limit = 16u << 20;
    for (const std::uint32_t n : {limit, limit + 1}) {
        // The item really carries all n bytes, so the larger one can fail only because of the
        // limit and not for missing data.
        fixture::readTrack track(fixture::trackFile(textItemOfSize("\xA9nam", 16 + n, bytes(n, 'a'))));
        EXPECT_EQ(track.result, n == limit ? readerBase::readOk : readerBase::readFailed) << n;
        // Each 'a' becomes one UTF-16 unit, so the title's length equals the byte count. After the
        // failed read the title must be empty, not cut to the limit.
        EXPECT_EQ(track.reader->getTitle().size(), n == limit ? limit : 0u) << n;
    }
}

// The limit holds for a track's texts together: four texts of 4 MiB fill
// it and one more byte of text makes a broken track, so no track holds
// hundreds of megabytes of text however many items it has.
TEST(metadata_items, textPayloadLimitCountsEveryText) {
    // 4 * 4 MiB = 16 MiB, exactly the limit for a single text, so the four items together pass
    // with nothing to spare.
    constexpr std::uint32_t n = 4u << 20;
    bytes items;
    // The literals are split after \xA9 because a hex escape takes every hex digit that follows:
    // the A of ART or the a of alb would become part of the number. The n of nam is no hex digit,
    // so that one can stay whole.
    for (const char* type : {"\xA9nam", "\xA9" "ART", "\xA9" "alb", "aART"})
        items += textItemOfSize(type, 16 + n, bytes(n, 'a'));
    fixture::readTrack full(fixture::trackFile(items));
    EXPECT_EQ(full.result, readerBase::readOk);
    // The album artist comes last in the list, so its full length shows that the text which
    // reaches the limit is not cut short.
    EXPECT_EQ(full.reader->getAlbumArtist().size(), n);
    // The extra byte goes into a fifth field, the comment, which is tiny by itself. Only a sum
    // kept over all the items can reject it.
    fixture::readTrack over(fixture::trackFile(items + textItemOfSize("\xA9" "cmt", 16 + 1, "a")));
    EXPECT_EQ(over.result, readerBase::readFailed);
}

struct numberCase {
    const char* name;
    bytes item;
    // A pointer to a const getter lets one test body check any numeric field. Two rows can share
    // the same item and ask for different halves of its pair.
    int (readerBase::*getter)() const;
    int expected;
};

class numberTest : public testing::TestWithParam<numberCase> {};

// The whole big-endian number, not its low byte: track 300 is 300.
TEST_P(numberTest, readInFull) {
    fixture::readTrack track(fixture::trackFile(GetParam().item));
    // A failed read would make the field check meaningless, so the test stops here.
    ASSERT_EQ(track.result, readerBase::readOk);
    // The outer parentheses are required: a call binds tighter than .*, so without them the getter
    // would be called before it is bound to the reader.
    EXPECT_EQ(((*track.reader).*GetParam().getter)(), GetParam().expected);
}

// The values are chosen so that a narrower read gives a different number. 300 is 0x012C, whose low
// byte is 44; 256 would become 0 and 258 would become 2. 65535 would turn into -1 as a signed
// 16-bit number. 0x12345 and 0x01000002 need more than 16 bits, and the second needs the top byte
// of its four.
INSTANTIATE_TEST_SUITE_P(
    metadata_items, numberTest,
    testing::Values(
        numberCase{"trackNumber", fixture::pairItem("trkn", 3, 12), &readerBase::getTrackNumber, 3},
        numberCase{"trackTotal", fixture::pairItem("trkn", 3, 12), &readerBase::getTrackTotal, 12},
        numberCase{"track300", fixture::pairItem("trkn", 300, 312), &readerBase::getTrackNumber, 300},
        numberCase{"trackTotal312", fixture::pairItem("trkn", 300, 312), &readerBase::getTrackTotal, 312},
        numberCase{"track256", fixture::pairItem("trkn", 256, 256), &readerBase::getTrackNumber, 256},
        numberCase{"trackMax", fixture::pairItem("trkn", 65535, 1), &readerBase::getTrackNumber, 65535},
        numberCase{"discNumber", fixture::pairItem("disk", 258, 259, false), &readerBase::getDiscNumber, 258},
        numberCase{"discTotal", fixture::pairItem("disk", 258, 259, false), &readerBase::getDiscTotal, 259},
        numberCase{"bpm", numberItem("tmpo", be16(300)), &readerBase::getBpm, 300},
        numberCase{"tvEpisode", numberItem("tves", be32(0x00012345)), &readerBase::getTvEpisode, 0x12345},
        numberCase{"tvSeason", numberItem("tvsn", be32(0x01000002)), &readerBase::getTvSeason, 0x01000002}),
    fixture::caseName());

struct flagCase {
    const char* name;
    bytes type;
    // Unsigned, so that 0xFF is stored as 255 and not as a negative character.
    unsigned char value;
    bool (readerBase::*getter)() const;
    bool expected;
};

class flagTest : public testing::TestWithParam<flagCase> {};

// The flag is compared with 1 and not merely tested for being non-zero.
TEST_P(flagTest, trueOnlyForOne) {
    fixture::readTrack track(fixture::trackFile(fixture::flagItem(GetParam().type, GetParam().value)));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(((*track.reader).*GetParam().getter)(), GetParam().expected);
}

// 2 would pass a test for non-zero and 0xFF would also pass a test of the lowest bit, yet both
// must read as false.
INSTANTIATE_TEST_SUITE_P(
    metadata_items, flagTest,
    testing::Values(flagCase{"compilationOne", "cpil", 1, &readerBase::isCompilation, true},
                    flagCase{"compilationZero", "cpil", 0, &readerBase::isCompilation, false},
                    flagCase{"compilationTwo", "cpil", 2, &readerBase::isCompilation, false},
                    flagCase{"compilationFF", "cpil", 0xFF, &readerBase::isCompilation, false},
                    flagCase{"gaplessOne", "pgap", 1, &readerBase::isGapless, true},
                    flagCase{"gaplessTwo", "pgap", 2, &readerBase::isGapless, false}),
    fixture::caseName());

using textGetter = const std::u16string& (readerBase::*)() const;

struct fieldCase {
    const char* name;
    bytes type;
    // The getter returns a reference to a string, so the result is compared while the track that
    // owns the reader is still alive.
    textGetter getter;
};

class textFieldTest : public testing::TestWithParam<fieldCase> {};

// The search resumes one character after each match, so overlapping matches count as well: "aa"
// occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each text item lands in its own field and in no other.
TEST_P(textFieldTest, itemFillsItsField) {
    fixture::readTrack track(fixture::trackFile(fixture::textItem(GetParam().type, "Value")));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(((*track.reader).*GetParam().getter)(), u"Value");
    // The check on the getter would still pass if the text had been copied into a second field.
    // The JSON lists the track's fields together, so one occurrence rules that out. The quotes in
    // the pattern match a complete JSON string, not part of a longer one.
    EXPECT_EQ(occurrences(trackJson(u"", 0, *track.reader), "\"Value\""), 1u);
}

// Every row stores the same text, so only the item type decides which getter returns it. A new
// text field needs a row here to be covered.
INSTANTIATE_TEST_SUITE_P(
    metadata_items, textFieldTest,
    testing::Values(fieldCase{"album", copyright + "alb", &readerBase::getAlbum},
                    fieldCase{"albumArtist", "aART", &readerBase::getAlbumArtist},
                    fieldCase{"artist", copyright + "ART", &readerBase::getArtist},
                    fieldCase{"comment", copyright + "cmt", &readerBase::getComment},
                    fieldCase{"composer", copyright + "wrt", &readerBase::getComposer},
                    fieldCase{"description", "desc", &readerBase::getDescription},
                    fieldCase{"encoder", copyright + "too", &readerBase::getEncoder},
                    fieldCase{"genre", copyright + "gen", &readerBase::getGenre},
                    fieldCase{"grouping", copyright + "grp", &readerBase::getGrouping},
                    fieldCase{"lyrics", copyright + "lyr", &readerBase::getLyrics},
                    fieldCase{"sortAlbum", "soal", &readerBase::getSortAlbum},
                    fieldCase{"sortAlbumArtist", "soaa", &readerBase::getSortAlbumArtist},
                    fieldCase{"sortArtist", "soar", &readerBase::getSortArtist},
                    fieldCase{"sortComposer", "soco", &readerBase::getSortComposer},
                    fieldCase{"sortName", "sonm", &readerBase::getSortName},
                    fieldCase{"sortShow", "sosn", &readerBase::getSortShow},
                    fieldCase{"title", copyright + "nam", &readerBase::getTitle},
                    fieldCase{"tvEpisodeId", "tven", &readerBase::getTvEpisodeId},
                    fieldCase{"tvShow", "tvsh", &readerBase::getTvShow},
                    fieldCase{"year", copyright + "day", &readerBase::getYear}),
    fixture::caseName());

struct textCase {
    const char* name;
    // A byte string with its own length, since a case may contain a NUL or malformed UTF-8.
    bytes utf8;
    std::u16string expected;
};

class textDecodingTest : public testing::TestWithParam<textCase> {};

// UTF-8 to UTF-16 with U+FFFD for malformed bytes, then out with what would
// spoil a file name: controls, DEL and C1, no-break space, soft hyphen.
TEST_P(textDecodingTest, decodedAndFiltered) {
    fixture::readTrack track(fixture::trackFile(fixture::textItem("\xA9nam", GetParam().utf8)));
    ASSERT_EQ(track.result, readerBase::readOk);
    // The whole string is compared, so a character dropped or added anywhere in the title fails
    // the case.
    EXPECT_EQ(track.reader->getTitle(), GetParam().expected);
}

// The nul case gives its length because a plain literal would end at the NUL. U+00A1, right after
// the removed U+00A0, must stay. For malformed input the count of U+FFFD matters: E6 97 is a valid
// start cut short and gives one, while in ED A0 80 the A0 may not follow ED, so each of the three
// bytes gives its own. In C3 28 only C3 is replaced, and 28 is kept as "(".
INSTANTIATE_TEST_SUITE_P(
    metadata_items, textDecodingTest,
    testing::Values(textCase{"plain", "Song", u"Song"},
                    textCase{"tab", "A\tB", u"AB"},
                    textCase{"lineBreaks", "One\r\nTwo\n", u"OneTwo"},
                    textCase{"nul", bytes("A\0B", 3), u"AB"},
                    textCase{"delete", "A\x7F" "B", u"AB"},
                    textCase{"c1Control", "A\xC2\x85" "B", u"AB"},
                    textCase{"noBreakSpace", "A\xC2\xA0" "B", u"AB"},
                    textCase{"softHyphen", "A\xC2\xAD" "B", u"AB"},
                    textCase{"invertedExclamation", "\xC2\xA1Hola", u"\u00A1Hola"},
                    textCase{"accents", "Caf\xC3\xA9 \xC3\x9C" "ber", u"Caf\u00E9 \u00DCber"},
                    textCase{"japanese", "\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91", u"\u591C\u660E\u3051"},
                    textCase{"replacementCharacter", "\xEF\xBF\xBD", u"\uFFFD"},
                    textCase{"surrogatePair", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
                    textCase{"invalidByte", "A\xFF" "B", u"A\uFFFDB"},
                    textCase{"badContinuation", "\xC3\x28", u"\uFFFD("},
                    textCase{"truncatedSequence", "Z\xE6\x97", u"Z\uFFFD"},
                    textCase{"encodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}),
    fixture::caseName());

// The type indicator and locale come before the value and are no text.
TEST(metadata_items, textIsTheValueOnly) {
    // Both numbers are printable ASCII, "ABCD" and "EFGH", so if either were taken for text it
    // would show up in the title and not be filtered out as control characters.
    const bytes item = box("\xA9nam", fixture::dataBox(0x41424344, "Song", 0x45464748));
    fixture::readTrack track(fixture::trackFile(item));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Song");
}

struct sequenceCase {
    const char* name;
    // Several items joined in file order, the order in which they must take effect.
    bytes items;
    textGetter getter;
    std::u16string expected;
};

class laterItemTest : public testing::TestWithParam<sequenceCase> {};

// Every decoded item replaces its field, an empty text too.
TEST_P(laterItemTest, laterItemDecides) {
    fixture::readTrack track(fixture::trackFile(GetParam().items));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(((*track.reader).*GetParam().getter)(), GetParam().expected);
}

// The text genre and gnre fill the same field, which is why the cases below mix the two in both
// orders.
const bytes genreType = copyright + "gen";

// be16(0x14) is the bytes 00 14, both controls, so the text comes out empty and still replaces
// "Jazz". be16(0x41) is 00 41: the NUL is dropped and "A" remains. In 00 80 the second byte is a
// stray UTF-8 continuation byte and becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    metadata_items, laterItemTest,
    testing::Values(
        sequenceCase{"twoTitles", fixture::textItem("\xA9nam", "First") + fixture::textItem("\xA9nam", "Second"),
                     &readerBase::getTitle, u"Second"},
        sequenceCase{"emptyValueClears", fixture::textItem("\xA9nam", "First") + textItemOfSize("\xA9nam", 16, ""),
                     &readerBase::getTitle, u""},
        sequenceCase{"valuelessBoxClears", fixture::textItem("\xA9nam", "First") + textItemOfSize("\xA9nam", 8, ""),
                     &readerBase::getTitle, u""},
        // The numeric genre is decoded as text: code 0x14 leaves nothing.
        sequenceCase{"numericGenreThenText", numberItem("gnre", be16(0x14)) + fixture::textItem(genreType, "Jazz"),
                     &readerBase::getGenre, u"Jazz"},
        sequenceCase{"textThenNumericGenre", fixture::textItem(genreType, "Jazz") + numberItem("gnre", be16(0x14)),
                     &readerBase::getGenre, u""},
        sequenceCase{"numericGenrePrintable", numberItem("gnre", be16(0x41)), &readerBase::getGenre, u"A"},
        sequenceCase{"numericGenreHigh", numberItem("gnre", be16(0x80)), &readerBase::getGenre, u"\uFFFD"},
        // Only the first data child counts; the next item is read as usual.
        sequenceCase{"severalChildren",
                     box("\xA9nam", fixture::dataBox(1, "First") + fixture::dataBox(1, "Second")) +
                         fixture::textItem(copyright + "ART", "Artist"),
                     &readerBase::getTitle, u"First"},
        sequenceCase{"afterSeveralChildren",
                     box("\xA9nam", fixture::dataBox(1, "First") + fixture::dataBox(1, "Second")) +
                         fixture::textItem(copyright + "ART", "Artist"),
                     &readerBase::getArtist, u"Artist"}),
    fixture::caseName());

// A text box that claims 2 GiB in a file of a few hundred bytes fails
// before anything of that size is allocated.
TEST(metadata_items, bogusTextSizeIsNeverAllocated) {
    // The outer box has its true size and only the data box inside it lies: it claims 0x7FFFFFF0
    // bytes, with four bytes of text behind it.
    const bytes item = box("\xA9nam", be32(0x7FFFFFF0) + "data" + be32(1) + be32(0) + "Song");
    const bytes content = fixture::trackFile(item);
    // Declared before the reader and so destroyed after it.
    fixture::tempFolder folder;
    fixture::writeFile((folder / "ABCD.m4a").string(), content);
    const std::u16string path = (folder / "ABCD.m4a").u16string();
    m4aReader reader(path.c_str());
    // Created after the file content and the reader, so that the read is what it measures.
    fixture::allocationProbe probe;
    EXPECT_EQ(reader.read(), readerBase::readFailed);
    // The 1 MiB bound leaves room for ordinary read buffers and is still about two thousand times
    // below the claimed size.
    EXPECT_LT(probe.largestRequest(), std::size_t{1} << 20);
}

// A text that runs exactly to the end of the file is still whole.
TEST(metadata_items, textEndingAtEndOfFile) {
    // Nested by hand so that nothing follows ilst. The data box, its item and every box around
    // them up to moov end on the last byte of the file, so a bounds check that is off by one would
    // reject the text.
    const bytes file = fixture::ftyp() +
                       box("moov", box("udta", fixture::metaBox(fixture::handler() +
                                                                box("ilst", fixture::textItem("\xA9nam", "Last")))));
    fixture::readTrack track(file);
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Last");
}

}  // namespace
