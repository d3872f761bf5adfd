// libFuzzer drives the sniffer and the WAV/AIFF reader (chunk walk, INFO
// and AIFF texts, ID3 chunks) over files of arbitrary bytes.
#include "metadata/riffReader.h"
#include "trackFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::readTrack<riffReader>(data, size);
    return 0;
}
