// tidewren: the Linux command on the transfer engine of the Windows program.
#include <signal.h>

#include <string>
#include <vector>

#include "cli/commandRun.h"
#include "cli/posix/mountedVolumes.h"

int main(int argc, char** argv) {
    // A closed standard output (a pipe into head) must not end the run: the
    // write fails instead, and the lines stop there.
    ::signal(SIGPIPE, SIG_IGN);
    return runCommand(std::vector<std::string>(argv + 1, argv + argc),
                      [] { return listMountedVolumes(systemRoots{}); });
}
