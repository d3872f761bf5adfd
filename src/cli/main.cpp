// tidewren: the Linux command on the transfer engine of the Windows program.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "commandLine.h"
#include "descriptorOutput.h"
#include "mountedVolumes.h"
#include "runOutcome.h"
#include "shownText.h"
#include "terminalRun.h"
#include "transferChoice.h"

namespace {

// Returns the absolute working folder, or an empty string when getcwd fails for any reason but a
// short buffer. ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and so
// on until it does.
std::string workingFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// A DEVICE argument is taken as it stands, without looking at the mounts. Otherwise the first
// iPod's mount point is copied out before the local list goes away; with no iPod the result is
// empty and is left to checkChoices.
std::string chosenDevice(const commandOptions& options) {
    if (options.device) return *options.device;
    const std::vector<mountedVolume> volumes = listMountedVolumes(systemRoots{});
    const mountedVolume* ipod = firstIpod(volumes);
    return ipod ? ipod->mountPoint : std::string();
}

int transfer(const commandOptions& options) {
    // A non-empty message means the choices were refused, so nothing is copied and the paths are
    // not used.
    const checkedChoice choice = checkChoices(chosenDevice(options), options.output, workingFolder());
    if (!choice.message.empty()) {
        writeAll(STDERR_FILENO, choice.message + "\n");
        return STATUS_WRONG_INPUT;
    }
    return runTransfer(choice.paths, options.answer,
                       options.m4aOnly ? libraryReading::windowsProgram : libraryReading::wholeLibrary);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output (a pipe into head) must not end the run: the
    // write fails instead, and the lines stop there.
    ::signal(SIGPIPE, SIG_IGN);
    const parsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        // The error can quote raw argument bytes, so it passes through shownBytes before it
        // reaches the terminal.
        writeAll(STDERR_FILENO, shownBytes(parsed.error) + "\n" + usageLine);
        return STATUS_WRONG_INPUT;
    }
    switch (parsed.options.what) {
    case commandOptions::action::help: writeAll(STDOUT_FILENO, helpText); return STATUS_ALL_DONE;
    case commandOptions::action::list: {
        std::vector<mountedVolume> volumes = listMountedVolumes(systemRoots{});
        // This has to come before formatting, which only prints counts already stored.
        readIpodDatabases(volumes);
        writeAll(STDOUT_FILENO, formatVolumeList(volumes));
        return STATUS_ALL_DONE;
    }
    default: return transfer(parsed.options);
    }
}
