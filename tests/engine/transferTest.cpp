// One file's way through the copying walk: its line, its copy, and the
// overwrite policy over a whole transfer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "namedCase.h"
#include "tagBuilder.h"
#include "transferRig.h"

#ifndef _WIN32
#include "waitingFifo.h"
#endif

namespace {

using fixture::operator<<;  // table rows print as their names

using namespace engineTesting;
namespace fs = std::filesystem;

fixture::bytes brokenTrack() {
    // Brand and moov header whole, the file ends inside the metadata list.
    const fixture::bytes whole = trackBytes(song);
    return whole.substr(0, whole.size() - 72 - 12);
}

void makeFolder(const fs::path& path) { fs::create_directories(path); }

fs::path onlyFile(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) return entry.path();
    return {};
}

struct fileResultCase {
    const char* name;
    std::function<void(transferRig&)> prepare;
    std::vector<std::string> fileLines, errorLines;
    std::string copiedTo;  // where the copy lands, relative to the output folder
    bool outputUntouched = false;  // not even a folder is made for the file
};

const fileResultCase fileResultCases[] = {
    {"Copied", [](transferRig& r) { r.library.add("F00/ABCD.m4a", trackBytes(song)); },
     {"正常終了:07 Song.m4a"}, {}, "Music/A/B/07 Song.m4a"},
    // The extension runs from the name's first dot.
    {"DotNameIsAFileLikeAnyOther", [](transferRig& r) { r.library.add("F00/.ABCD.m4a", trackBytes(song)); },
     {"正常終了:07 Song.ABCD.m4a"}, {}, "Music/A/B/07 Song.ABCD.m4a"},
    {"VideoBrand",
     [](transferRig& r) {
         r.library.add("F00/ABCD.m4v", fixture::trackFile(fixture::textItem(itunesName("nam"), "Clip"), "M4V "));
     },
     {"正常終了:Clip.m4v"}, {}, "Music/Unknown Artist/Unknown Album/Clip.m4v"},
    {"NotMusic", [](transferRig& r) { r.library.add("F01/NOTE.txt", "not a track\n"); },
     {}, {"対応していないファイル種別です。:NOTE.txt"}, "", true},
    {"OtherBrand",
     [](transferRig& r) {
         r.library.add("F00/WXYZ.mp4", fixture::trackFile(fixture::textItem(itunesName("nam"), "X"), "mp42"));
     },
     {}, {"対応していないファイル種別です。:WXYZ.mp4"}, "", true},
    {"EmptyFile", [](transferRig& r) { r.library.add("F00/EMPT.m4a", ""); },
     {}, {"対応していないファイル種別です。:EMPT.m4a"}, "", true},
    {"BrokenStructure", [](transferRig& r) { r.library.add("F02/BRKN.m4a", brokenTrack()); },
     {}, {"処理が失敗しました。:BRKN.m4a"}, "", true},
    {"FolderInTheWay",
     [](transferRig& r) {
         r.library.add("F00/ABCD.m4a", trackBytes(song));
         makeFolder(r.outputFile("Music/A/B/07 Song.m4a"));
     },
     {}, {"ファイルのコピーに失敗しました。:ABCD.m4a"}, ""},
    {"FolderCannotBeCreated",
     [](transferRig& r) {
         r.library.add("F00/ABCD.m4a", trackBytes(song));
         fixture::writeFile(r.outputFile("Music").string(), "a file where the folder should be");
     },
     {}, {"ファイルのコピーに失敗しました。:ABCD.m4a"}, ""},
};

class EngineFileResult : public testing::TestWithParam<fileResultCase> {};

TEST_P(EngineFileResult, WritesItsLineAndCopy) {
    const fileResultCase& c = GetParam();
    transferRig rig;
    c.prepare(rig);
    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.fileLines(), c.fileLines);
    EXPECT_EQ(rig.errorLines(), c.errorLines);
    EXPECT_TRUE(rig.target.questions.empty());
    EXPECT_EQ(rig.command.processedCount, 1u);
    if (!c.copiedTo.empty()) {
        EXPECT_EQ(readAll(rig.outputFile(c.copiedTo)), readAll(onlyFile(rig.library.music())));
    }
    if (c.outputUntouched) {
        EXPECT_TRUE(fs::is_empty(rig.output.path()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFileResult, testing::ValuesIn(fileResultCases),
                         fixture::caseName());

#ifndef _WIN32
// A FIFO among the tracks: opening it to read would wait for a writer that
// never comes, and the first Ctrl-C could not end the run.
TEST(EngineSpecialEntry, FifoIsUnsupportedAndTheRunGoesOn) {
    transferRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    const fixture::waitingFifo fifo(rig.library.music() / "F00" / "PIPE.m4a");
    ASSERT_TRUE(fifo.isMade());
    int result = 0;
    EXPECT_TRUE(fifo.endsUnwoken([&] { result = rig.command.run(); })) << "the run waited on the FIFO";
    EXPECT_EQ(result, RUN_ENDED);
    EXPECT_EQ(rig.fileLines(), std::vector<std::string>{"正常終了:07 Song.m4a"});
    EXPECT_EQ(rig.errorLines(), std::vector<std::string>{"対応していないファイル種別です。:PIPE.m4a"});
}

struct posixNameCase {
    const char* name;
    std::string onIpod;  // bytes, below the music folder
    std::string content;
    std::vector<std::string> fileLines, errorLines;  // as UTF-8, a lone surrogate as U+FFFD
    std::string copiedTo;                            // bytes, below the output folder
};

const posixNameCase posixNameCases[] = {
    {"FileNotUtf8", "F00/\xE9t\xE9.m4a", trackBytes(song), {"正常終了:07 Song.m4a"}, {}, "Music/A/B/07 Song.m4a"},
    {"FolderNotUtf8", "F\xFF/ABCD.m4a", trackBytes(song), {"正常終了:07 Song.m4a"}, {}, "Music/A/B/07 Song.m4a"},
    {"ExtensionNotUtf8", "F00/ABCD.m4\xE9", trackBytes(song), {"正常終了:07 Song.m4\xEF\xBF\xBD"}, {},
     "Music/A/B/07 Song.m4\xE9"},
    {"EscapeSequenceInExtension", "F00/Y.\x1b]0;owned\x07.m4a", trackBytes(song), {"正常終了:07 Song._]0_owned_.m4a"},
     {}, "Music/A/B/07 Song._]0_owned_.m4a"},
    {"NotATrackNotUtf8", "F01/\xFFNOTE.txt", "text", {}, {"対応していないファイル種別です。:\xEF\xBF\xBDNOTE.txt"}, ""},
};

class EnginePosixName : public testing::TestWithParam<posixNameCase> {};

// Names are bytes on POSIX: every one is reached under its real name.
TEST_P(EnginePosixName, IsOpenedUnderItsRealName) {
    const posixNameCase& c = GetParam();
    transferRig rig;
    const fs::path source = rig.library.music() / fs::path(c.onIpod);
    fs::create_directories(source.parent_path());
    fixture::writeFile(source.string(), c.content);

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.fileLines(), c.fileLines);
    EXPECT_EQ(rig.errorLines(), c.errorLines);
    if (!c.copiedTo.empty()) {
        EXPECT_EQ(readAll(rig.output.path() / fs::path(c.copiedTo)), c.content);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePosixName, testing::ValuesIn(posixNameCases),
                         fixture::caseName());
#endif

struct overwriteCase {
    const char* name;
    std::vector<trackTags> tracks;
    std::vector<std::string> existing;  // copies left by an earlier transfer
    bool answer;
    std::size_t questions;
    std::vector<std::string> fileLines;
    std::vector<std::string> keptOld, replaced;
};

const trackTags one{"One", "A", "B", 1}, two{"Two", "A", "B", 2}, three{"Three", "A", "B", 3};
const trackTags oneAgain{"One", "A", "B", 1, "another track of the same name"};
const trackTags oneThird{"One", "A", "B", 1, "a third one"};

const overwriteCase overwriteCases[] = {
    {"NoConflictNoQuestion", {one, two}, {}, true, 0, {"正常終了:01 One.m4a", "正常終了:02 Two.m4a"}, {}, {}},
    {"FirstConflictYesReplacesEveryOne", {one, two, three}, {"Music/A/B/01 One.m4a", "Music/A/B/02 Two.m4a"}, true, 1,
     {"正常終了:01 One.m4a", "正常終了:02 Two.m4a", "正常終了:03 Three.m4a"}, {},
     {"Music/A/B/01 One.m4a", "Music/A/B/02 Two.m4a"}},
    {"FirstConflictNoKeepsEveryOne", {one, two, three}, {"Music/A/B/01 One.m4a", "Music/A/B/02 Two.m4a"}, false, 1,
     {"スキップ:01 One.m4a", "スキップ:02 Two.m4a", "正常終了:03 Three.m4a"},
     {"Music/A/B/01 One.m4a", "Music/A/B/02 Two.m4a"}, {}},
    // A copy this transfer made is never replaced or taken for the track
    // itself: the second track of one name gets a number, whatever the answer.
    {"TwoTracksOneNameYes", {one, oneAgain}, {}, true, 0, {"正常終了:01 One (2).m4a", "正常終了:01 One.m4a"}, {},
     {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}},
    {"TwoTracksOneNameNo", {one, oneAgain}, {}, false, 0, {"正常終了:01 One (2).m4a", "正常終了:01 One.m4a"}, {},
     {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}},
    {"ThreeTracksOneName", {one, oneAgain, oneThird}, {}, false, 0,
     {"正常終了:01 One (2).m4a", "正常終了:01 One (3).m4a", "正常終了:01 One.m4a"}, {},
     {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a", "Music/A/B/01 One (3).m4a"}},
    // Run again over the copies of an earlier transfer: each track finds
    // its own earlier copy, and the answer decides for all of them.
    {"OneNameOverEarlierCopiesYes", {one, oneAgain}, {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}, true, 1,
     {"正常終了:01 One (2).m4a", "正常終了:01 One.m4a"}, {}, {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}},
    {"OneNameOverEarlierCopiesNo", {one, oneAgain}, {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}, false, 1,
     {"スキップ:01 One (2).m4a", "スキップ:01 One.m4a"}, {"Music/A/B/01 One.m4a", "Music/A/B/01 One (2).m4a"}, {}},
};

class EngineOverwritePolicy : public testing::TestWithParam<overwriteCase> {};

TEST_P(EngineOverwritePolicy, AsksOnceAndKeepsTheAnswer) {
    const overwriteCase& c = GetParam();
    transferRig rig;
    std::vector<std::string> trackContents;
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        trackContents.push_back(trackBytes(c.tracks[i]));
        rig.library.add("F0" + std::to_string(i) + "/T00" + std::to_string(i) + ".m4a", trackContents.back());
    }
    for (const auto& path : c.existing) {
        makeFolder(rig.outputFile(path).parent_path());
        fixture::writeFile(rig.outputFile(path).string(), "old");
    }
    rig.target.answer = c.answer;

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.target.questions.size(), c.questions);
    EXPECT_EQ(rig.fileLines(), c.fileLines);
    EXPECT_TRUE(rig.errorLines().empty());
    for (const auto& path : c.keptOld) EXPECT_EQ(readAll(rig.outputFile(path)), "old") << path;
    std::vector<std::string> found;
    for (const auto& path : c.replaced) {
        found.push_back(readAll(rig.outputFile(path)));
        EXPECT_NE(std::find(trackContents.begin(), trackContents.end(), found.back()), trackContents.end()) << path;
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::unique(found.begin(), found.end()), found.end()) << "every copy holds a track of its own";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineOverwritePolicy, testing::ValuesIn(overwriteCases),
                         fixture::caseName());

struct caseFoldCase {
    const char* name;
    std::string first, second;
    bool oneName;
};

// FAT32, exFAT and NTFS take names that differ only in case for one name:
// the second track then gets a number of its own instead of landing on the
// first one's copy. Upper case as they map it, one unit for one unit.
const caseFoldCase caseFoldCases[] = {
    {"Ascii", "One", "ONE", true},
    {"Umlaut", "\xC3\x96lfass", "\xC3\xB6lfass", true},
    {"Greek", "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", true},
    {"Cyrillic", "\xD0\x96\xD1\x83\xD0\xBA", "\xD0\xB6\xD1\x83\xD0\xBA", true},
    {"FullWidth", "\xEF\xBC\xA1", "\xEF\xBD\x81", true},
    {"SharpSIsNoDoubleS", "Stra\xC3\x9F" "e", "STRASSE", false},
    {"AccentIsNoCase", "Cafe", "Caf\xC3\xA9", false},
};

class EngineSameNameGuard : public testing::TestWithParam<caseFoldCase> {};

TEST_P(EngineSameNameGuard, FoldsCaseAsTheTargetFileSystemsDo) {
    const caseFoldCase& c = GetParam();
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes({c.first, "A", "B", 1}));
    rig.library.add("F01/BBBB.m4a", trackBytes({c.second, "A", "B", 1}));
    rig.target.answer = true;

    rig.command.run();
    std::vector<std::string> numbered;
    for (const std::string& line : rig.fileLines()) {
        if (line.find(" (2).m4a") != std::string::npos) numbered.push_back(line);
    }
    EXPECT_EQ(numbered.size(), c.oneName ? 1u : 0u) << testing::PrintToString(rig.fileLines());
    EXPECT_EQ(rig.fileLines().size(), 2u);
    EXPECT_TRUE(rig.target.questions.empty());
    EXPECT_TRUE(rig.errorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSameNameGuard, testing::ValuesIn(caseFoldCases),
                         fixture::caseName());

fixture::bytes mp3Titled(const std::u16string& title, int frames) {
    const fixture::bytes tags = fixture::id3Frame(3, "TIT2", fixture::utf16(title, "le")) +
                                fixture::id3Frame(3, "TPE1", fixture::latin1("A")) +
                                fixture::id3Frame(3, "TALB", fixture::latin1("B"));
    return fixture::id3Tag(3, tags) + fixture::mpegFrames(frames);
}

// Four titles of one album that differ only where no file name can tell
// them apart (a lone surrogate each, or the escapes of two raw bytes beside
// the character they spell): four copies, none over another.
TEST(EngineNamesTheDiskCannotTellApart, EachTrackKeepsACopyOfItsOwn) {
    transferRig rig;
    rig.command.reading = libraryReading::wholeLibrary;
    const std::u16string titles[] = {u"Song \xD83D", u"Song \xD83E", u"Caf\xDCC3\xDCA9", u"Caf\u00E9"};
    for (int i = 0; i < 4; ++i) rig.library.add("F00/T00" + std::to_string(i) + ".mp3", mp3Titled(titles[i], 3 + i));

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    EXPECT_EQ(rig.fileLines(), (std::vector<std::string>{"正常終了:Caf__.mp3", "正常終了:Caf\xC3\xA9.mp3",
                                                         "正常終了:Song _ (2).mp3", "正常終了:Song _.mp3"}));
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(rig.outputFile("Music/A/B"))) contents.push_back(readAll(entry.path()));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_EQ(std::unique(contents.begin(), contents.end()), contents.end()) << "every copy holds a track of its own";
}

// A file the same-name guard could not know of (it came after the run made
// the folder) is never replaced: the copy takes the next free number.
TEST(EngineNamesTheDiskCannotTellApart, AFileTheGuardMissedIsNeverReplaced) {
    transferRig rig;
    rig.library.add("F00/AAAA.m4a", trackBytes(one));
    rig.library.add("F01/BBBB.m4a", trackBytes(two));
    rig.library.add("F02/CCCC.m4a", trackBytes(three));
    // After the first track, whichever the listing gives first, the next
    // one's name is taken.
    rig.target.onFileDone = [&] {
        if (rig.target.files.size() != 1) return;
        const std::string next = rig.target.files[0].copyName == u"02 Two.m4a" ? "03 Three" : "02 Two";
        fixture::writeFile(rig.outputFile("Music/A/B/" + next + ".m4a").string(), "someone else's");
    };

    EXPECT_EQ(rig.command.run(), RUN_ENDED);
    const bool twoFirst = rig.target.files[0].copyName == u"02 Two.m4a";
    const std::string taken = twoFirst ? "03 Three" : "02 Two";
    EXPECT_EQ(readAll(rig.outputFile("Music/A/B/" + taken + ".m4a")), "someone else's");
    EXPECT_EQ(readAll(rig.outputFile("Music/A/B/" + taken + " (2).m4a")), trackBytes(twoFirst ? three : two));
    EXPECT_EQ(rig.fileLines().size(), 3u);
    EXPECT_TRUE(rig.target.questions.empty());
}

TEST(EngineOverwriteQuestion, IsAboutTheCopyInTheWay) {
    transferRig rig;
    rig.library.add("F00/ABCD.m4a", trackBytes(song));
    makeFolder(rig.outputFile("Music/A/B"));
    fixture::writeFile(rig.outputFile("Music/A/B/07 Song.m4a").string(), "old");

    rig.command.run();
    ASSERT_EQ(rig.target.questions.size(), 1u);
    EXPECT_EQ(u8(rig.target.questions[0]), "07 Song.m4a");
    EXPECT_EQ(rig.target.events,
              (std::vector<std::string>{"countReady 1", "askOverwrite", "fileDone 0", "transferEnd"}));
    EXPECT_EQ(rig.fileLines(), std::vector<std::string>{"スキップ:07 Song.m4a"});
}

}  // namespace
