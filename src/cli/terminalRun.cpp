#include "terminalRun.h"

#include <poll.h>
#include <unistd.h>

#include "descriptorOutput.h"
#include "engine/commandTransfer.h"
#include "engine/ferrixCommand.h"
#include "interruptSignal.h"
#include "platform/fileSystem.h"
#include "progressDisplay.h"
#include "questionTerminal.h"
#include "runOutcome.h"
#include "shownText.h"
#include "terminalTarget.h"
#include "wakePipe.h"

namespace {

const char* const notStartedMessage = "処理を開始できませんでした。";

// The main thread's side of a running transfer.
class transferFollower {
public:
    transferFollower(ferrixCommand& command, terminalTarget& target, const wakePipe& wake,
                     questionTerminal& terminal)
        : command(command), target(target), wake(wake), terminal(terminal), interrupt(wake.writeDescriptor()),
          progress(STDERR_FILENO), normalOutput(STDOUT_FILENO), errorOutput(STDERR_FILENO) {}

    // Until the worker's end; true when the user cancelled.
    bool followToEnd() {
        for (;;) {
            const bool answerArrived = sleepUntilNews();
            transferNews news = target.take();
            if (interrupt.take() && !news.ended) cancel();
            print(news.lines);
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

private:
    // True when the terminal has something for a pending question.
    bool sleepUntilNews() {
        pollfd watched[2] = {{wake.readDescriptor(), POLLIN, 0}, {terminal.readDescriptor(), POLLIN, 0}};
        const int count = ::poll(watched, asking ? 2 : 1, -1);
        wake.drain();
        return count > 0 && asking && watched[1].revents != 0;
    }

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
    void pose(const std::u16string& question) {
        if (cancelled) {
            target.answer(false);
            return;
        }
        progress.clear();
        terminal.ask(question);
        asking = true;
    }

    void takeAnswer() {
        bool yes = false;
        if (!terminal.readAnswer(yes)) return;
        target.answer(yes);
        asking = false;
    }

    void print(const std::vector<reportedLine>& lines) {
        if (lines.empty()) return;
        progress.clear();
        for (const reportedLine& line : lines) {
            (line.isError ? errorOutput : normalOutput).write(shownText(lineText(line)) + "\n");
        }
    }

    // The Windows program leaves an empty line when the music folder cannot
    // be listed at all; a shell user is told which folder.
    std::u16string lineText(const reportedLine& line) const {
        if (line.isError && line.text.empty()) return u"フォルダを読み込めませんでした。:" + std::u16string(command.sourcePath);
        return line.text;
    }

    ferrixCommand& command;
    terminalTarget& target;
    const wakePipe& wake;
    questionTerminal& terminal;
    interruptSignal interrupt;
    progressDisplay progress;
    lineOutput normalOutput, errorOutput;
    bool asking = false;
    bool cancelled = false;
};

void reportWarning(const std::string& text) {
    if (!text.empty()) writeAll(STDERR_FILENO, text + "\n");
}

// Read once the worker has ended.
runOutcome outcomeOf(const ferrixCommand& command, std::uint32_t result, bool cancelled) {
    runOutcome outcome;
    outcome.result = result;
    outcome.cancelled = cancelled;
    outcome.anyErrorLine = !command.lists->errorLines.empty();
    outcome.totalSize = command.totalSize;
    // Measured again now, as the progress dialog does for its message.
    if (result == RUN_DISK_FULL) platform::freeSpace(command.destinationPath, outcome.freeSpace);
    return outcome;
}

}  // namespace

int runTransfer(const transferPaths& paths, overwriteAnswer answer, libraryReading reading) {
    const wakePipe wake;
    questionTerminal terminal(answer == overwriteAnswer::ask);
    if (!wake.isOpen()) {
        reportWarning(notStartedMessage);
        return STATUS_FILES_FAILED;
    }
    // With nobody to ask, the question is answered No: nothing is replaced.
    if (answer == overwriteAnswer::ask && !terminal.isOpen()) answer = overwriteAnswer::no;

    messageLists lists;
    ferrixCommand command(paths.source.c_str(), paths.destination.c_str());
    command.lists = &lists;
    commandTransfer setup(paths.source, reading);
    setup.prepare(command);
    terminalTarget target(command, answer, wake.writeDescriptor());
    transferFollower follower(command, target, wake, terminal);
    int started;
    {
        const interruptsHeldBack forTheWorker;
        started = command.start(&target);
    }
    const bool cancelled = follower.followToEnd();
    const std::uint32_t result = command.waitForEnd();
    if (started != 0) {
        reportWarning(notStartedMessage);
        return STATUS_FILES_FAILED;
    }
    runOutcome outcome = outcomeOf(command, result, cancelled);
    for (const std::u16string& line : setup.finish(command, result)) {
        reportWarning(shownText(line));
        outcome.anyErrorLine = true;
    }
    reportWarning(endWarning(outcome));
    return exitStatusFor(outcome);
}
