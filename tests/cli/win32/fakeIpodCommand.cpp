// tidewren-cli with one drive taken for an iPod, for the tests under Wine,
// whose device query finds none:
//   tidewren-cli-fake-ipod DRIVE [ARGUMENTS...]    (DRIVE such as I:)
#include <windows.h>

#include <string>
#include <vector>

#include "cli/commandRun.h"
#include "cli/win32/driveVolumes.h"
#include "platform/text.h"
#include "platform/win32/wideText.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::u16string ipod = platform::fromWide(argv[1]);
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) args.push_back(platform::toUtf8(platform::fromWide(argv[i])));
    return runCommand(args, [&] {
        return listDriveVolumes([&](const std::u16string& drive) { return drive == ipod; });
    });
}
