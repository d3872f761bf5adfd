/*
 * Prints one JSON line per file, reading and writing each before the next is opened.
 */
#include "dumpTracks.h"

#include "metadata/m4aReader.h"
#include "trackJson.h"

int dumpTracks(const std::vector<std::u16string>& arguments, std::FILE* out) {
    const bool anyMp4 = !arguments.empty() && arguments.front() == u"--any-mp4";
    const std::vector<std::u16string> files(arguments.begin() + (anyMp4 ? 1 : 0), arguments.end());
    // Also reached when --any-mp4 stands alone, as it is not counted as a file.
    if (files.empty()) {
        std::fputs("usage: m4a-dump [--any-mp4] FILE...\n", stderr);
        return 2;
    }
    const m4aReading reading = anyMp4 ? m4aReading::anyMp4 : m4aReading::windowsProgram;
    for (const std::u16string& file : files) {
        m4aReader track(file.c_str(), reading);
        const int result = track.read();
        const std::string line = trackJson(file, result, track) + "\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    // A failed read shows only in its JSON line; 1 means the flush failed.
    return std::fflush(out) == 0 ? 0 : 1;
}
