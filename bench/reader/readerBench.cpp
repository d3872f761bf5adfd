// reader-bench FILE...: reads each file with this program's reader of its
// kind (MP4 or MP3, told by content) and with TagLib's reader of the same
// kind (tags only, no audio properties) and prints, per file, the median
// time of one read and the bytes each one read from the file, with the
// ratios.
// Bytes are the kernel's count of bytes read by this process (rchar in
// /proc/self/io), taken around one read, so both readers are measured alike.
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "metadata/m4aReader.h"
#include "metadata/mediaKind.h"
#include "metadata/mp3Reader.h"
#include "platform/text.h"

namespace {

long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// What reading /proc/self/io itself adds to rchar.
long long probeCost() {
    const long long a = bytesReadSoFar();
    const long long b = bytesReadSoFar();
    return b - a;
}

// Both readers are asked for the fields the naming uses, so that neither
// can skip work the other does.
template <class trackReader = m4aReader>
std::size_t readOurs(const std::u16string& path) {
    trackReader track(path.c_str());
    readerBase& reader = track;
    reader.read();
    return reader.getTitle().size() + reader.getArtist().size() + reader.getAlbum().size() +
           reader.getAlbumArtist().size() + static_cast<std::size_t>(reader.getTrackNumber()) +
           static_cast<std::size_t>(reader.getDiscNumber()) + reader.isCompilation();
}

std::size_t readTagLib(const std::string& path) {
    TagLib::MP4::File file(path.c_str(), false);
    const TagLib::Tag* tag = file.tag();
    if (!tag) return 0;
    const TagLib::MP4::ItemMap& items = file.tag()->itemMap();
    std::size_t sum = tag->title().size() + tag->artist().size() + tag->album().size() + tag->track();
    if (items.contains("aART")) sum += items["aART"].toStringList().size();
    if (items.contains("disk")) sum += static_cast<std::size_t>(items["disk"].toIntPair().first);
    if (items.contains("cpil")) sum += items["cpil"].toBool();
    return sum;
}

std::size_t readTagLibMpeg(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), false);
    const TagLib::Tag* tag = file.tag();
    if (!tag) return 0;
    std::size_t sum = tag->title().size() + tag->artist().size() + tag->album().size() + tag->track();
    if (TagLib::ID3v2::Tag* id3 = file.ID3v2Tag()) {
        const TagLib::ID3v2::FrameListMap& frames = id3->frameListMap();
        for (const char* id : {"TPE2", "TPOS", "TCMP"})
            if (frames.contains(id)) sum += frames[id].front()->toString().size();
    }
    return sum;
}

bool isMp3(const std::u16string& path) {
    windowedFile file;
    return file.open(path.c_str()) && sniffMedia(file) == mediaKind::mpegAudio;
}

// The bytes of an MP3's tags, what a reader has to read at the least: the
// ID3v2 tag with its header, and the ID3v1 tag; 0 for other files.
long long tagBytes(const std::string& path, bool mp3) {
    if (!mp3) return 0;
    std::ifstream in(path, std::ios::binary);
    unsigned char h[10] = {};
    in.read(reinterpret_cast<char*>(h), 10);
    long long bytes = 0;
    if (in && h[0] == 'I' && h[1] == 'D' && h[2] == '3')
        bytes = 10 + ((h[6] & 0x7F) << 21 | (h[7] & 0x7F) << 14 | (h[8] & 0x7F) << 7 | (h[9] & 0x7F));
    char v1[3] = {};
    in.clear();
    in.seekg(-128, std::ios::end);
    if (in.read(v1, 3) && v1[0] == 'T' && v1[1] == 'A' && v1[2] == 'G') bytes += 128;
    return bytes;
}

template <class read>
long long bytesOfOneRead(read once) {
    const long long cost = probeCost();
    const long long before = bytesReadSoFar();
    once();
    return bytesReadSoFar() - before - cost;
}

// Median microseconds of one read, over enough rounds to last about 0.2 s.
template <class read>
double medianMicroseconds(read once) {
    using clock = std::chrono::steady_clock;
    std::vector<double> times;
    const auto end = clock::now() + std::chrono::milliseconds(200);
    while (times.size() < 20 || (clock::now() < end && times.size() < 20000)) {
        const auto start = clock::now();
        once();
        times.push_back(std::chrono::duration<double, std::micro>(clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

volatile std::size_t sink;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: reader-bench FILE...\n", stderr);
        return 2;
    }
    std::printf("%-28s %10s %8s %8s %10s %10s %10s %8s\n", "file", "size", "tag B", "ours us", "taglib us",
                "ours B", "taglib B", "speedup");
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        const std::u16string wide = platform::fromUtf8(path);
        const bool mp3 = isMp3(wide);
        auto ours = [&] { sink = mp3 ? readOurs<mp3Reader>(wide) : readOurs(wide); };
        auto theirs = [&] { sink = mp3 ? readTagLibMpeg(path) : readTagLib(path); };
        ours();
        theirs();
        const long long oursBytes = bytesOfOneRead(ours);
        const long long theirBytes = bytesOfOneRead(theirs);
        const double oursTime = medianMicroseconds(ours);
        const double theirTime = medianMicroseconds(theirs);
        std::ifstream sizeOf(path, std::ios::binary | std::ios::ate);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        std::printf("%-28s %10lld %8lld %8.1f %10.1f %10lld %10lld %7.1fx\n", name.c_str(),
                    static_cast<long long>(sizeOf.tellg()), tagBytes(path, mp3), oursTime, theirTime, oursBytes,
                    theirBytes, theirTime / oursTime);
    }
    return 0;
}
