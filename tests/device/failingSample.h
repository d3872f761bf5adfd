#pragma once
// The sample iPod of the fixtures with damaged tracks beside its own: real
// MP3 files made long by bytes after their audio, so that their sectors can
// fail one by one, and the faults failing-device gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixture {

struct damagedTrack {
    const char* onIpod;     // below iPod_Control/Music
    const char* realTrack;  // in tests/fixtures/real-formats
    std::size_t padding;    // bytes after it, the same on every run
    // failing-device faults for it, "{}" standing for its path below the root.
    std::vector<std::string> faults;
};

inline const std::vector<damagedTrack> damagedTracks = {
    // Two regions that never read again: a few sectors, and a scratch.
    {"F05/DAMG.mp3", "id3v23.mp3", 1u << 20, {"--bad", "{}:300000:301000", "--bad", "{}:700000:760000"}},
    // Nothing of it reads: no copy.
    {"F05/DEAD.mp3", "notag.mp3", 256u << 10, {"--bad", "{}:0:1000000"}},
    // Its first sectors fail, and with them the look at what it is.
    {"F05/HEAD.mp3", "id3v1.mp3", 300u << 10, {"--bad", "{}:0:4096"}},
    // Fails once, reads the second time.
    {"F05/HEAL.mp3", "id3v24.mp3", 512u << 10, {"--bad", "{}:200000:200512:1"}},
    // Fails until it has rested: read whole at the end of the run.
    {"F05/REST.mp3", "eyed3.mp3", 512u << 10, {"--rested", "{}:150000:150100:400"}},
    // Ends when read long before the size it has: no whole copy.
    {"F05/SHRT.mp3", "id3v23.mp3", 256u << 10, {"--short", "{}:100000"}},
    // The last track, a slow one: a second of rest for the one above.
    {"F06/SLOW.mp3", "v2-and-v1.mp3", 128u << 10, {"--slow", "{}:131072"}},
};

inline std::string padding(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = 2463534242u + seed;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

// The sample at source, its text file left out (so that a run that reads
// everything ends with status 0), the damaged tracks beside it.
inline void makeFailingSample(const std::filesystem::path& source) {
    const std::string command = "bash '" TIDEWREN_FIXTURES "/make-sample-ipod' '" + source.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(source / "iPod_Control/Music/F01/NOTE.txt");
    unsigned seed = 0;
    for (const damagedTrack& track : damagedTracks) {
        const std::filesystem::path into = source / "iPod_Control/Music" / track.onIpod;
        std::filesystem::create_directories(into.parent_path());
        std::filesystem::copy_file(std::filesystem::path(TIDEWREN_FIXTURES) / "real-formats" / track.realTrack, into);
        std::ofstream(into, std::ios::binary | std::ios::app) << padding(track.padding, ++seed);
    }
}

// Every fault of the damaged tracks, as failing-device takes them.
inline std::vector<std::string> damagedTrackFaults() {
    std::vector<std::string> faults;
    for (const damagedTrack& track : damagedTracks) {
        for (std::string fault : track.faults) {
            const std::size_t at = fault.find("{}");
            if (at != std::string::npos) fault.replace(at, 2, std::string("iPod_Control/Music/") + track.onIpod);
            faults.push_back(fault);
        }
    }
    return faults;
}

}  // namespace fixture
