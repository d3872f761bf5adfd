// The command's lines of a run's reports: the outcome in the user's
// language with the name right after it, the paths and the reason after
// tabs; the Windows program's lines exactly with --m4a-only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/transferLines.h"
#include "namedCase.h"
#include "platform/text.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// The plain report that the table rows start from. Rows that need more, such as a system error or
// lost bytes, change it through with().
fileReport report(fileResult result, fileCause cause = fileCause::none) {
    fileReport file;
    file.result = result;
    file.cause = cause;
    file.entryName = u"BQXZ.m4a";
    file.sourcePath = u"F00/BQXZ.m4a";
    file.bytes = 4000000;
    // A file that was not copied has no copy to name. Its line then shows entryName after the
    // outcome and leaves the third field empty, which is the double tab in the expected texts.
    if (result == FILE_COPIED || result == FILE_SKIPPED) {
        file.copyName = u"1-07 Morning Walk.m4a";
        file.copyPath = u"Music/The Testers/Field Recordings/1-07 Morning Walk.m4a";
    }
    return file;
}

// Takes the report by value, changes that copy and returns it, so a row of the table can be
// written as one expression.
template <class change>
fileReport with(fileReport file, change apply) {
    apply(file);
    return file;
}

// A system whose messages are known: Japanese only for EIO's number here.
constexpr int IO_ERROR = 5, DISK_FULL = 28;
// Handed to lineOf in place of the real system's messages, so the expected texts don't depend on
// the machine or its locale. An empty result means there is no message in that language, and the
// line then gives the program's own reason alone.
std::u16string fakeSystemMessage(int error, uiLanguage language) {
    if (error == DISK_FULL) return language == uiLanguage::english ? u"No space left on device" : u"";
    if (error == IO_ERROR) return language == uiLanguage::english ? u"Input/output error" : u"入力/出力エラーです";
    return {};
}

// One item of a run with the wording asked for, and the line, stream and count that should come of
// it.
struct lineCase {
    std::string name;
    // Holds any of the things a run tells of: a file's report, a folder that was not read, a
    // missing track or an event of the run.
    transferItem item;
    uiLanguage language;
    bool m4aOnly;
    std::string text;
    // True for lines that tell of something going wrong, a damaged copy included, though that one
    // was made.
    bool isError;
    // The figure of the closing summary this line adds to. An event such as a lost device adds to
    // none.
    lineCount counts;
};

// The same path as in report(), here as UTF-8 for the expected texts.
const std::string copyPath = "Music/The Testers/Field Recordings/1-07 Morning Walk.m4a";
constexpr uiLanguage ja = uiLanguage::japanese, en = uiLanguage::english;

// A full line has the outcome with the name, the source path, the copy's path and, where there is
// one, a reason, with tabs between them. With m4aOnly the line stops after the name and stays
// Japanese even when English is asked for. Numbers are grouped by commas: 1536000 lost bytes read
// as 1,536,000.
const std::vector<lineCase> lineCases = {
    {"CopiedInJapaneseIsTheWindowsLineWithDetails", report(FILE_COPIED), ja, false,
     "正常終了:1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath, false, lineCount::copied},
    {"CopiedInEnglish", report(FILE_COPIED), en, false, "Copied: 1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath,
     false, lineCount::copied},
    {"SkippedAfterTheQuestion", report(FILE_SKIPPED), ja, false,
     "スキップ:1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath, false, lineCount::skipped},
    {"AlreadyCopiedSaysSo", report(FILE_SKIPPED, fileCause::alreadyCopied), en, false,
     "Skipped: 1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath + "\talready copied (same size and time)", false,
     lineCount::skipped},
    {"DamagedCopySaysHowMuchWasLost", with(report(FILE_COPIED), [](fileReport& f) { f.unreadableBytes = 1536000; }),
     ja, false,
     "一部読めずにコピーしました。:1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath +
         "\t読めなかった 1,536,000 バイトは 0 で埋めました",
     true, lineCount::damaged},
    {"DamagedInEnglish", with(report(FILE_COPIED), [](fileReport& f) { f.unreadableBytes = 512; }), en, false,
     "Damaged copy: 1-07 Morning Walk.m4a\tF00/BQXZ.m4a\t" + copyPath + "\t512 bytes could not be read and are zeros in the copy",
     true, lineCount::damaged},
    {"AFullDiskSaysSo",
     with(report(FILE_COPY_FAILED, fileCause::writeFailed), [](fileReport& f) { f.systemError = DISK_FULL; }), en,
     false, "Copy failed: BQXZ.m4a\tF00/BQXZ.m4a\t\tthe copy could not be written: No space left on device", true,
     lineCount::failed},
    {"AReadErrorInTheSystemsJapanese",
     with(report(FILE_COPY_FAILED, fileCause::readFailed), [](fileReport& f) { f.systemError = IO_ERROR; }), ja,
     false, "ファイルのコピーに失敗しました。:BQXZ.m4a\tF00/BQXZ.m4a\t\tiPod から読めませんでした（入力/出力エラーです）", true,
     lineCount::failed},
    {"NoSystemMessageInTheLanguageGivesTheProgramsOwn",
     with(report(FILE_COPY_FAILED, fileCause::writeFailed), [](fileReport& f) { f.systemError = DISK_FULL; }), ja,
     false, "ファイルのコピーに失敗しました。:BQXZ.m4a\tF00/BQXZ.m4a\t\tコピーを書き込めませんでした", true, lineCount::failed},
    {"OpenFailedWithoutAnErrorNumber", report(FILE_COPY_FAILED, fileCause::openFailed), en, false,
     "Copy failed: BQXZ.m4a\tF00/BQXZ.m4a\t\tcould not be opened", true, lineCount::failed},
    {"AFailedReplacementNamesTheCopyLeftInPlace",
     with(report(FILE_COPY_FAILED, fileCause::writeFailed),
          [](fileReport& f) { f.copyPath = u"Music/A/B/01 Song.m4a"; }),
     en, false, "Copy failed: BQXZ.m4a\tF00/BQXZ.m4a\tMusic/A/B/01 Song.m4a\tthe copy could not be written", true,
     lineCount::failed},
    {"NotATrack", with(report(FILE_UNSUPPORTED, fileCause::notMedia), [](fileReport& f) {
         f.entryName = u"NOTE.txt";
         f.sourcePath = u"F01/NOTE.txt";
     }),
     ja, false, "対応していないファイル種別です。:NOTE.txt\tF01/NOTE.txt\t\t中身が曲ではありません", true, lineCount::failed},
    {"ALinkIsNeverFollowed", report(FILE_UNSUPPORTED, fileCause::link), en, false,
     "Not a track: BQXZ.m4a\tF00/BQXZ.m4a\t\ta symbolic link (never followed)", true, lineCount::failed},
    {"ASpecialFile", report(FILE_UNSUPPORTED, fileCause::specialFile), en, false,
     "Not a track: BQXZ.m4a\tF00/BQXZ.m4a\t\tnot a regular file", true, lineCount::failed},
    {"BrokenMp4Structure", report(FILE_READ_FAILED, fileCause::tagsUnreadable), en, false,
     "Failed: BQXZ.m4a\tF00/BQXZ.m4a\t\tits MP4 structure is broken", true, lineCount::failed},
    // Names come from the iPod: a tab in one would split the line wrongly.
    {"NoTabOrControlInsideAField", with(report(FILE_COPIED), [](fileReport& f) {
         // A tab, an escape byte and a carriage return each become one question mark, so
         // "a\tb\x1b[2J.m4a" shows as "a?b?[2J.m4a" and the tabs left in the line are the ones
         // between fields.
         f.copyName = u"a\tb\x1b[2J.m4a";
         f.sourcePath = u"F00/\tX\r.m4a";
         f.copyPath = u"Music/a\tb\x1b[2J.m4a";
     }),
     en, false, "Copied: a?b?[2J.m4a\tF00/?X?.m4a\tMusic/a?b?[2J.m4a", false, lineCount::copied},
    {"FolderNotRead", folderReport{u"F01", u"F01"}, en, false, "Folder not read: F01\tF01", true, lineCount::failed},
    {"TheMusicFolderNotRead", runEvent::noMusicFolder, ja, false,
     "フォルダを読み込めませんでした。:/media/IPOD/iPod_Control/Music", true, lineCount::failed},
    {"MissingTrackGivesItsPlaceOnTheIpod", missingTrack{u"GONE.mp3", u":iPod_Control:Music:F03:GONE.mp3"}, en, false,
     "File not found: GONE.mp3\tF03/GONE.mp3", true, lineCount::failed},
    {"MissingTrackOfAnotherCase", missingTrack{u"GONE.mp3", u":IPOD_CONTROL:MUSIC:F03:GONE.mp3"}, ja, false,
     "ファイルが見つかりません。:GONE.mp3\tF03/GONE.mp3", true, lineCount::failed},
    {"TheIpodGoneCountsWhatIsLeft", runEvent::deviceLost, en, false,
     "The iPod was disconnected. Files not yet copied: 1,234", true, lineCount::none},
    {"TheIpodGoneInJapanese", runEvent::deviceLost, ja, false, "iPod との接続が切れました。まだコピーしていないファイル: 1,234 件",
     true, lineCount::none},
    {"TooManyFilesInEnglish", runEvent::tooManyFiles, en, false, " More files than can be handled.", true,
     lineCount::none},
    // --m4a-only: the Windows program's lines, in every language.
    {"M4aOnlyCopied", report(FILE_COPIED), en, true, "正常終了:1-07 Morning Walk.m4a", false, lineCount::copied},
    {"M4aOnlyFailed",
     with(report(FILE_COPY_FAILED, fileCause::readFailed), [](fileReport& f) { f.systemError = IO_ERROR; }), en, true,
     "ファイルのコピーに失敗しました。:BQXZ.m4a", true, lineCount::failed},
    {"M4aOnlyBrokenMp4", report(FILE_READ_FAILED, fileCause::tagsUnreadable), en, true, "処理が失敗しました。:BQXZ.m4a",
     true, lineCount::failed},
    {"M4aOnlyFolder", folderReport{u"F01", u"F01"}, en, true, "フォルダを読み込めませんでした。:F01", true,
     lineCount::failed},
    {"M4aOnlyMissingTrack", missingTrack{u"GONE.mp3", u":iPod_Control:Music:F03:GONE.mp3"}, en, true,
     "ファイルが見つかりません。:GONE.mp3", true, lineCount::failed},
    {"M4aOnlyIpodGone", runEvent::deviceLost, en, true, "iPodとの接続が切れました。", true, lineCount::none},
    {"M4aOnlyTooLarge", runEvent::tooLarge, en, true, " 総ファイルサイズが処理可能なファイルサイズを超えています。", true,
     lineCount::none},
};

class lineTest : public testing::TestWithParam<lineCase> {};

TEST_P(lineTest, says) {
    const lineCase& c = GetParam();
    // Printed in the line about a music folder that could not be read. The 1234 passed with it
    // below is the number of files left, shown as "1,234" when the device is lost.
    const std::u16string musicFolder = u"/media/IPOD/iPod_Control/Music";
    // The false says that this is no dry run, so the answer after it has no bearing on these
    // lines.
    const lineWording wording{c.m4aOnly, c.language, fakeSystemMessage, false, overwriteAnswer::no};
    const transferLine line = lineOf(c.item, {musicFolder, 1234}, wording);
    EXPECT_EQ(platform::toUtf8(line.text), c.text);
    EXPECT_EQ(line.isError, c.isError);
    // Compared as numbers so that a mismatch prints readable values.
    EXPECT_EQ(static_cast<int>(line.counts), static_cast<int>(c.counts));
}

INSTANTIATE_TEST_SUITE_P(cli, lineTest, testing::ValuesIn(lineCases), fixture::caseName());

// The start, end and cancel lines follow the time stamp, as the Windows
// program's do.
TEST(lineTest, milestonesFollowTheTimeStamp) {
    const std::u16string musicFolder;
    for (const auto& [event, english] : {std::pair<runEvent, std::string>{runEvent::started, " Transfer started."},
                                         {runEvent::ended, " Transfer ended."},
                                         {runEvent::cancelled, " Transfer cancelled."}}) {
        const std::string text = platform::toUtf8(lineOf(event, {musicFolder}, {false, en, {}, false, {}}).text);
        // The stamp takes 19 characters, as in 2001/02/03 04:05:06, with the first slash at index
        // 4. The ASSERT keeps the substr calls below within the text.
        ASSERT_EQ(text.size(), 19 + english.size()) << text;
        EXPECT_EQ(text.substr(19), english);
        EXPECT_EQ(text[4], '/');
        // With m4aOnly, English must give the same words as Japanese does without it. The stamps
        // are cut off because the clock may move on between the two calls.
        EXPECT_EQ(platform::toUtf8(lineOf(event, {musicFolder}, {true, en, {}, false, {}}).text).substr(19),
                  platform::toUtf8(lineOf(event, {musicFolder}, {false, ja, {}, false, {}}).text).substr(19))
            << "in Japanese the Windows program's";
    }
}

// A dry run says what the run would do with each copy: the question it
// would ask, or the answer given in advance.
struct dryRunCase {
    std::string name;
    // Whether something already lay at the copy's path. If not, there is nothing to ask about and
    // the answer doesn't matter.
    bool destinationExisted;
    fileCause cause;
    overwriteAnswer answer;
    std::string outcome;
    lineCount counts;
};

// For a copy already there, alreadyCopied comes first and means a skip. Otherwise the answer
// decides: yes replaces, no skips, and ask is announced as a question.
const std::vector<dryRunCase> dryRunCases = {
    {"NewCopy", false, fileCause::none, overwriteAnswer::ask, "Would copy: ", lineCount::toCopy},
    {"CopyThereAsked", true, fileCause::none, overwriteAnswer::ask, "Would ask: ", lineCount::toAsk},
    {"CopyThereWithYes", true, fileCause::none, overwriteAnswer::yes, "Would replace: ", lineCount::toCopy},
    {"CopyThereWithNo", true, fileCause::none, overwriteAnswer::no, "Would skip: ", lineCount::toSkip},
    {"AlreadyCopiedIsNeverAsked", true, fileCause::alreadyCopied, overwriteAnswer::ask, "Would skip: ",
     lineCount::toSkip},
};

class dryRunLineTest : public testing::TestWithParam<dryRunCase> {};

TEST_P(dryRunLineTest, says) {
    const dryRunCase& c = GetParam();
    // Both results must give the same line, so the outcome has to come from the fields set below
    // and the answer, not from the result.
    for (const fileResult result : {FILE_COPIED, FILE_SKIPPED}) {
        fileReport file = report(result, c.cause);
        file.destinationExisted = c.destinationExisted;
        const std::u16string musicFolder;
        // With --m4a-only too: no line may claim a copy that was not made.
        for (const bool m4aOnly : {false, true}) {
            // The true marks a dry run. The empty braces before it leave out the system's
            // messages, as these reports carry no system error.
            const transferLine line = lineOf(file, {musicFolder}, {m4aOnly, en, {}, true, c.answer});
            const std::string text = platform::toUtf8(line.text);
            EXPECT_EQ(text.substr(0, text.find('\t')), c.outcome + "1-07 Morning Walk.m4a") << result;
            // Both searches must end at the same place, which means that the source and copy paths
            // follow the first tab directly. A reason may still come after them, as with
            // alreadyCopied.
            EXPECT_EQ(text.find("\tF00/BQXZ.m4a\t" + copyPath), text.find('\t')) << text;
            EXPECT_EQ(static_cast<int>(line.counts), static_cast<int>(c.counts));
            EXPECT_FALSE(line.isError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(cli, dryRunLineTest, testing::ValuesIn(dryRunCases), fixture::caseName());

}  // namespace
