#pragma once
// The lines of the Windows program's results, made from a transfer's
// reports: what ferrixCommand keeps in its messageLists, and what the
// command shows when it behaves as the Windows program.
#include <string>
#include <string_view>

#include "transferReport.h"

// The line of a file, and whether it goes to the error lines.
std::u16string resultLine(const fileReport& file);
bool isErrorResult(fileResult result);
// "フォルダを読み込めませんでした。:" and the folder's name.
std::u16string unreadableFolderLine(const folderReport& folder);
std::u16string missingTrackLine(const missingTrack& track);
// The line of a milestone: the start and end lines with the time stamp
// (nothing of it when the time cannot be had), the stop lines without.
std::u16string runEventLine(runEvent event);
bool isErrorEvent(runEvent event);

// The current local time as "YYYY/MM/DD hh:mm:ss"; false, text unchanged,
// when the time cannot be had.
bool makeTimeStamp(std::u16string& text);
