// make-database-seeds DIR: writes byte-built databases, Play Counts and
// On-The-Go files as the database fuzzer's starting points, one shape each,
// the compressed form among them.
#include <cstdio>
#include <string>

#include "databaseBuilder.h"

namespace {

using namespace fixture;

void writeFile(const std::string& path, const bytes& content) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-database-seeds DIR\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bytes tracks = trackRecord({{mhit::id, 1}, {mhit::trackNumber, 3}, {mhit::mediaType, 1}},
                                     stringRecord(1, u"Title") + stringRecord(2, u":iPod_Control:Music:F00:A.mp3") +
                                         stringRecord(4, u"\uFEFFArtist") + stringRecord(99, u"?")) +
                         trackRecord({{mhit::id, 2}}, stringRecord(1, u"Old"), 0x9C);
    const bytes playlists = list("mhlp", 3,
                                 playlistRecord(u"Library", true, {1, 2}) + playlistRecord(u"Mix", false, {2, 1}) +
                                     playlistRecord(u"Smart", false, {1}, true, 0x8C));
    const bytes db = database(dataSet(1, list("mhlt", 2, tracks)) + dataSet(3, playlists) + dataSet(2, playlists));
    writeFile(dir + "seed-database", db);
    writeFile(dir + "seed-compressed", fixture::compressedForm(db));
    writeFile(dir + "seed-play-counts", "mhdp" + le32(0x60) + le32(0x1C) + le32(2) + bytes(0x50, '\0') +
                                            le32(3) + le32(3400000000u) + bytes(12, '\0') + le32(1) + bytes(4, '\0') +
                                            bytes(0x1C, '\x01'));
    writeFile(dir + "seed-on-the-go", "mhpo" + le32(20) + le32(4) + le32(2) + le32(0) + le32(1) + le32(0));
    return 0;
}
