/*
 * Checks how metadata becomes names on disk: file names, numbered file names, artist and album
 * folders, and the cleaning, replacing and trimming of text. Most checks are tables: a row carries
 * the input and the expected result, and a parameterised test copies it into a fieldsReader or
 * passes its text straight on, then compares what comes back. The folder tests also look at the
 * disk, inside a temporary folder. Limits count UTF-16 units, while many rows are written in UTF-8
 * and converted first.
 */
#include "engine/naming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "namedCase.h"
#include "engine/ferrixCommand.h"
#include "engineTesting.h"
#include "metadata/fieldsReader.h"

namespace {

using fixture::operator<<;  // table rows print as their names

using engineTesting::u16;
using engineTesting::u8;
namespace fs = std::filesystem;

// Title and expected name are UTF-8, the extension is UTF-16 already. It comes last and has a
// default, so a row names it only when it differs from ".m4a".
struct fileNameCase {
    const char* name;
    std::string title;
    int track, disc, discs;
    std::string expected;
    std::u16string extension = u".m4a";
};

// Four units over the 36 a file name may hold before its extension. It must stay above the table,
// as the rows copy from it and objects in one file are initialised in the order they are defined.
const std::string forty(40, 'x');
const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

// The 36 units cover prefix and title together, not the extension: "05 " takes 3, so 33 of the 40
// x remain. The disc is written only when the total is above 1, hence "1-07" for two discs but
// "07" for one. In CutExposesBlanks 30 a, 7 blanks and b make 38 units; the cut to 36 leaves 6
// blanks at the end, which must go too. After 35 a the emoji would need units 36 and 37, so it is
// dropped whole; after 34 a it just fits.
const fileNameCase fileNameCases[] = {
    {"DiscAndTrack", "Song", 7, 1, 2, "1-07 Song.m4a"},
    {"SingleDiscHidesDisc", "Song", 7, 1, 1, "07 Song.m4a"},
    {"NoTrack", "Song", 0, 1, 1, "Song.m4a"},
    {"DiscWithoutTrack", "Song", 0, 2, 2, "2-Song.m4a"},
    {"DiscZeroStillWritten", "Song", 1, 0, 2, "0-01 Song.m4a"},
    {"EmptyTitle", "", 12, 0, 0, "12 Unknown.m4a"},
    {"UnsafeCharacters", "AC/DC: Live?", 3, 0, 0, "03 AC_DC_ Live_.m4a"},
    {"EveryReplacedCharacter", "a\\:/*?<>|\"\xC2\xB4\xE2\x80\x99;b", 0, 0, 0, "a____________b.m4a"},
    {"LookAlikesPassThrough", "It's \xEF\xBC\x9A\xEF\xBC\x8F", 0, 0, 0, "It's \xEF\xBC\x9A\xEF\xBC\x8F.m4a"},
    {"TrackOfThreeDigits", "Song", 100, 0, 0, "100 Song.m4a"},
    {"NumbersAbove255", "Long Box Set Track", 300, 12, 15, "12-300 Long Box Set Track.m4a"},
    {"LargestSixteenBitNumbers", "Song", 65535, 65535, 65535, "65535-65535 Song.m4a"},
    {"LimitCoversPrefix", forty, 5, 0, 0, "05 " + forty.substr(0, 33) + ".m4a"},
    {"TitleKeepsFinalDot", "Song.", 0, 0, 0, "Song..m4a"},
    {"OuterBlanksTrimmed", " \t Song \xE3\x80\x80", 0, 0, 0, "Song.m4a"},
    {"InnerBlanksKept", "Two  Words", 0, 0, 0, "Two  Words.m4a"},
    {"BlankTitleAloneIsUnknown", " \xE3\x80\x80 ", 0, 0, 0, "Unknown.m4a"},
    // Blank is missing: the title part is the default, after any prefix.
    {"BlankTitleAfterTrack", "   ", 3, 0, 0, "03 Unknown.m4a"},
    {"BlankTitleAfterDiscAndTrack", " \xE3\x80\x80", 3, 1, 2, "1-03 Unknown.m4a"},
    // Never the album folder itself or its parent.
    {"TwoDotsWithoutExtension", "..", 0, 0, 0, "._", u""},
    {"DotWithoutExtension", ".", 0, 0, 0, "_", u""},
    {"DotsBeforeAnExtensionStay", "..", 0, 0, 0, "...m4a"},
    // The extension is the iPod's name from its first dot: cleaned like the rest.
    {"EscapeSequenceInExtension", "Song", 0, 0, 0, "Song._[2J.m4a", u".\x1b[2J.m4a"},
    {"UnsafeCharactersInExtension", "Song", 0, 0, 0, "Song.a__b_.m4a", u".a:*b?.m4a"},
    {"DeleteAndC1InExtension", "Song", 0, 0, 0, "Song._31m_", u".\x9b" u"31m\x7f"},
    {"ControlCharactersInTitle", "a\x1b[2Jb\x7f\xC2\x85\tc", 0, 0, 0, "a_[2Jb___c.m4a"},
    // Cut first, then add: the "_" after a device name stays within 36.
    {"DeviceNameAtTheLimit", "CON." + std::string(36, 'x'), 0, 0, 0, "CON_." + std::string(31, 'x') + ".m4a"},
    {"CutExposesBlanks", std::string(30, 'a') + "       b", 0, 0, 0, std::string(30, 'a') + ".m4a"},
    {"CutNeverSplitsSurrogatePair", std::string(35, 'a') + emoji, 0, 0, 0, std::string(35, 'a') + ".m4a"},
    {"PairBeforeTheCutKept", std::string(34, 'a') + emoji + "z", 0, 0, 0, std::string(34, 'a') + emoji + ".m4a"},
    {"DeviceName", "CON", 0, 0, 0, "CON_.m4a"},
    {"DeviceNameAnyCase", "nul", 0, 0, 0, "nul_.m4a"},
    {"DeviceNameBeforeDot", "aux.live", 0, 0, 0, "aux_.live.m4a"},
    {"DeviceNameBlanksBeforeDot", "Prn .x", 0, 0, 0, "Prn_ .x.m4a"},
    {"NumberedDevice", "com1", 0, 0, 0, "com1_.m4a"},
    {"SuperscriptDevice", "LPT\xC2\xB9", 0, 0, 0, "LPT\xC2\xB9_.m4a"},
    {"NotADeviceLonger", "CONSOLE", 0, 0, 0, "CONSOLE.m4a"},
    {"NotADeviceTwoDigits", "COM10", 0, 0, 0, "COM10.m4a"},
    {"NotADeviceAfterPrefix", "CON", 4, 0, 0, "04 CON.m4a"},
    {"VideoExtension", "Clip", 0, 0, 0, "Clip.m4v", u".m4v"},
};

// Empty, yet needed: gtest ties the test body and its rows together by this class, and its base
// supplies GetParam.
class EngineFileName : public testing::TestWithParam<fileNameCase> {};

TEST_P(EngineFileName, IsBuiltFromTheMetadata) {
    const fileNameCase& c = GetParam();
    fieldsReader reader;
    reader.fields.title = u16(c.title);
    reader.fields.trackNumber = c.track;
    reader.fields.discNumber = c.disc;
    reader.fields.discTotal = c.discs;
    reader.fields.extension = c.extension;
    // Compared as UTF-8, so that a failure shows readable text.
    EXPECT_EQ(u8(buildFileName(reader)), c.expected);
}

// gtest wants test names that are unique within the suite and hold only letters, digits and
// underscores, so the row names keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, EngineFileName, testing::ValuesIn(fileNameCases),
                         fixture::caseName());

// The text is UTF-16 from the start, because a lone surrogate has no valid UTF-8 form to convert
// from.
struct surrogateCase {
    const char* name;
    std::u16string text, expected;
};

// A lone surrogate becomes "_" like any character a name cannot hold, so
// that two names that differ only there are one name to the same-name
// guard too, as they are to the disk.
const surrogateCase surrogateCases[] = {
    {"LoneHigh", u"Song \xD83D", u"Song _"},
    {"LoneHighBeforeAPair", u"\xD83E\xD83D\xDE00", u"_\xD83D\xDE00"},
    {"LoneLow", u"\xDE00 Song", u"_ Song"},
    {"EscapedBytes", u"Caf\xDCC3\xDCA9", u"Caf__"},
    {"PairTheWrongWayRound", u"\xDE00\xD83D", u"__"},
    {"PairKept", u"\xD83D\xDE00", u"\xD83D\xDE00"},
};

class EngineLoneSurrogate : public testing::TestWithParam<surrogateCase> {};

// The rows are far shorter than the limit of 36 and none is blank, so neither the cut nor the
// default "Unknown" comes into play and one expected text serves both functions. A high unit
// followed by a low one is a pair and stays; in the reversed order both are alone and give "__".
// The UTF-16 is compared directly, so no conversion can hide a difference.
TEST_P(EngineLoneSurrogate, BecomesALowLine) {
    EXPECT_EQ(cleanName(GetParam().text, 36), GetParam().expected);
    EXPECT_EQ(cleanFolderName(GetParam().text, u"Unknown"), GetParam().expected) << "folder and playlist names";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineLoneSurrogate, testing::ValuesIn(surrogateCases), fixture::caseName());

// The suffix counts towards the limit: " (2)" takes 4 units, so 32 of 40 x remain, and after
// "CON_." only 27. In CutExposesABlank the cut to 32 leaves 31 a and a blank, which is trimmed so
// that the name does not get two blanks before "(3)".
struct numberedCase {
    const char* name;
    std::string title;
    int track;
    unsigned number;
    std::string expected;
};

// " (n)" goes before the extension, and the name is cut first so that it
// stays within its 36 units.
const numberedCase numberedCases[] = {
    {"Short", "One", 1, 2, "01 One (2).m4a"},
    {"TwoDigits", "One", 1, 10, "01 One (10).m4a"},
    {"AtTheLimit", std::string(40, 'x'), 0, 2, std::string(32, 'x') + " (2).m4a"},
    {"CutExposesABlank", std::string(31, 'a') + " b", 0, 3, std::string(31, 'a') + " (3).m4a"},
    {"DeviceNameAtTheLimit", "CON." + std::string(36, 'x'), 0, 2, "CON_." + std::string(27, 'x') + " (2).m4a"},
    {"BlankTitle", " ", 4, 2, "04 Unknown (2).m4a"},
};

class EngineNumberedFileName : public testing::TestWithParam<numberedCase> {};

// No disc total is set here, and no row expects a disc in its prefix.
TEST_P(EngineNumberedFileName, KeepsWithinTheLimit) {
    const numberedCase& c = GetParam();
    fieldsReader reader;
    reader.fields.title = u16(c.title);
    reader.fields.trackNumber = c.track;
    reader.fields.extension = u".m4a";
    EXPECT_EQ(u8(numberedFileName(reader, c.number)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineNumberedFileName, testing::ValuesIn(numberedCases),
                         fixture::caseName());

// The last two texts are the expected folder names, artist above album; a compilation has
// "Compilations" in place of the artist.
struct folderCase {
    const char* name;
    bool compilation;
    std::string albumArtist, artist, album;
    std::string artistFolder, albumFolder;
};

// Folder names may hold 40 units. "CON." and 36 x are exactly 40; the "_" after the device name
// would make 41, so one x goes and 5 + 35 remain. In the row with a final dot the same push drops
// the dot itself, so no second "_" appears. Windows drops a dot at the end of a name, which is why
// only the last one is replaced: "Wait..." becomes "Wait.._". For "nul." a single "_" settles both
// the dot and the device name.
const folderCase folderCases[] = {
    {"CompilationWinsOverArtists", true, "Various", "Singer", "Hits", "Compilations", "Hits"},
    {"AlbumArtistFirst", false, "Band", "Singer", "Hits", "Band", "Hits"},
    {"ArtistWhenNoAlbumArtist", false, "", "Singer", "Hits", "Singer", "Hits"},
    {"DefaultsWhenEmpty", false, "", "", "", "Unknown Artist", "Unknown Album"},
    {"BlankArtistTakesDefault", false, " \xE3\x80\x80 ", "", "\t", "Unknown Artist", "Unknown Album"},
    {"CleanedAndTrimmed", false, "", " AC/DC ", "Who*Made<Who>|\"1\"", "AC_DC", "Who_Made_Who___1_"},
    {"CutToFortyThenTrimmed", false, "", std::string(38, 'a') + "  b", std::string(45, 'c'), std::string(38, 'a'),
     std::string(40, 'c')},
    {"OnlyLastDotReplaced", false, "", "Mr.", "Wait...", "Mr_", "Wait.._"},
    {"LoneDot", false, "", "Singer", ".", "Singer", "_"},
    {"DeviceNames", false, "", "prn.band", "CON", "prn_.band", "CON_"},
    {"DeviceNameFromFinalDot", false, "", "Singer", "nul.", "Singer", "nul_"},
    {"CutNeverSplitsSurrogatePair", false, "", std::string(39, 'a') + emoji, "Hits", std::string(39, 'a'), "Hits"},
    // Blank is missing: the album artist falls through to the artist.
    {"BlankAlbumArtistGivesTheArtist", false, " ", "Singer", "Hits", "Singer", "Hits"},
    {"IdeographicSpaceAlbumArtistGivesTheArtist", false, "\xE3\x80\x80", "Singer", "Hits", "Singer", "Hits"},
    {"TwoDots", false, "", "Singer", "..", "Singer", "._"},
    // Cut first, then add: the "_" after a device name stays within 40.
    {"DeviceNameAtTheLimit", false, "", "CON." + std::string(36, 'x'), "Hits", "CON_." + std::string(35, 'x'), "Hits"},
    {"DeviceNameAndFinalDotAtTheLimit", false, "", "Singer", "aux." + std::string(35, 'x') + ".",
     "Singer", "aux_." + std::string(35, 'x')},
};

class EngineDestinationFolder : public testing::TestWithParam<folderCase> {};

TEST_P(EngineDestinationFolder, IsMadeFromTheMetadataAndCreated) {
    const folderCase& c = GetParam();
    fixture::tempFolder output;
    const std::u16string destination = engineTesting::enginePath(output.path());
    // The command is given a pointer into destination, which is a named string so that the pointer
    // stays valid for the whole test.
    ferrixCommand command(u"", destination.c_str());
    fieldsReader reader;
    reader.fields.compilation = c.compilation;
    reader.fields.albumArtist = u16(c.albumArtist);
    reader.fields.artist = u16(c.artist);
    reader.fields.album = u16(c.album);

    const std::string sep = engineTesting::separator();
    EXPECT_EQ(u8(buildDestinationFolder(reader, command)),
              u8(destination) + sep + "Music" + sep + c.artistFolder + sep + c.albumFolder);
    // Nothing in the test makes this folder, so it exists only if buildDestinationFolder created
    // it along with its parents.
    EXPECT_TRUE(fs::is_directory(output.path() / "Music" / fs::u8path(c.artistFolder) / fs::u8path(c.albumFolder)));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineDestinationFolder, testing::ValuesIn(folderCases),
                         fixture::caseName());

// An output folder typed with a final separator, or a drive root, must not
// put an empty component into the path.
TEST(EngineDestinationFolderJoin, TrailingSeparatorsGiveOneSeparator) {
    // 0 is the plain case; 1 and 2 append that many separators to the same kind of path.
    for (const std::size_t trailing : {0, 1, 2}) {
        // A new folder for each round, or the directory check below could be met by what an
        // earlier round created.
        fixture::tempFolder output;
        const std::u16string base = engineTesting::enginePath(output.path());
        const std::u16string typed = base + std::u16string(trailing, platform::pathSeparator);
        ferrixCommand command(u"", typed.c_str());
        fieldsReader reader;
        reader.fields.artist = u"A";
        reader.fields.album = u"B";
        const std::string sep = engineTesting::separator();
        // Expects the path built on base, not on typed: the extra separators must be gone from the
        // result, not merely tolerated by the file system.
        EXPECT_EQ(u8(buildDestinationFolder(reader, command)), u8(base) + sep + "Music" + sep + "A" + sep + "B")
            << trailing << " trailing separators";
        EXPECT_TRUE(fs::is_directory(output.path() / "Music" / "A" / "B"));
    }
}

// Serves replaceAll alone; the texts are UTF-16 and are converted only for the comparison.
struct textCase {
    const char* name;
    std::u16string text, pattern, replacement, expected;
};

// Turning "a" into "aa" ends only if the search resumes behind the inserted text: each of the two
// letters is replaced once, giving four. An empty pattern would match at every position, so it has
// to leave the text alone.
const textCase replaceCases[] = {
    {"EveryOccurrence", u"a/b/c", u"/", u"_", u"a_b_c"},
    {"GoesOnAfterInsertedText", u"aa", u"a", u"aa", u"aaaa"},
    {"LongerPattern", u"x--y--", u"--", u"+", u"x+y+"},
    {"NoOccurrence", u"abc", u"/", u"_", u"abc"},
    {"EmptyPatternChangesNothing", u"abc", u"", u"_", u"abc"},
};

class EngineReplaceAll : public testing::TestWithParam<textCase> {};

TEST_P(EngineReplaceAll, ReplacesFromStartToEnd) {
    const textCase& c = GetParam();
    EXPECT_EQ(u8(replaceAll(c.text, c.pattern, c.replacement)), u8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineReplaceAll, testing::ValuesIn(replaceCases),
                         fixture::caseName());

// The text goes to trimBlanks without any metadata, so these rows test the trimming apart from
// cutting and cleaning.
struct trimCase {
    const char* name;
    std::u16string text, expected;
};

// Blank means Unicode white space, not just ASCII: the em space, the ideographic space, the
// no-break space and the line separator go. The zero width space U+200B and U+FEFF are invisible
// too but are not white space, so they stay. The blank inside "a b" is kept, and a text of blanks
// alone becomes empty.
const trimCase trimCases[] = {
    {"Empty", u"", u""},
    {"OnlyBlanks", u" \t\r\n\u3000\u00A0", u""},
    {"BothEnds", u"\u2003 a b \u2028", u"a b"},
    {"NotBlanksStay", u"\u200Ba\uFEFF", u"\u200Ba\uFEFF"},
};

class EngineTrimBlanks : public testing::TestWithParam<trimCase> {};

TEST_P(EngineTrimBlanks, RemovesOuterWhiteSpaceOnly) {
    EXPECT_EQ(u8(trimBlanks(GetParam().text)), u8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineTrimBlanks, testing::ValuesIn(trimCases),
                         fixture::caseName());

}  // namespace
