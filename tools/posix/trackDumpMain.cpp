/*
 * Converts the arguments after argv[0] from UTF-8 and hands them to dumpEveryTrack.
 */
#include <cstdio>

#include "../dumpEveryTrack.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> files;
    for (int i = 1; i < argc; ++i) files.push_back(platform::fromUtf8(argv[i]));
    return dumpEveryTrack(files, stdout);
}
