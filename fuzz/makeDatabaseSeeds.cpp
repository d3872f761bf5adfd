// make-database-seeds DIR: writes byte-built databases, Play Counts and
// On-The-Go files as the database fuzzer's starting points, one shape each:
// the compressed form, strings in UTF-8 and past the length cut, and the
// hostile shapes scaled to fit the fuzzer's input size (records that name
// no file, playlists of nothing, a huge title listed many times).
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

bytes repeated(const bytes& item, std::size_t times) {
    bytes out;
    for (std::size_t i = 0; i < times; ++i) out += item;
    return out;
}

bytes tracksSet(std::uint32_t count, const bytes& items) { return dataSet(1, list("mhlt", count, items)); }

void writeShapes(const std::string& dir) {
    const bytes utf8 = trackRecord({{mhit::id, 1}}, stringRecordBytes(1, "夜明けの歌", utf8Text) +
                                                        stringRecordBytes(2, ":iPod_Control:Music:F00:café.mp3", utf8Text) +
                                                        stringRecordBytes(4, "\xEF\xBB\xBF" "Band\xFF", utf8Text));
    writeFile(dir + "seed-utf8", database(tracksSet(1, utf8)));
    const bytes longStrings =
        trackRecord({{mhit::id, 1}}, stringRecord(1, std::u16string(4200, u't')) +
                                         stringRecordBytes(4, bytes(4200, 'a'), utf8Text) + locationRecord(u"L.mp3"));
    writeFile(dir + "seed-long-strings", database(tracksSet(1, longStrings)));
    writeFile(dir + "seed-tracks-of-no-file",
              compressedForm(database(tracksSet(5000, repeated(trackRecord({}, {}, 0x9C), 5000)))));
    writeFile(dir + "seed-nameless-playlists",
              compressedForm(database(dataSet(2, list("mhlp", 100000, repeated(record("mhyp", 0x30), 100000))))));
    const bytes huge = trackRecord({{mhit::id, 1}}, stringRecord(1, std::u16string(1000000, u't')) + locationRecord(u"H.mp3"));
    const bytes listed = record("mhyp", 0x6C, repeated(memberRecord(1, 0x1C), 50000));
    writeFile(dir + "seed-huge-title-listed",
              compressedForm(database(tracksSet(1, huge) + dataSet(2, list("mhlp", 1, listed)))));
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
    writeFile(dir + "seed-play-counts-rated", "mhdp" + le32(0x60) + le32(0x10) + le32(2) + bytes(0x50, '\0') +
                                                  le32(3) + le32(3400000000u) + le32(0) + le32(100) + le32(1) +
                                                  le32(0) + le32(0) + le32(0xFFFFFFFF));
    writeFile(dir + "seed-on-the-go", "mhpo" + le32(20) + le32(4) + le32(2) + le32(0) + le32(1) + le32(0));
    writeShapes(dir);
    return 0;
}
