#include "terminalRun.h"

#include "commandSystem.h"
#include "export/commandTransfer.h"
#include "engine/ferrixCommand.h"
#include "lineOutput.h"
#include "platform/fileSystem.h"
#include "platform/text.h"
#include "progressDisplay.h"
#include "runOutcome.h"
#include "shownText.h"
#include "terminalTarget.h"

namespace {

struct standardStreams {
    standardStream output{standardStream::which::output};
    standardStream error{standardStream::which::error};
};

// The main thread's side of a running transfer.
class transferFollower {
public:
    transferFollower(ferrixCommand& command, terminalTarget& target, const wakeSignal& wake,
                     questionTerminal& terminal, const standardStreams& streams, uiLanguage language)
        : command(command), target(target), wake(wake), terminal(terminal), language(language), interrupt(wake),
          progress(streams.error), normalOutput(streams.output), errorOutput(streams.error) {}

    // Until the worker's end; true when the user cancelled.
    bool followToEnd() {
        for (;;) {
            const bool answerArrived = sleepUntilNews();
            transferNews news = target.take();
            if (interrupt.take() && !news.ended) cancel();
            print(news.items);
            if (news.ended) break;
            if (asking && answerArrived) {
                takeAnswer();
            } else if (news.question && !asking) {
                pose(*news.question);
            }
            if (!asking && news.counted) progress.show(news.handled, command.fileCount, news.lastName);
        }
        progress.clear();
        return cancelled;
    }

    const fileCounts& counts() const { return counted; }

private:
    // True when the terminal has something for a pending question.
    bool sleepUntilNews() { return waitForNews(wake, terminal, asking); }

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
        const std::u16string shown = fill(textOf(uiText::question, language), {fileName});
        terminal.ask(shownLines(shown) + platform::toUtf8(textOf(uiText::questionPrompt, language)));
        asking = true;
    }

    void takeAnswer() {
        bool yes = false;
        if (!terminal.readAnswer(yes)) return;
        target.answer(yes);
        asking = false;
    }

    void print(const std::vector<transferItem>& items) {
        if (items.empty()) return;
        progress.clear();
        for (const transferItem& item : items) {
            const transferLine line = lineOf(item, command.sourcePath);
            count(item, line);
            (line.isError ? errorOutput : normalOutput).write(shownText(line.text) + "\n");
        }
    }

    void count(const transferItem& item, const transferLine& line) {
        if (line.isError) {
            ++counted.failed;
            anyError = true;
            return;
        }
        if (const fileReport* file = std::get_if<fileReport>(&item)) {
            if (file->result == FILE_COPIED) ++counted.copied;
            if (file->result == FILE_SKIPPED) ++counted.skipped;
        }
    }

    ferrixCommand& command;
    terminalTarget& target;
    const wakeSignal& wake;
    questionTerminal& terminal;
    const uiLanguage language;
    interruptWatch interrupt;
    progressDisplay progress;
    lineOutput normalOutput, errorOutput;
    bool asking = false;
    bool cancelled = false;
    bool anyError = false;
    fileCounts counted;

public:
    bool sawAnError() const { return anyError; }
};

void reportWarning(const standardStream& error, const std::string& text) {
    if (!text.empty()) error.write(text + "\n");
}

// Read once the worker has ended.
runOutcome outcomeOf(const ferrixCommand& command, std::uint32_t result, bool cancelled, bool anyErrorLine) {
    runOutcome outcome;
    outcome.result = result;
    outcome.cancelled = cancelled;
    outcome.anyErrorLine = anyErrorLine;
    outcome.totalSize = command.totalSize;
    // Measured again now, as the progress dialog does for its message.
    if (result == RUN_DISK_FULL) platform::freeSpace(command.destinationPath, outcome.freeSpace);
    return outcome;
}

}  // namespace

int runTransfer(const transferPaths& paths, const commandOptions& options, uiLanguage language) {
    overwriteAnswer answer = options.answer;
    const standardStreams streams;
    const std::string notStarted = platform::toUtf8(textOf(uiText::notStarted, language));
    const wakeSignal wake;
    questionTerminal terminal(answer == overwriteAnswer::ask);
    if (!wake.isOpen()) {
        reportWarning(streams.error, notStarted);
        return STATUS_FILES_FAILED;
    }
    // With nobody to ask, the question is answered No: nothing is replaced.
    if (answer == overwriteAnswer::ask && !terminal.isOpen()) answer = overwriteAnswer::no;

    // The lines are shown as they come and kept nowhere.
    ferrixCommand command(paths.source.c_str(), paths.destination.c_str());
    commandTransfer setup(paths.source,
                          options.m4aOnly ? libraryReading::windowsProgram : libraryReading::wholeLibrary);
    setup.prepare(command);
    terminalTarget target(answer, wake);
    transferFollower follower(command, target, wake, terminal, streams, language);
    int started;
    {
        const interruptsHeldBack forTheWorker;
        started = command.start(&target);
    }
    const bool cancelled = follower.followToEnd();
    const std::uint32_t result = command.waitForEnd();
    if (started != 0) {
        reportWarning(streams.error, notStarted);
        return STATUS_FILES_FAILED;
    }
    runOutcome outcome = outcomeOf(command, result, cancelled, follower.sawAnError());
    // The playlists or library.csv that could not be written: no track of
    // the summary, but the run did not do all it should.
    for (const std::u16string& name : setup.finish(result).unwritten) {
        reportWarning(streams.error, shownText(unwrittenTableLine(name).text));
        outcome.anyErrorLine = true;
    }
    reportWarning(streams.error, endWarning(outcome, language));
    reportWarning(streams.error, summaryLine(outcome, follower.counts(), language));
    return exitStatusFor(outcome);
}
