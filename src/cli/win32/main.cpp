// tidewren-cli: the command as a Windows console program.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/commandRun.h"
#include "driveVolumes.h"
#include "platform/text.h"
#include "platform/win32/wideText.h"

int wmain(int argc, wchar_t** argv) {
    // A drive without a medium or an iPod pulled out mid-copy must come back
    // as a failed call, not as the system's "insert a disk" box.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(platform::toUtf8(platform::fromWide(argv[i])));
    return runCommand(args, [] { return listDriveVolumes(isIpodDrive); });
}
