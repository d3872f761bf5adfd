#include "terminalRun.h"

#include "commandSystem.h"
#include "engine/ferrixCommand.h"
#include "export/commandTransfer.h"
#include "export/libraryTables.h"
#include "lineOutput.h"
#include "platform/fileSystem.h"
#include "platform/pathText.h"
#include "platform/text.h"
#include "progressDisplay.h"
#include "runOutcome.h"
#include "shownText.h"
#include "terminalTarget.h"

namespace {

// How often the main thread looks at the run when nothing wakes it: the
// lines go out in batches this far apart, and the progress line is drawn
// at most this often.
constexpr int FOLLOW_MILLISECONDS = 200;

struct standardStreams {
    standardStream output{standardStream::which::output};
    standardStream error{standardStream::which::error};
};

// The main thread's side of a running transfer.
class transferFollower {
public:
    transferFollower(ferrixCommand& command, terminalTarget& target, const wakeSignal& wake,
                     questionTerminal& terminal, const standardStreams& streams, const lineWording& wording)
        : command(command), target(target), wake(wake), terminal(terminal), wording(wording), interrupt(wake),
          progress(streams.error, wording.language), normalOutput(streams.output), errorOutput(streams.error) {}

    // Until the worker's end; true when the user cancelled.
    bool followToEnd() {
        for (;;) {
            const bool answerArrived = waitForNews(wake, terminal, asking, FOLLOW_MILLISECONDS);
            transferNews news = target.take();
            if (interrupt.take() && !news.ended) cancel();
            print(news.items);
            if (news.ended) break;
            if (asking && answerArrived) {
                takeAnswer();
            } else if (news.question && !asking) {
                pose(*news.question);
            }
            if (!asking && news.counted) showProgress(news);
        }
        progress.clear();
        return cancelled;
    }

    const fileCounts& counts() const { return counted; }
    bool sawAnError() const { return anyError; }
    bool sawTheDeviceGo() const { return deviceLost; }

private:
    // The file in hand is finished; a pending question counts as No.
    void cancel() {
        cancelled = true;
        command.cancelRequested = true;
        if (asking) {
            terminal.abandon();
            target.answer(false);
            asking = false;
        }
    }

    // A question that comes after a cancel is not shown: it is No, and the
    // worker must not wait for an answer nobody is asked for.
    void pose(const std::u16string& fileName) {
        if (cancelled) {
            target.answer(false);
            return;
        }
        progress.clear();
        const std::u16string shown = fill(textOf(uiText::question, wording.language), {fileName});
        terminal.ask(shownLines(shown) + platform::toUtf8(textOf(uiText::questionPrompt, wording.language)));
        asking = true;
    }

    void takeAnswer() {
        bool yes = false;
        if (!terminal.readAnswer(yes)) return;
        target.answer(yes);
        asking = false;
    }

    void showProgress(const transferNews& news) {
        progressState state;
        state.processed = news.handled;
        state.total = command.fileCount;
        state.bytesDone = news.bytesDone + news.bytesInHand;
        state.bytesTotal = command.totalSize;
        state.name = news.lastName;
        progress.show(state);
    }

    // One write per stream for all that came since the last look.
    void print(const std::vector<transferItem>& items) {
        if (items.empty()) return;
        std::string normalLines, errorLines;
        for (const transferItem& item : items) {
            const runEvent* event = std::get_if<runEvent>(&item);
            const bool lost = event != nullptr && *event == runEvent::deviceLost;
            deviceLost = deviceLost || lost;
            // The count is read only once the worker has made it final.
            const runPlace place{command.sourcePath, lost ? command.fileCount - command.processedCount : 0};
            const transferLine line = lineOf(item, place, wording);
            count(line);
            (line.isError ? errorLines : normalLines) += platform::toUtf8(line.text) + "\n";
        }
        progress.clear();
        if (!normalLines.empty()) normalOutput.write(normalLines);
        if (!errorLines.empty()) errorOutput.write(errorLines);
    }

    void count(const transferLine& line) {
        anyError = anyError || line.isError;
        switch (line.counts) {
        case lineCount::none: break;
        case lineCount::copied: ++counted.copied; break;
        case lineCount::damaged: ++counted.damaged; break;
        case lineCount::skipped: ++counted.skipped; break;
        case lineCount::failed: ++counted.failed; break;
        case lineCount::toCopy: ++counted.toCopy; break;
        case lineCount::toAsk: ++counted.toAsk; break;
        case lineCount::toSkip: ++counted.toSkip; break;
        }
    }

    ferrixCommand& command;
    terminalTarget& target;
    const wakeSignal& wake;
    questionTerminal& terminal;
    const lineWording& wording;
    interruptWatch interrupt;
    progressDisplay progress;
    lineOutput normalOutput, errorOutput;
    bool asking = false;
    bool cancelled = false;
    bool anyError = false;
    bool deviceLost = false;
    fileCounts counted;
};

void reportWarning(const standardStream& error, const std::string& text) {
    if (!text.empty()) error.write(text + "\n");
}

std::string text(uiText id, uiLanguage language) { return platform::toUtf8(textOf(id, language)); }

// A database passed over: the run goes on under the tags' names alone.
uiText databaseWarning(databaseStatus status) {
    switch (status) {
    case databaseStatus::read:
    case databaseStatus::absent: break;
    case databaseStatus::tooLarge: return uiText::databaseTooLarge;
    case databaseStatus::unreadable: return uiText::databaseUnreadable;
    }
    return uiText::endOfTable;
}

// A dry run's output folder may not be made yet: its room is that of the
// nearest folder above it.
bool freeSpaceAbove(const std::u16string& path, std::uint64_t& bytes) {
    for (std::u16string folder = path; !folder.empty(); folder = platform::parentFolder(folder))
        if (platform::freeSpace(folder, bytes)) return true;
    return false;
}

// Read once the worker has ended.
runOutcome outcomeOf(const ferrixCommand& command, std::uint32_t result, bool cancelled,
                     const transferFollower& follower) {
    runOutcome outcome;
    outcome.result = result;
    outcome.cancelled = cancelled;
    outcome.anyErrorLine = follower.sawAnError();
    outcome.deviceLost = follower.sawTheDeviceGo();
    outcome.dryRun = command.dryRun;
    outcome.totalSize = command.totalSize;
    // Measured again now, as the progress dialog does for its message.
    if (result == RUN_DISK_FULL) platform::freeSpace(command.destinationPath, outcome.freeSpace);
    return outcome;
}

// What a cancel left undone: the files not handled and, with a database,
// the tables of this run, and that an earlier run's stay where there are any.
std::string cancelledLine(const ferrixCommand& command, const commandTransfer& setup, uiLanguage language) {
    std::string line = platform::toUtf8(fill(textOf(uiText::cancelledRun, language),
                                             {numberText(command.fileCount - command.processedCount, numberStyle::grouped)}));
    if (!setup.hasDatabase()) return line;
    const bool earlier = holdsLibraryTables(command.destinationPath);
    return line + " " + text(earlier ? uiText::cancelledTablesEarlierKept : uiText::cancelledTables, language);
}

// The playlists or library.csv that could not be written: no track of the
// summary, but the run did not do all it should. A dry run writes none, and
// after the iPod went away this run's would lack tracks. True when one failed.
bool reportTables(commandTransfer& setup, std::uint32_t result,
                  const runOutcome& outcome, const lineWording& wording, const standardStream& error) {
    if (outcome.dryRun || outcome.deviceLost) return false;
    const tablesOutcome tables = setup.finish(result);
    for (const unwrittenTable& table : tables.unwritten)
        reportWarning(error, platform::toUtf8(unwrittenTableLine(table, wording).text));
    if (!tables.cut.empty()) {
        std::u16string names;
        for (const std::u16string& name : tables.cut) names += (names.empty() ? u"" : u", ") + name;
        reportWarning(error, shownText(fill(textOf(uiText::tablesCut, wording.language), {names})));
    }
    return !tables.unwritten.empty() || !tables.cut.empty();
}

// True when the database was passed over.
bool reportDatabase(const commandTransfer& setup, const standardStream& error, uiLanguage language) {
    const uiText warning = databaseWarning(setup.database());
    if (warning == uiText::endOfTable) return false;
    reportWarning(error, text(warning, language));
    return true;
}

}  // namespace

int runTransfer(const transferPaths& paths, const commandOptions& options, uiLanguage language) {
    const standardStreams streams;
    const wakeSignal wake;
    questionTerminal terminal(options.answer == overwriteAnswer::ask);
    if (!wake.isOpen()) {
        reportWarning(streams.error, text(uiText::notStarted, language));
        return STATUS_FILES_FAILED;
    }
    // With nobody to ask, the question is answered No: nothing is replaced.
    const overwriteAnswer answer =
        options.answer == overwriteAnswer::ask && !terminal.isOpen() ? overwriteAnswer::no : options.answer;
    const lineWording wording{options.m4aOnly, language, systemMessage, options.dryRun, answer};

    // The lines are shown as they come and kept nowhere.
    ferrixCommand command(paths.source.c_str(), paths.destination.c_str());
    commandTransfer setup(paths.source,
                          options.m4aOnly ? libraryReading::windowsProgram : libraryReading::wholeLibrary);
    command.dryRun = options.dryRun;
    setup.prepare(command);
    if (options.dryRun) command.queryFreeSpace = freeSpaceAbove;
    const bool databasePassedOver = reportDatabase(setup, streams.error, language);
    // A dry run asks nothing: its line says where the question would come.
    terminalTarget target(options.dryRun && answer == overwriteAnswer::ask ? overwriteAnswer::no : answer, wake);
    transferFollower follower(command, target, wake, terminal, streams, wording);
    int started;
    {
        const interruptsHeldBack forTheWorker;
        started = command.start(&target);
    }
    const bool cancelled = follower.followToEnd();
    const std::uint32_t result = command.waitForEnd();
    if (started != 0) {
        reportWarning(streams.error, text(uiText::notStarted, language));
        return STATUS_FILES_FAILED;
    }
    runOutcome outcome = outcomeOf(command, result, cancelled, follower);
    const bool tableFailed = reportTables(setup, result, outcome, wording, streams.error);
    outcome.anyErrorLine = outcome.anyErrorLine || databasePassedOver || tableFailed;
    if (cancelled && !outcome.deviceLost) reportWarning(streams.error, cancelledLine(command, setup, language));
    reportWarning(streams.error, endWarning(outcome, language));
    reportWarning(streams.error, summaryLine(outcome, follower.counts(), language));
    return exitStatusFor(outcome);
}
