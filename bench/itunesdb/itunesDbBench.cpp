// itunesdb-bench make DIR | read DIR: makes a database of 40,000 tracks and
// 100 playlists as a large iPod holds it (track headers of 0x248 bytes,
// eight strings each), plain as iTunesDB and compressed as iTunesCDB; then,
// in a fresh process each, reads one of them with readDeviceDatabase and
// prints the best time of several reads and the peak memory the reads took
// beyond the process's start.
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "databaseBuilder.h"
#include "itunesdb/deviceDatabase.h"
#include "platform/text.h"

namespace {

using namespace fixture;

constexpr std::uint32_t trackCount = 40000;
constexpr std::uint32_t playlistCount = 100;

std::u16string numbered(const char16_t* stem, std::uint32_t n) { return stem + platform::decimal(n); }

bytes makeTracks() {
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

bytes makePlaylists() {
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

void writeFile(const std::filesystem::path& path, const bytes& content) {
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

int make(const std::filesystem::path& dir) {
    const bytes db = database(makeTracks() + makePlaylists());
    std::filesystem::create_directories(dir / "plain");
    std::filesystem::create_directories(dir / "compressed");
    writeFile(dir / "plain" / "iTunesDB", db);
    writeFile(dir / "compressed" / "iTunesCDB", fixture::compressedForm(db));
    return 0;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int read(const std::filesystem::path& dir) {
    const long before = peakKiB();
    double best = 1e9;
    std::size_t tracks = 0, playlists = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        trackDatabase db;
        if (readDeviceDatabase(dir.u16string(), db) != databaseStatus::read) {
            std::fprintf(stderr, "cannot read %s\n", dir.c_str());
            return 1;
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        tracks = db.tracks.size();
        playlists = db.playlists.size();
    }
    std::uintmax_t fileBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) fileBytes += entry.file_size();
    std::printf("%-10s file %6.1f MB  %zu tracks, %zu playlists  best of 5: %6.1f ms  peak memory +%6.1f MB\n",
                dir.filename().c_str(), fileBytes / 1e6, tracks, playlists, best, (peakKiB() - before) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "make") == 0) return make(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read(argv[2]);
    std::fputs("usage: itunesdb-bench make DIR | read DIR\n", stderr);
    return 2;
}
