#include "dumpEveryTrack.h"

#include <memory>

#include "metadata/m4aReader.h"
#include "metadata/mediaKind.h"
#include "metadata/taglessReader.h"
#include "metadata/trackReader.h"
#include "trackJson.h"

namespace {

mediaKind kindOf(const std::u16string& path) {
    windowedFile file;
    if (!file.open(path.c_str())) return mediaKind::none;
    const mediaKind kind = sniffMedia(file);
    file.close();
    return kind;
}

// MP4 is read as for a whole library. No media has no reader; a tagless
// one, which answers readUnsupported, stands in so that its line has the
// same fields.
std::unique_ptr<readerBase> readerFor(mediaKind kind, const std::u16string& path) {
    if (kind == mediaKind::mp4) return std::make_unique<m4aReader>(path.c_str(), m4aReading::anyMp4);
    std::unique_ptr<readerBase> reader = makeTrackReader(kind, path.c_str());
    return reader ? std::move(reader) : std::make_unique<taglessReader>(path.c_str());
}

}  // namespace

int dumpEveryTrack(const std::vector<std::u16string>& files, std::FILE* out) {
    if (files.empty()) {
        std::fputs("usage: track-dump FILE...\n", stderr);
        return 2;
    }
    for (const std::u16string& file : files) {
        const mediaKind kind = kindOf(file);
        const std::unique_ptr<readerBase> track = readerFor(kind, file);
        const int result = track->read();
        // {"kind":…, then the fields m4a-dump prints.
        const std::string line = std::string("{\"kind\":\"") + mediaKindName(kind) + "\"," +
                                 trackJson(file, result, *track).substr(1) + "\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fflush(out) == 0 ? 0 : 1;
}
