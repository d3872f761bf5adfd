// mp3-reader-fuzz-seeds DIR, riff-reader-fuzz-seeds DIR: byte-built MP3,
// WAV and AIFF files with the tag quirks the real fixtures lack, as the
// fuzzers' starting points.
#include <cstdio>
#include <string>

#include "tagBuilder.h"

int main(int argc, char** argv) {
    using namespace fixture;
    if (argc != 2) {
        std::fputs("usage: NAME-seeds DIR\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bytes audio = mpegFrames(3);
    const bytes title3 = id3Frame(3, "TIT2", utf16(u"Title", "le"));
    writeFile(dir + "seed-v22.mp3", id3Tag(2, id3Frame(2, "TT2", latin1("Old")) + id3Frame(2, "TRK", latin1("3/9"))) +
                                        audio);
    writeFile(dir + "seed-unsync-v23.mp3",
              id3Tag(3, unsynchronise(id3Frame(3, "TPE1", latin1("a\xFF\xE0")) + title3), 0x80) + audio);
    writeFile(dir + "seed-frame-unsync-v24.mp3",
              id3Tag(4, id3Frame(4, "TIT2", syncsafe(4) + unsynchronise(latin1("\xFF\xE0z")), 0x0003), 0x10, 32) +
                  audio);
    writeFile(dir + "seed-extended-v24.mp3",
              id3Tag(4, syncsafe(6) + bytes("\x01\x00", 2) + id3Frame(4, "TIT2", utf8("x"), 0, true), 0x40) + audio +
                  id3v1("T", "A", "B", 3, 17));
    writeFile(dir + "seed-two-tags.mp3", id3Tag(3, title3) + id3Tag(4, id3Frame(4, "TPE1", utf8("B"))) + audio);
    writeFile(dir + "seed-info.wav",
              waveFile(riffChunk("LIST", "INFO" + riffChunk("INAM", "Name") + riffChunk("ITRK", "4")) +
                       riffChunk("data", bytes(33, '\x80')) + riffChunk("id3 ", id3Tag(3, title3))));
    writeFile(dir + "seed-itunes-v22-ids.mp3",
              id3Tag(3, id3Frame(3, bytes("TT2\0", 4), latin1("T")) + id3Frame(3, bytes("TRK\0", 4), latin1("1/2")) +
                            id3Frame(3, "Date", latin1("2004"))) +
                  audio);
    writeFile(dir + "seed-plain-sizes-v24.mp3",
              id3Tag(4, id3Frame(4, "TPE1", latin1(bytes(299, 'A')), 0, true) + id3Frame(4, "TALB", latin1("B"), 0, true)) +
                  audio);
    writeFile(dir + "seed-extended-flag-only.mp3", id3Tag(3, title3, 0x40) + audio);
    writeFile(dir + "seed-long-v2-then-v1.mp3", id3TagWithSize(3, 100000, title3) + audio + id3v1("T", "A", "B", 3, 17));
    writeFile(dir + "seed-list-past-end.wav",
              waveFile(riffChunk("data", bytes(33, '\x80')) + "LIST" + le32(30) + "INFO" + riffChunk("IPRT", "1/2") +
                       "INAM" + le32(3) + "Odd"));
    writeFile(dir + "seed-piped.aiff",
              aiffFile(iffChunk("NAME", "N") + "AUTH" + be32(1) + "A" + "SSND" + be32(0) + bytes(40, '\1'))
                  .replace(4, 4, be32(0)));
    writeFile(dir + "seed-text.aiff", aiffFile(iffChunk("NAME", "N") + iffChunk("AUTH", "A") +
                                               iffChunk("ID3 ", id3Tag(4, id3Frame(4, "TALB", utf8("Al"))))));
    return 0;
}
