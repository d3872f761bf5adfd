/*
 * Turns the values of a transfer's reports into finished Japanese text, one line for each file,
 * folder, missing track or milestone. No state is kept between calls; only the started, ended and
 * cancelled lines depend on more than their argument, as they read the clock through stampedLine.
 * The text of a line and its place among the errors are decided separately, so a new result or
 * event has to be considered in both.
 */
#include "resultLines.h"

#include <cstdio>
#include <ctime>

#include "platform/clock.h"
#include "platform/text.h"

namespace {

std::u16string stampedLine(std::u16string_view message) {
    std::u16string line;
    // The result may be ignored: on failure line is still empty, and the message stands alone with
    // its leading blank.
    makeTimeStamp(line);
    return line.append(message);
}

}  // namespace

// Tests for the two good results, so a value added later counts as an error.
bool isErrorResult(fileResult result) { return result != FILE_COPIED && result != FILE_SKIPPED; }

// Success lines name the copy; error lines the file as it lies on the iPod.
std::u16string resultLine(const fileReport& file) {
    switch (file.result) {
    case FILE_COPIED: return u"正常終了:" + file.copyName;
    case FILE_SKIPPED: return u"スキップ:" + file.copyName;
    case FILE_READ_FAILED: return u"処理が失敗しました。:" + file.entryName;
    case FILE_UNSUPPORTED: return u"対応していないファイル種別です。:" + file.entryName;
    case FILE_COPY_FAILED: return u"ファイルのコピーに失敗しました。:" + file.entryName;
    }
    return file.entryName;
}

std::u16string unreadableFolderLine(const folderReport& folder) { return u"フォルダを読み込めませんでした。:" + folder.name; }

std::u16string missingTrackLine(const missingTrack& track) { return u"ファイルが見つかりません。:" + track.fileName; }

bool isErrorEvent(runEvent event) {
    switch (event) {
    case runEvent::started:
    case runEvent::ended:
    case runEvent::cancelled: return false;
    case runEvent::noMusicFolder:
    case runEvent::tooManyFiles:
    case runEvent::tooLarge:
    case runEvent::diskFull:
    case runEvent::deviceLost: return true;
    }
    // Reached only by a value outside the cases, which then counts as an error.
    return true;
}

std::u16string runEventLine(runEvent event) {
    switch (event) {
    case runEvent::started: return stampedLine(u" 処理を開始しました。");
    case runEvent::ended: return stampedLine(u" 処理を終了しました。");
    case runEvent::cancelled: return stampedLine(u" 処理を中断しました。");
    // The Windows program leaves an empty line when the folder cannot be
    // listed: it makes the results open on their error tab.
    case runEvent::noMusicFolder: return {};
    case runEvent::tooManyFiles: return u" 処理可能なファイル数を超えています。";
    case runEvent::tooLarge: return u" 総ファイルサイズが処理可能なファイルサイズを超えています。";
    case runEvent::diskFull: return u"ディスク容量が足りません。";
    case runEvent::deviceLost: return u"iPodとの接続が切れました。";
    }
    return {};
}

bool makeTimeStamp(std::u16string& text) {
    std::tm now{};
    if (!platform::localTimeNow(now)) return false;
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give "2024/01".
    const int length = std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", now.tm_year + 1900,
                                     now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    // snprintf returns the length the whole text needs, so 64 or more means it was cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return false;
    text = platform::fromUtf8(buffer);
    return true;
}
