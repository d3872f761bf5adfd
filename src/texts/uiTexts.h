#pragma once
// The texts the front ends show besides the transfer lines, in one table.
// The Windows program speaks Japanese only and shows the Japanese column;
// the command shows either, in the user's language. The transfer lines are
// not here: the Windows program's are the engine's (resultLines).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

enum class uiLanguage { japanese, english };

enum class uiText {
    // Shown by both front ends: the checks of the choices...
    chooseIpod,
    driveMissing,
    folderTooLong,
    folderEmpty,
    folderMissing,
    folderInsideMusic,
    folderOnDevice,
    // ...the overwrite question about the copy %1...
    question,
    // ...and the warnings at the end of a run that stopped early.
    tooManyFiles,
    tooLarge,
    diskFull,
    // The command's own. %1, %2, %3 stand for what fill() puts in.
    // The usage after a wrong argument and the help, each as the platform's
    // command takes its options (--utf8 only on Windows).
    usagePosix,
    usageWindows,
    helpPosix,
    helpWindows,
    unknownOption,
    yesAndNo,
    aloneOnly,
    tooManyArguments,
    unknownLanguage,
    notStarted,
    questionPrompt,
    summary,
    charactersLost,
    // The command's checks before a run, each naming what it found: %1 the
    // path, %2 the music folder below a device as the platform spells it
    // or the system's message.
    noIpodFound,
    deviceMissing,
    deviceNotIpod,
    outputMissing,
    outputIsAFile,
    outputNotMade,
    outputNotWritable,
    outputWouldBeMade,
    // The command's transfer lines for the whole library: the outcome, after
    // which the name follows at once. In Japanese they are the Windows
    // program's own.
    lineCopied,
    lineSkipped,
    lineDamaged,
    lineTagsUnreadable,
    lineUnsupported,
    lineCopyFailed,
    lineFolderUnreadable,
    lineMissingTrack,
    lineTableUnwritten,
    lineWouldCopy,
    lineWouldReplace,
    lineWouldAsk,
    lineWouldSkip,
    // The milestones; the start, end and cancel lines follow a time stamp.
    eventStarted,
    eventEnded,
    eventCancelled,
    eventTooManyFiles,
    eventTooLarge,
    eventDiskFull,
    // %1: the files not yet copied.
    deviceLost,
    // What a line says after its paths: why it failed, or what else is so.
    detailAlreadyCopied,
    detailUnreadableBytes,
    causeNotMedia,
    causeSpecialFile,
    causeLink,
    causeTagsUnreadable,
    causeOpenFailed,
    causeReadFailed,
    causeWriteFailed,
    // %1 the program's reason, %2 the system's message.
    causeWithSystemMessage,
    // The iPod's database, when it was passed over.
    databaseTooLarge,
    databaseUnreadable,
    // Tables written without what would have passed the output bound: %1
    // names them.
    tablesCut,
    // A cancelled run: %1 the files not yet handled; then, with a database,
    // what it did not write, and whether an earlier run's tables stay.
    cancelledRun,
    cancelledTables,
    cancelledTablesEarlierKept,
    // The summary with damaged copies (%4), and that of a dry run.
    summaryWithDamaged,
    dryRunSummary,
    // The progress line's time left (%1 as h:mm:ss).
    timeLeft,
    // The header of --list, one text per column.
    listMountPoint,
    listDrive,
    listLabel,
    listKind,
    listTracks,
    listPlaylists,
    // --list: a volume whose device says it is an iPod, and one that holds
    // an iPod's music folder without saying so (a FUSE mount, a copy).
    kindIpod,
    kindIpodFolder,
    endOfTable  // not a text: one past the last
};

const std::u16string& textOf(uiText id, uiLanguage language);

// The text with %1, %2, ... replaced by the values in order.
std::u16string fill(const std::u16string& text, std::initializer_list<std::u16string> values);

// How numbers are written: the Windows program's plain digits, or grouped
// by thousands ("1,234,567") as the command writes them for people.
enum class numberStyle { plain, grouped };

std::u16string numberText(std::uint64_t value, numberStyle style);

// The warning for a run that stopped early, or empty when the run result
// needs none. freeSpace is asked only for the disk-space message, so the
// figure shown is the one measured now.
std::u16string endWarningText(int runResult, std::uint64_t totalSize,
                              const std::function<std::uint64_t()>& freeSpace, uiLanguage language,
                              numberStyle style = numberStyle::plain);
