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
    usage,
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
};

const std::u16string& textOf(uiText id, uiLanguage language);

// The text with %1, %2, ... replaced by the values in order.
std::u16string fill(const std::u16string& text, std::initializer_list<std::u16string> values);

// The warning for a run that stopped early, or empty when the run result
// needs none. freeSpace is asked only for the disk-space message, so the
// figure shown is the one measured now. Numbers are unsigned decimals
// without digit grouping.
std::u16string endWarningText(int runResult, std::uint64_t totalSize,
                              const std::function<std::uint64_t()>& freeSpace, uiLanguage language);
