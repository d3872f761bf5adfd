// The text helpers the tag readers share.
#include <gtest/gtest.h>

#include "metadata/tagText.h"

namespace {

// Pins down by example how the shared helpers cut an extension from a path, filter and judge tag
// text, and decode bytes of unknown encoding.
TEST(metadata_tagText, extensionFromLastComponent) {
    EXPECT_EQ(extensionOf(u"X:\\iPod_Control\\Music\\F00\\ABCD.mp3"), u".mp3");
    EXPECT_EQ(extensionOf(u"C:\\a.b\\c.wav"), u".wav");
    EXPECT_EQ(extensionOf(u"/media/ipod/F01/BOOK.tar.aa"), u".tar.aa");
    EXPECT_EQ(extensionOf(u"/media/a.b/NODOT"), u"");
}

TEST(metadata_tagText, filterAndBlank) {
    // Tab, line ends, DEL, U+0085, the no-break space and the soft hyphen go; accented letters,
    // kanji and U+FFFD stay.
    EXPECT_EQ(cleanTagText(u"a\tb\r\nc\u007F\u0085\u00A0\u00AD\u00E9\u591C\uFFFD"), u"abc\u00E9\u591C\uFFFD");
    EXPECT_TRUE(isBlankText(u""));
    // The ideographic space U+3000 counts as blank too.
    EXPECT_TRUE(isBlankText(u" \u3000 "));
    EXPECT_FALSE(isBlankText(u" x "));
}

TEST(metadata_tagText, utf8WhereValidElseLatin1) {
    EXPECT_EQ(fromUtf8OrLatin1("Caf\xC3\xA9"), u"Caf\u00E9");
    EXPECT_EQ(fromUtf8OrLatin1("Caf\xE9"), u"Caf\u00E9");
    // These bytes are valid UTF-8 for U+FFFD itself, so finding that character in the result must
    // not be taken as a failed decoding.
    EXPECT_EQ(fromUtf8OrLatin1("\xEF\xBF\xBD ok"), u"\uFFFD ok");
    // The explicit length of 10 keeps the NUL and the text after it in the string; without it the
    // literal would already end at the NUL.
    EXPECT_EQ(fromUtf8OrLatin1(std::string("up to\0here", 10)), u"up to");
}

}  // namespace
