/*
 * Turns each thing a transfer reported into one finished line, with its error flag and the summary
 * count it belongs to. lineOf sends the item to the lineMaker overload for its type, which picks
 * the Windows program's wording, the dry run's or the command's own; the command's own lines for
 * files, folders and tracks are built as lineFields and joined by tabs. Text passes through
 * safeField on its way into a line, so names cannot add tabs or control characters.
 */
#include "transferLines.h"

#include "engine/resultLines.h"
#include "platform/text.h"
#include "shownText.h"

namespace {

// Fields are joined by tabs; a field never holds one, nor any other control
// character (shownText makes them "?"), so the lines split cleanly and no
// name drives the terminal.
std::u16string safeField(std::u16string_view text) { return shownUnits(text); }

struct lineFields {
    std::u16string outcome;  // with the name
    std::u16string source;
    std::u16string copy;
    std::u16string detail;

    // Drops empty fields at the end but keeps empty ones before a filled field, so a field's
    // position tells what it is. A source and a detail without a copy give "outcome, tab, source,
    // tab, tab, detail". The tabs are added outside safeField, which would turn them into "?".
    std::u16string joined() const {
        std::u16string line = safeField(outcome);
        if (source.empty() && copy.empty() && detail.empty()) return line;
        line += u'\t' + safeField(source);
        if (copy.empty() && detail.empty()) return line;
        line += u'\t' + safeField(copy);
        if (!detail.empty()) line += u'\t' + safeField(detail);
        return line;
    }
};

// Returns endOfTable as the mark for "no reason to give"; reason() tests for it and must not look
// it up as a text.
uiText causeText(fileCause cause) {
    switch (cause) {
    case fileCause::none:
    case fileCause::alreadyCopied: break;
    case fileCause::notMedia: return uiText::causeNotMedia;
    case fileCause::specialFile: return uiText::causeSpecialFile;
    case fileCause::link: return uiText::causeLink;
    case fileCause::tagsUnreadable: return uiText::causeTagsUnreadable;
    case fileCause::openFailed: return uiText::causeOpenFailed;
    case fileCause::readFailed: return uiText::causeReadFailed;
    case fileCause::writeFailed: return uiText::causeWriteFailed;
    }
    return uiText::endOfTable;
}

// Meant for error results: whatever is neither unreadable nor unsupported is worded as a failed
// copy.
uiText failureText(fileResult result) {
    switch (result) {
    case FILE_READ_FAILED: return uiText::lineTagsUnreadable;
    case FILE_UNSUPPORTED: return uiText::lineUnsupported;
    case FILE_COPIED:
    case FILE_SKIPPED:
    case FILE_COPY_FAILED: break;
    }
    return uiText::lineCopyFailed;
}

// The visitor for transferItem, with one call operator per alternative; std::visit does not
// compile if an alternative has none. It holds references only, so it must not outlive the place
// and wording it was made from.
struct lineMaker {
    const runPlace& place;
    const lineWording& wording;

    const std::u16string& text(uiText id) const { return textOf(id, wording.language); }

    transferLine operator()(runEvent event) const {
        // The Windows program leaves an empty line for a music folder it
        // cannot list; a shell user is told which folder.
        if (event == runEvent::noMusicFolder) return (*this)(folderReport{place.musicFolder, {}});
        if (wording.windowsProgram) return {isErrorEvent(event), lineCount::none, safeField(runEventLine(event))};
        return {isErrorEvent(event), lineCount::none, safeField(eventText(event))};
    }

    // The order of the tests matters: dry-run successes leave first, then the Windows wording,
    // then failures. What remains is a skipped file or a copied one, and a copied one is damaged
    // if some of its bytes could not be read. Errors found in a dry run get the same lines as in a
    // real run.
    transferLine operator()(const fileReport& file) const {
        // The Windows program has no dry run: its success lines would say
        // that a file was copied that was not.
        if (wording.dryRun && !isErrorResult(file.result)) return wouldBe(file);
        if (wording.windowsProgram) {
            const bool failed = isErrorResult(file.result);
            return {failed, windowsProgramCount(file.result), safeField(resultLine(file))};
        }
        if (isErrorResult(file.result)) return failure(file);
        lineFields fields{{}, file.sourcePath, file.copyPath, {}};
        if (file.result == FILE_SKIPPED) {
            fields.outcome = text(uiText::lineSkipped) + file.copyName;
            // Other skips carry no detail, so their line ends with the copy's path.
            if (file.cause == fileCause::alreadyCopied) fields.detail = text(uiText::detailAlreadyCopied);
            return {false, lineCount::skipped, fields.joined()};
        }
        if (file.unreadableBytes == 0) {
            fields.outcome = text(uiText::lineCopied) + file.copyName;
            return {false, lineCount::copied, fields.joined()};
        }
        // Its holes are zeros: the user must know, and the run is no success.
        fields.outcome = text(uiText::lineDamaged) + file.copyName;
        fields.detail = fill(text(uiText::detailUnreadableBytes), {numberText(file.unreadableBytes, numberStyle::grouped)});
        // An error line although the result is no error result, and counted apart from both copied
        // and failed.
        return {true, lineCount::damaged, fields.joined()};
    }

    transferLine operator()(const folderReport& folder) const {
        if (wording.windowsProgram) return {true, lineCount::failed, safeField(unreadableFolderLine(folder))};
        return {true, lineCount::failed, lineFields{text(uiText::lineFolderUnreadable) + folder.name, folder.path, {}, {}}.joined()};
    }

    transferLine operator()(const missingTrack& track) const {
        if (wording.windowsProgram) return {true, lineCount::failed, safeField(missingTrackLine(track))};
        return {true, lineCount::failed,
                lineFields{text(uiText::lineMissingTrack) + track.fileName, pathOfLocation(track.location), {}, {}}.joined()};
    }

    // Has no damaged count: with the Windows wording a copied file counts as copied whatever its
    // unreadableBytes.
    static lineCount windowsProgramCount(fileResult result) {
        if (result == FILE_COPIED) return lineCount::copied;
        if (result == FILE_SKIPPED) return lineCount::skipped;
        return lineCount::failed;
    }

    // Start, end and cancel carry a time stamp, the others do not. noMusicFolder is turned into a
    // folder report before this is called; its case only completes the switch.
    std::u16string eventText(runEvent event) const {
        switch (event) {
        case runEvent::started: return stamped(uiText::eventStarted);
        case runEvent::ended: return stamped(uiText::eventEnded);
        case runEvent::cancelled: return stamped(uiText::eventCancelled);
        case runEvent::tooManyFiles: return text(uiText::eventTooManyFiles);
        case runEvent::tooLarge: return text(uiText::eventTooLarge);
        case runEvent::diskFull: return text(uiText::eventDiskFull);
        case runEvent::deviceLost: return fill(text(uiText::deviceLost), {numberText(place.filesLeft, numberStyle::grouped)});
        case runEvent::noMusicFolder: break;
        }
        return runEventLine(event);
    }

    std::u16string stamped(uiText id) const {
        std::u16string line;
        makeTimeStamp(line);
        return line + text(id);
    }

    // Names the file by entryName, its name on the source side, where the lines of copied and
    // skipped files use copyName.
    transferLine failure(const fileReport& file) const {
        lineFields fields{text(failureText(file.result)) + file.entryName, file.sourcePath, file.copyPath, reason(file)};
        return {true, lineCount::failed, fields.joined()};
    }

    // The program's reason, and the system's own words for it when the
    // system has them in the user's language.
    std::u16string reason(const fileReport& file) const {
        const uiText cause = causeText(file.cause);
        if (cause == uiText::endOfTable) return {};
        const std::u16string message =
            file.systemError != 0 && wording.systemMessage ? wording.systemMessage(file.systemError, wording.language)
                                                           : std::u16string();
        if (message.empty()) return text(cause);
        return fill(text(uiText::causeWithSystemMessage), {text(cause), message});
    }

    // What the run would do; the question is never asked in a dry run.
    transferLine wouldBe(const fileReport& file) const {
        lineFields fields{{}, file.sourcePath, file.copyPath, {}};
        lineCount counts = lineCount::toCopy;
        uiText outcome = uiText::lineWouldCopy;
        if (file.cause == fileCause::alreadyCopied) {
            outcome = uiText::lineWouldSkip;
            counts = lineCount::toSkip;
            fields.detail = text(uiText::detailAlreadyCopied);
        } else if (file.replacesDamagedCopy) {
            outcome = uiText::lineWouldReplace;
        } else if (file.destinationExisted) {
            switch (wording.answer) {
            case overwriteAnswer::yes: outcome = uiText::lineWouldReplace; break;
            case overwriteAnswer::ask:
                outcome = uiText::lineWouldAsk;
                counts = lineCount::toAsk;
                break;
            case overwriteAnswer::no:
                outcome = uiText::lineWouldSkip;
                counts = lineCount::toSkip;
                break;
            }
        }
        fields.outcome = text(outcome) + file.copyName;
        return {false, counts, fields.joined()};
    }

    // ":iPod_Control:Music:F00:ABCD.mp3" as the other lines name a file on
    // the iPod: "F00/ABCD.mp3".
    static std::u16string pathOfLocation(const std::u16string& location) {
        static const std::u16string musicPrefix = u":IPOD_CONTROL:MUSIC:";
        std::u16string path = location;
        // Must be longer than the prefix: the loop then stays inside the path, and a location that
        // is only the prefix is not cut down to nothing.
        bool inMusic = path.size() > musicPrefix.size();
        for (std::size_t i = 0; inMusic && i < musicPrefix.size(); ++i)
            inMusic = platform::upperCase(path[i]) == musicPrefix[i];
        // The prefix is 20 units, so ":iPod_Control:Music:F00:ABCD.mp3" leaves "F00:ABCD.mp3", in
        // whatever case the prefix was written. Outside the music folder only a leading colon
        // goes: ":Other:x.mp3" becomes "Other/x.mp3" after the loop below.
        path.erase(0, inMusic ? musicPrefix.size() : (!path.empty() && path[0] == u':' ? 1 : 0));
        for (char16_t& unit : path)
            if (unit == u':') unit = u'/';
        return path;
    }
};

}  // namespace

transferLine lineOf(const transferItem& item, const runPlace& place, const lineWording& wording) {
    return std::visit(lineMaker{place, wording}, item);
}

// The reason, as a copy's, in the last field: the system's words.
transferLine unwrittenTableLine(const unwrittenTable& table, const lineWording& wording) {
    // Source and copy stay empty, so a reason still lands in the fourth field, after three tabs;
    // without one the line is the outcome alone.
    lineFields fields{textOf(uiText::lineTableUnwritten, wording.language) + table.name, {}, {}, {}};
    if (table.systemError != 0 && wording.systemMessage)
        fields.detail = wording.systemMessage(table.systemError, wording.language);
    // Counts as none: a table is not a file of the transfer, so the line is an error that leaves
    // the file counts as they are.
    return {true, lineCount::none, fields.joined()};
}
