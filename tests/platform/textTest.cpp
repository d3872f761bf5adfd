#include "platform/text.h"

#include <gtest/gtest.h>

#include "namedCase.h"
#include "platform/upperCaseTable.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace {

using fixture::operator<<;  // table rows print as their names

struct utf8Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

// Malformed input follows the "maximal subpart" practice, as Windows'
// MultiByteToWideChar does: each broken piece becomes one U+FFFD and the
// decoding goes on with the next byte that can start a character.
const utf8Case utf8Cases[] = {
    {"Empty", "", u""},
    {"Ascii", "AC/DC", u"AC/DC"},
    {"TwoBytes", "\xC2\xA0\xC3\xA9", u"\u00A0\u00E9"},
    {"ThreeBytes", "\xE5\xA4\x9C\xE3\x80\x80", u"\u591C\u3000"},
    {"FourBytesMakeAPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"ZeroByteKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"LoneContinuation", "a\x80z", u"a\uFFFDz"},
    {"InvalidLeads", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"TruncatedAtEnd", "ab\xE5\xA4", u"ab\uFFFD"},
    {"TruncatedBeforeAscii", "\xF0\x9F\x98z", u"\uFFFDz"},
    {"TruncatedBeforeLead", "\xE5\xA4\xE5\xA4\x9C", u"\uFFFD\u591C"},
};

class PlatformFromUtf8 : public testing::TestWithParam<utf8Case> {};

TEST_P(PlatformFromUtf8, DecodesToUtf16) {
    EXPECT_EQ(platform::fromUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformFromUtf8, testing::ValuesIn(utf8Cases),
                         fixture::caseName());

TEST(PlatformToUtf8, RoundTripsAndReplacesLoneSurrogates) {
    EXPECT_EQ(platform::toUtf8(u"\u591C\U0001F600\u00E9a"), "\xE5\xA4\x9C\xF0\x9F\x98\x80\xC3\xA9" "a");
    EXPECT_EQ(platform::toUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(platform::toUtf8(std::u16string{0xDC00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Appended after what the string holds, which stays.
    std::string row = "x,";
    platform::appendUtf8(row, u"\u591C\U0001F600a");
    EXPECT_EQ(row, "x,\xE5\xA4\x9C\xF0\x9F\x98\x80" "a");
    // Longer than the pieces it is written in, a pair and three-byte
    // characters across their ends.
    std::string expected(255, 'a');
    expected += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 300; ++i) expected += "\xE3\x81\x82";
    EXPECT_EQ(platform::toUtf8(std::u16string(255, u'a') + u"\U0001F600" + std::u16string(300, u'\u3042')), expected);
}

TEST(PlatformDecimal, HasAtLeastTheWidthAsked) {
    std::string out;
    for (const auto& [value, width] :
         {std::pair<std::uint64_t, std::size_t>{7, 3}, {0, 1}, {12345, 2}, {42, 0}, {UINT64_MAX, 2}}) {
        platform::appendDecimal(out, value, width);
        out += ',';
    }
    EXPECT_EQ(out, "007,0,12345,42,18446744073709551615,");
    EXPECT_EQ(platform::decimal(UINT64_MAX), u"18446744073709551615");
}

struct escapedCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// A name on a POSIX disk is bytes: every byte that does not decode is kept
// as U+DC00 + byte, whatever the bytes around it.
const escapedCase escapedCases[] = {
    {"Utf8AsItIs", "\xE5\xA4\x9C a/b \xF0\x9F\x98\x80", u"\u591C a/b \U0001F600"},
    {"Latin1Byte", "caf\xE9.m4a", u"caf\xDCE9.m4a"},
    {"EveryByteOfABrokenSequence", "\xE5\xA4z", u"\xDCE5\xDCA4z"},
    {"HighestByte", "\xFF", u"\xDCFF"},
    {"LoneContinuation", "\x80", u"\xDC80"},
    {"EncodedSurrogateIsThreeBytes", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"OverlongSlash", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"EncodedEscapeIsNoEscape", "\xED\xB3\xBF", u"\xDCED\xDCB3\xDCBF"},
};

class PlatformEscapedUtf8 : public testing::TestWithParam<escapedCase> {};

TEST_P(PlatformEscapedUtf8, RoundTripsEveryByte) {
    EXPECT_EQ(platform::fromUtf8Escaped(GetParam().bytes), GetParam().text);
    EXPECT_EQ(platform::toUtf8Escaped(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformEscapedUtf8, testing::ValuesIn(escapedCases),
                         fixture::caseName());

// Only U+DC80..U+DCFF stand for bytes; other lone surrogates cannot come
// from a name and are written as U+FFFD, as toUtf8 writes them.
TEST(PlatformEscapedUtf8Other, LoneSurrogatesThatAreNoBytes) {
    EXPECT_EQ(platform::toUtf8Escaped(std::u16string{u'a', 0xD800, u'b', 0xDC7F, 0xDD00}),
              "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct upperCaseCase {
    const char* name;
    char16_t unit, upper;
};

// The simple mapping, one unit for one unit, where it leads back as Windows
// has it: letters whose upper case is longer (sharp s, ligatures) stay, and
// so do those whose upper case has another lower case (final sigma).
const upperCaseCase upperCaseCases[] = {
    {"AsciiLetter", u'a', u'A'},
    {"AsciiUpperStays", u'Q', u'Q'},
    {"Digit", u'7', u'7'},
    {"Umlaut", u'\u00F6', u'\u00D6'},
    {"YWithDiaeresis", u'\u00FF', u'\u0178'},
    {"MicroSignStays", u'\u00B5', u'\u00B5'},
    {"LatinExtendedPair", u'\u0101', u'\u0100'},
    {"DotlessIStays", u'\u0131', u'\u0131'},
    {"SharpSStays", u'\u00DF', u'\u00DF'},
    {"TitleCaseDzStays", u'\u01C5', u'\u01C5'},
    {"LowerCaseDz", u'\u01C6', u'\u01C4'},
    {"GreekFinalSigmaStays", u'\u03C2', u'\u03C2'},
    {"GreekSigma", u'\u03C3', u'\u03A3'},
    {"GreekWithYpogegrammeni", u'\u1F80', u'\u1F88'},
    {"Cyrillic", u'\u0436', u'\u0416'},
    {"Armenian", u'\u0561', u'\u0531'},
    {"Georgian", u'\u10D0', u'\u1C90'},
    {"RomanNumeral", u'\u2170', u'\u2160'},
    {"CircledLetter", u'\u24D0', u'\u24B6'},
    {"FullWidth", u'\uFF41', u'\uFF21'},
    {"LigatureStays", u'\uFB00', u'\uFB00'},
    {"KanaStays", u'\u3042', u'\u3042'},
    {"SurrogateStays", char16_t{0xDC00}, char16_t{0xDC00}},
    {"LastUnit", u'\uFFFF', u'\uFFFF'},
};

class PlatformUpperCase : public testing::TestWithParam<upperCaseCase> {};

TEST_P(PlatformUpperCase, MapsOneUnit) {
    EXPECT_EQ(static_cast<int>(platform::upperCase(GetParam().unit)), static_cast<int>(GetParam().upper));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformUpperCase, testing::ValuesIn(upperCaseCases),
                         fixture::caseName());

// The lookup against the runs it is made from, for every unit of the BMP:
// ASCII, the pages of the table, and the units between the runs.
TEST(PlatformUpperCaseEveryUnit, AgreesWithTheRuns) {
    std::string differences;
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        std::uint32_t expected = unit;
        for (std::size_t i = 0; i < platform::upperCaseRunCount; ++i) {
            const platform::caseRun& run = platform::upperCaseRuns[i];
            if (unit >= run.first && unit <= run.last && (unit - run.first) % run.step == 0)
                expected = static_cast<std::uint32_t>(static_cast<std::int32_t>(unit) + run.delta);
        }
        const char16_t ours = platform::upperCase(static_cast<char16_t>(unit));
        if (ours != expected) differences += " " + std::to_string(unit) + "->" + std::to_string(ours);
    }
    EXPECT_EQ(differences, "");
}

struct blankCase {
    const char* name;
    char16_t unit;
    bool blank;
};

// What the Windows C library's iswspace says; the names are trimmed with it.
const blankCase blankCases[] = {
    {"Space", u' ', true},
    {"Tab", u'\t', true},
    {"LineFeed", u'\n', true},
    {"CarriageReturn", u'\r', true},
    {"NoBreakSpace", u'\u00A0', true},
    {"EmSpace", u'\u2003', true},
    {"LineSeparator", u'\u2028', true},
    {"IdeographicSpace", u'\u3000', true},
    {"Letter", u'a', false},
    {"Underscore", u'_', false},
    {"NextLine", u'\u0085', false},
    {"ZeroWidthSpace", u'\u200B', false},
    {"ByteOrderMark", u'\uFEFF', false},
    {"IdeographicFullStop", u'\u3002', false},
};

class PlatformIsBlank : public testing::TestWithParam<blankCase> {};

TEST_P(PlatformIsBlank, FollowsTheWideClassification) {
    EXPECT_EQ(platform::isBlank(GetParam().unit), GetParam().blank);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformIsBlank, testing::ValuesIn(blankCases),
                         fixture::caseName());

TEST(PlatformDecimal, WritesEveryDigitWithoutGrouping) {
    EXPECT_EQ(platform::decimal(0), u"0");
    EXPECT_EQ(platform::decimal(300), u"300");
    EXPECT_EQ(platform::decimal(4294967296u), u"4294967296");
    EXPECT_EQ(platform::decimal(18446744073709551615u), u"18446744073709551615");
}

}  // namespace
