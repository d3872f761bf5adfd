#pragma once
// The tidewren binary run as a child, as a user's shell would run it: with
// pipes and no controlling terminal, or on a pseudo-terminal of its own.
#include <sys/types.h>

#include <string>
#include <vector>

namespace fixture {

struct finishedChild {
    int status = -1;  // exit status, or -1 when it ended by a signal
    int signal = 0;   // the signal that ended it
    std::string out;  // stdout; on a terminal everything the terminal showed
    std::string err;
};

// A child in its own session, stdin from /dev/null, stdout and stderr each
// into a pipe: no terminal anywhere, as under cron or in a pipeline.
class pipedChild {
public:
    pipedChild(const std::vector<std::string>& args, const std::string& workingFolder = "");
    ~pipedChild();
    pipedChild(const pipedChild&) = delete;
    pipedChild& operator=(const pipedChild&) = delete;

    // Reads until stdout holds the text; false when the child ended first
    // or the time ran out.
    bool waitForOutput(const std::string& text, int timeoutMilliseconds = 30000);
    void sendSignal(int number) const;
    // Closes the reading end of stdout, as `| head` does after its lines.
    void closeOutput();
    // Reads to the end and reaps the child.
    finishedChild finish();

private:
    bool readSome(int timeoutMilliseconds);

    pid_t child = -1;
    int outPipe = -1, errPipe = -1;
    finishedChild result;
};

// A child on a pseudo-terminal with the given width: the terminal is its
// stdin, stdout, stderr and controlling terminal.
class terminalChild {
public:
    terminalChild(const std::vector<std::string>& args, int columns);
    ~terminalChild();
    // False when this machine gives no pseudo-terminal.
    bool started() const { return child > 0; }
    terminalChild(const terminalChild&) = delete;
    terminalChild& operator=(const terminalChild&) = delete;

    bool waitForOutput(const std::string& text, int timeoutMilliseconds = 30000);
    // Types on the terminal's keyboard.
    void type(const std::string& keys) const;
    finishedChild finish();

private:
    bool readSome(int timeoutMilliseconds);

    pid_t child = -1;
    int terminal = -1;
    finishedChild result;
};

// Runs a piped child to its end.
finishedChild runPiped(const std::vector<std::string>& args, const std::string& workingFolder = "");

}  // namespace fixture
