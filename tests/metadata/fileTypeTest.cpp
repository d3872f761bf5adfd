// Which files the reader takes at all: only the major brands "M4A " and
// "M4V " at offset 8, whatever else the file says.
#include <gtest/gtest.h>

#include "namedCase.h"
#include "boxBuilder.h"
#include "platform/readableFile.h"
#include "trackLayout.h"

namespace {

using fixture::operator<<;

using fixture::bytes;

// One brand to try and the readerBase code the read must give for it. The brand is held as bytes,
// so that it can carry a NUL.
struct brandCase {
    const char* name;
    bytes brand;
    int result;
};

class brandTest : public testing::TestWithParam<brandCase> {};

// The layout is left at its defaults but for the brand, so a refusal can come from nothing else.
// The title is looked at after an accepted brand, to show that the walk went on to the items.
TEST_P(brandTest, onlyTheTwoBrandsAreRead) {
    fixture::trackLayout layout;
    layout.brand = GetParam().brand;
    fixture::readTrack track(layout.build());
    EXPECT_EQ(track.result, GetParam().result);
    if (GetParam().result == readerBase::readOk) {
        EXPECT_EQ(track.reader->getTitle(), u"Title");
    }
}

// The brand with a NUL needs its length of 4 spelled out: built from the bare literal it would
// stop at the NUL and be three bytes long, which would move what follows it.
INSTANTIATE_TEST_SUITE_P(
    metadata_brands, brandTest,
    testing::Values(brandCase{"audio", "M4A ", readerBase::readOk},
                    brandCase{"video", "M4V ", readerBase::readOk},
                    brandCase{"lowerCase", "m4a ", readerBase::readUnsupported},
                    brandCase{"noTrailingSpace", bytes("M4A\0", 4), readerBase::readUnsupported},
                    brandCase{"audiobook", "M4B ", readerBase::readUnsupported},
                    brandCase{"protected", "M4P ", readerBase::readUnsupported},
                    brandCase{"genericMp4", "mp42", readerBase::readUnsupported},
                    brandCase{"isoMedia", "isom", readerBase::readUnsupported}),
    fixture::caseName());

struct shortFileCase {
    const char* name;
    bytes content;
    int result;
};

class shortFileTest : public testing::TestWithParam<shortFileCase> {};

TEST_P(shortFileTest, brandMustBeReadInFull) {
    fixture::readTrack track(GetParam().content);
    EXPECT_EQ(track.result, GetParam().result);
}

// The brand takes up bytes 8 to 11, so a file needs 12 bytes to have one. Eleven bytes give
// readUnsupported; with the twelfth the type is accepted and the missing moov makes it readFailed.
// The literals are split after \x14 because the f of ftyp would otherwise count as a further hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    metadata_shortFiles, shortFileTest,
    testing::Values(shortFileCase{"empty", "", readerBase::readUnsupported},
                    shortFileCase{"elevenBytes", bytes("\0\0\0\x14" "ftypM4A", 11), readerBase::readUnsupported},
                    // The brand is there; what follows is not.
                    shortFileCase{"twelveBytes", bytes("\0\0\0\x14" "ftypM4A ", 12), readerBase::readFailed},
                    shortFileCase{"zeros", bytes(4096, '\0'), readerBase::readUnsupported}),
    fixture::caseName());

// The replacement starts with a size and a type of four bytes each, which puts its content at
// offset 8. In the old file, find lands on the type of moov, and the 4 taken off goes back to its
// size field, so the box is kept whole.
TEST(metadata_fileType, brandBytesCountEvenWithoutFtyp) {
    fixture::trackLayout layout;
    const bytes whole = layout.build();
    // Replace ftyp by another box that happens to hold "M4A " at offset 8.
    const bytes withoutFtyp = fixture::box("free", "M4A " + bytes(16, '\0')) + whole.substr(whole.find("moov") - 4);
    fixture::readTrack track(withoutFtyp);
    EXPECT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Title");
}

struct handleCase {
    const char* name;
    bytes content;
    bool accepted;
};

class handleTest : public testing::TestWithParam<handleCase> {};

// The engine asks this on a handle of its own before it makes a reader.
TEST_P(handleTest, isM4aFileLooksAtOffsetEight) {
    fixture::tempFolder folder;
    const auto file = folder / "ABCD.m4a";
    fixture::writeFile(file.string(), GetParam().content);
    platform::readableFile handle;
    ASSERT_TRUE(handle.open(file.u16string().c_str()));
    std::int64_t position = 0;
    ASSERT_TRUE(handle.seek(3, position));  // wherever the caller left it
    EXPECT_EQ(isM4aFile(handle), GetParam().accepted);
}

// The test seeks to 3 before it asks, and that must succeed for the empty file too. There, and in
// the eleven-byte file, the answer has to be a plain false.
INSTANTIATE_TEST_SUITE_P(
    metadata_handles, handleTest,
    testing::Values(handleCase{"audio", fixture::ftyp("M4A "), true},
                    handleCase{"video", fixture::ftyp("M4V "), true},
                    handleCase{"audiobook", fixture::ftyp("M4B "), false},
                    handleCase{"elevenBytes", fixture::ftyp("M4A ").substr(0, 11), false},
                    handleCase{"empty", "", false}),
    fixture::caseName());

}  // namespace
