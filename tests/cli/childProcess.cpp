/*
 * Starts a program with fork and exec, its output tied to pipes or a pseudo-terminal, and collects
 * what it writes and how it ended. waitForOutput and finish both read through readSome, which
 * polls and appends to the one result, so text found earlier is still in the final answer. A
 * descriptor of -1 marks a stream that is closed. finish reads before it reaps, since a child
 * blocked on a full pipe would not exit, and then sets child to -1 so that the destructor leaves
 * it alone.
 */
#include "childProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace fixture {
namespace {

// The command speaks the user's language; these tests read its texts as a
// Japanese user gets them. A test of the language runs it through env.
[[noreturn]] void execute(const std::vector<std::string>& args) {
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // execv takes a null-terminated array of mutable pointers. They borrow the buffers of args,
    // which stay alive until the program is replaced.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

void reap(pid_t child, finishedChild& result) {
    int raw = 0;
    while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
}

// Appends what one descriptor has; false at its end.
bool drain(int& descriptor, std::string& into) {
    char bytes[4096];
    const ssize_t got = ::read(descriptor, bytes, sizeof bytes);
    if (got > 0) {
        into.append(bytes, static_cast<std::size_t>(got));
        return true;
    }
    // An interrupted read says nothing about the end, so the descriptor stays open for the next
    // poll.
    if (got < 0 && errno == EINTR) return true;
    ::close(descriptor);
    descriptor = -1;  // the end, or EIO once the terminal's last user is gone
    return false;
}

using clock = std::chrono::steady_clock;

int millisecondsLeft(clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    // Clamped at 0 because poll takes a negative timeout as a wait without limit.
    return left > 0 ? static_cast<int>(left) : 0;
}

// The binary never waits longer than this in a test; a hang is a failure,
// not a stuck suite.
constexpr int wholeRunMilliseconds = 60000;

}  // namespace

pipedChild::pipedChild(const std::vector<std::string>& args, const std::string& workingFolder) {
    int out[2], err[2];
    // The close-on-exec flag keeps the original pipe ends out of the new program; the copies dup2
    // makes do not carry it. A leftover writing end would hide the end of the stream from the
    // reader.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) std::abort();
    child = ::fork();
    if (child == 0) {
        ::setsid();
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // _exit skips the exit handlers copied from the parent. 126 tells a failed change of
        // folder from the 127 of a failed exec.
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
        execute(args);
    }
    ::close(out[1]);
    ::close(err[1]);
    outPipe = out[0];
    errPipe = err[0];
}

pipedChild::~pipedChild() {
    if (child > 0) {
        ::kill(child, SIGKILL);
        finish();
    }
}

bool pipedChild::readSome(int timeoutMilliseconds) {
    // poll skips entries with a negative descriptor and leaves their revents 0, so a closed stream
    // needs no special case.
    pollfd watched[2] = {{outPipe, POLLIN, 0}, {errPipe, POLLIN, 0}};
    if (::poll(watched, 2, timeoutMilliseconds) <= 0) return false;
    // Tests for any event, not just POLLIN: a hang-up must reach drain too, which then closes the
    // descriptor.
    if (watched[0].revents) drain(outPipe, result.out);
    if (watched[1].revents) drain(errPipe, result.err);
    return outPipe >= 0 || errPipe >= 0;
}

bool pipedChild::waitForOutput(const std::string& text, int timeoutMilliseconds) {
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (result.out.find(text) == std::string::npos) {
        if (!readSome(millisecondsLeft(deadline))) return result.out.find(text) != std::string::npos;
    }
    return true;
}

void pipedChild::sendSignal(int number) const { ::kill(child, number); }

void pipedChild::closeOutput() {
    if (outPipe >= 0) ::close(outPipe);
    outPipe = -1;
}

finishedChild pipedChild::finish() {
    const auto deadline = clock::now() + std::chrono::milliseconds(wholeRunMilliseconds);
    while ((outPipe >= 0 || errPipe >= 0) && millisecondsLeft(deadline) > 0) readSome(millisecondsLeft(deadline));
    // A stream still open when the time is up means the child is killed, so that the wait in reap
    // can return.
    if (outPipe >= 0 || errPipe >= 0) ::kill(child, SIGKILL);
    for (int* descriptor : {&outPipe, &errPipe}) {
        if (*descriptor >= 0) ::close(*descriptor);
        *descriptor = -1;
    }
    reap(child, result);
    child = -1;
    return result;
}

terminalChild::terminalChild(const std::vector<std::string>& args, int columns) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    // In the child forkpty returns 0 with the terminal already set up as its standard streams. On
    // failure it returns -1, which started() reports as false.
    child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) execute(args);
}

terminalChild::~terminalChild() {
    if (child > 0) {
        ::kill(child, SIGKILL);
        finish();
    }
}

bool terminalChild::readSome(int timeoutMilliseconds) {
    pollfd watched{terminal, POLLIN, 0};
    if (::poll(&watched, 1, timeoutMilliseconds) <= 0) return false;
    return drain(terminal, result.out);
}

bool terminalChild::waitForOutput(const std::string& text, int timeoutMilliseconds) {
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (result.out.find(text) == std::string::npos) {
        // Once the terminal is closed, poll would have nothing to watch and would merely sleep out
        // the timeout, so that is tested first.
        if (terminal < 0 || !readSome(millisecondsLeft(deadline))) return result.out.find(text) != std::string::npos;
    }
    return true;
}

void terminalChild::type(const std::string& keys) const {
    [[maybe_unused]] const ssize_t put = ::write(terminal, keys.data(), keys.size());
}

finishedChild terminalChild::finish() {
    // Covers a failed start and a second call alike. Going on with child at -1 would make waitpid
    // wait for any child of the test process.
    if (!started()) return result;
    const auto deadline = clock::now() + std::chrono::milliseconds(wholeRunMilliseconds);
    while (terminal >= 0 && millisecondsLeft(deadline) > 0) readSome(millisecondsLeft(deadline));
    if (terminal >= 0) {
        ::kill(child, SIGKILL);
        ::close(terminal);
        terminal = -1;
    }
    reap(child, result);
    child = -1;
    return result;
}

finishedChild runPiped(const std::vector<std::string>& args, const std::string& workingFolder) {
    pipedChild child(args, workingFolder);
    return child.finish();
}

}  // namespace fixture
