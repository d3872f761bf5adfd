// libFuzzer drives the sniffer and the MP3 reader (ID3v2, ID3v1, frame
// sync) over files of arbitrary bytes.
#include "metadata/mp3Reader.h"
#include "trackFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::readTrack<mp3Reader>(data, size);
    return 0;
}
