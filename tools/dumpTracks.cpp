#include "dumpTracks.h"

#include "metadata/m4aReader.h"
#include "trackJson.h"

int dumpTracks(const std::vector<std::u16string>& files, std::FILE* out) {
    if (files.empty()) {
        std::fputs("usage: m4a-dump FILE...\n", stderr);
        return 2;
    }
    for (const std::u16string& file : files) {
        m4aReader track(file.c_str());
        const int result = track.read();
        const std::string line = trackJson(file, result, track) + "\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fflush(out) == 0 ? 0 : 1;
}
