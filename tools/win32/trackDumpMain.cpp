/*
 * Hands the wide command-line arguments, without the program name, to dumpEveryTrack.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "../dumpEveryTrack.h"
#include "platform/win32/wideText.h"

// As m4a-dump: UTF-16 arguments, binary output.
int wmain(int argc, wchar_t** argv) {
    // Must precede all output, since text mode would write \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::u16string> files;
    for (int i = 1; i < argc; ++i) files.push_back(platform::fromWide(argv[i]));
    return dumpEveryTrack(files, stdout);
}
