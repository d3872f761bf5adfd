#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "../dumpTracks.h"
#include "platform/win32/wideText.h"

// UTF-16 arguments, so that a path outside the ANSI code page survives;
// binary output, so that lines end in \n as on Linux and golden files match.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::u16string> files;
    for (int i = 1; i < argc; ++i) files.push_back(platform::fromWide(argv[i]));
    return dumpTracks(files, stdout);
}
