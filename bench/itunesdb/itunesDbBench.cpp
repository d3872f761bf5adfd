// itunesdb-bench, the database reader's benchmark driver (scripts/bench-itunesdb
// runs it):
//   make-library DIR      a database of 40,000 tracks and 100 playlists as a
//                         large iPod holds it (track headers of 0x248 bytes,
//                         eight strings each), for machines without libgpod
//   compress FILE OUT     the compressed form (iTunesCDB) of a plain database
//   make-hostile DIR      the hostile databases, each an iTunesCDB in a folder
//                         of its own: 1.7 million track records that name no
//                         file, 690,000 nameless playlists, one track whose
//                         title has 5 million characters listed 700,000 times
//   read DIR              one reading of DIR with readDeviceDatabase, in this
//                         fresh process: "ms peakKiB keptKiB tracks playlists",
//                         the peak being the resident memory beyond the
//                         process's own before the reading, kept the heap the
//                         database holds afterwards.
// It uses only readDeviceDatabase and the sizes of the two lists, so the
// script builds it against an earlier revision's reader too.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "databaseBuilder.h"
#include "itunesdb/deviceDatabase.h"
#include "platform/text.h"

namespace {

using namespace fixture;
namespace fs = std::filesystem;

std::u16string numbered(const char16_t* stem, std::uint32_t n) { return stem + platform::decimal(n); }

void writeFile(const fs::path& path, const bytes& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bytes repeated(const bytes& item, std::size_t times) {
    bytes out;
    out.reserve(item.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += item;
    return out;
}

constexpr std::uint32_t trackCount = 40000;
constexpr std::uint32_t playlistCount = 100;

bytes libraryTracks() {
    bytes items;
    for (std::uint32_t i = 0; i < trackCount; ++i) {
        const std::u16string folder = u"F" + platform::decimal(i % 50);
        const bytes strings =
            stringRecord(1, numbered(u"A Track With An Ordinary Title ", i)) +
            stringRecord(2, u":iPod_Control:Music:" + folder + u":" + numbered(u"TRK", i) + u".m4a") +
            stringRecord(3, numbered(u"Some Album ", i / 12)) + stringRecord(4, numbered(u"Some Artist ", i / 120)) +
            stringRecord(5, u"Rock") + stringRecord(6, u"AAC audio file") +
            stringRecord(22, numbered(u"Some Artist ", i / 120)) + stringRecord(23, numbered(u"Artist, Some ", i / 120));
        items += trackRecord({{mhit::id, i + 1}, {mhit::trackNumber, i % 12 + 1}, {mhit::trackTotal, 12},
                              {mhit::lengthMs, 200000 + i}, {mhit::playCount, i % 7}, {mhit::mediaType, 1}},
                             strings, 0x248);
    }
    return dataSet(1, list("mhlt", trackCount, items));
}

bytes libraryPlaylists() {
    std::vector<std::uint32_t> all(trackCount);
    for (std::uint32_t i = 0; i < trackCount; ++i) all[i] = i + 1;
    bytes lists = playlistRecord(u"iPod", true, all);
    for (std::uint32_t p = 1; p < playlistCount; ++p) {
        std::vector<std::uint32_t> members;
        for (std::uint32_t i = p; i < trackCount; i += 97) members.push_back(i);
        lists += playlistRecord(numbered(u"Playlist ", p), false, members, p % 10 == 0);
    }
    return dataSet(2, list("mhlp", playlistCount, lists));
}

int makeLibrary(const fs::path& dir) {
    writeFile(dir / "iTunesDB", database(libraryTracks() + libraryPlaylists()));
    return 0;
}

int compress(const fs::path& plain, const fs::path& out) {
    writeFile(out, compressedForm(readFile(plain)));
    return 0;
}

// Each record has an id of its own, as a forged database would, so that the
// stream does not shrink to nothing.
bytes tracksOfNoFile(std::uint32_t count) {
    bytes items;
    items.reserve(std::size_t{count} * 0x9C);
    for (std::uint32_t i = 0; i < count; ++i) items += trackRecord({{mhit::id, i + 1}}, {}, 0x9C);
    return database(dataSet(1, list("mhlt", count, items)));
}

bytes namelessPlaylists(std::uint32_t count) {
    return database(dataSet(2, list("mhlp", count, repeated(record("mhyp", 0x30), count))));
}

bytes hugeTitleListed(std::size_t titleUnits, std::uint32_t times) {
    const bytes track = trackRecord({{mhit::id, 1}}, stringRecord(1, std::u16string(titleUnits, u't')) +
                                                         stringRecord(2, u":iPod_Control:Music:F00:HUGE.mp3"));
    const bytes playlist = record("mhyp", 0x6C, repeated(memberRecord(1, 0x1C), times));
    return database(dataSet(1, list("mhlt", 1, track)) + dataSet(2, list("mhlp", 1, playlist)));
}

int makeHostile(const fs::path& dir) {
    writeFile(dir / "tracks-of-no-file" / "iTunesCDB", compressedForm(tracksOfNoFile(1700000)));
    writeFile(dir / "nameless-playlists" / "iTunesCDB", compressedForm(namelessPlaylists(690000)));
    writeFile(dir / "huge-title" / "iTunesCDB", compressedForm(hugeTitleListed(5000000, 700000)));
    return 0;
}

// A line "Name:   1234 kB" of /proc/self/status, in KiB.
long statusKiB(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    }
    return -1;
}

// The heap in use, the blocks malloc maps of their own included.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

int read(const fs::path& dir) {
    const long residentBefore = statusKiB("VmRSS");
    const std::size_t heapBefore = heapInUse();
    trackDatabase db;
    const auto start = std::chrono::steady_clock::now();
    const databaseStatus status = readDeviceDatabase(dir.u16string(), db);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const long peak = statusKiB("VmHWM") - residentBefore;
    const long kept = static_cast<long>((heapInUse() - heapBefore) / 1024);
    if (status != databaseStatus::read) {
        std::fprintf(stderr, "itunesdb-bench: cannot read %s\n", dir.c_str());
        return 1;
    }
    std::printf("%.1f %ld %ld %zu %zu\n", took.count(), peak, kept, db.tracks.size(), db.playlists.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (argc == 3 && verb == "make-library") return makeLibrary(argv[2]);
    if (argc == 4 && verb == "compress") return compress(argv[2], argv[3]);
    if (argc == 3 && verb == "make-hostile") return makeHostile(argv[2]);
    if (argc == 3 && verb == "read") return read(argv[2]);
    std::fputs("usage: itunesdb-bench make-library DIR | compress FILE OUT | make-hostile DIR | read DIR\n", stderr);
    return 2;
}
