#include "riffReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bytes.h"
#include "id3Tag.h"
#include "tagText.h"

namespace {

// Texts larger than this are passed over: no name needs them.
constexpr std::uint32_t textReadLimit = 64 * 1024;

struct chunkHeader {
    char id[5] = {};
    std::uint64_t start = 0;  // of the content
    std::uint64_t size = 0;   // as the header claims it
    std::uint64_t end = 0;    // of the content as far as the file holds it
    bool cut = false;         // the file ends before the content does
};

// A chunk's identifier is four printable ASCII characters.
bool isChunkId(const unsigned char* id) {
    return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

class chunkWalk {
public:
    chunkWalk(windowedFile& file, bool littleEndian) : file(file), littleEndian(littleEndian) {}

    // The chunk at `at` within its parent, which ends at end; false when
    // there is none. A chunk that runs past its parent's end is broken;
    // past the file's end (where its parent ends too), it is cut there.
    bool header(std::uint64_t at, std::uint64_t end, chunkHeader& chunk) {
        unsigned char h[8];
        if (at + 8 > end) return false;
        if (!file.readExactly(at, h, 8)) return fail();
        std::memcpy(chunk.id, h, 4);
        chunk.start = at + 8;
        chunk.size = littleEndian ? bytes::le32(h + 4) : bytes::be32(h + 4);
        chunk.cut = chunk.size > end - chunk.start;
        if (chunk.cut && end < file.size()) return fail();
        if (chunk.cut) broken = true;
        chunk.end = std::min(chunk.start + chunk.size, end);
        return true;
    }

    // Where the chunk after this one begins: past the pad byte that makes
    // an odd size even, unless a writer left the pad out, which shows as
    // no chunk there but one a byte before.
    std::uint64_t next(const chunkHeader& chunk, std::uint64_t end) {
        const std::uint64_t unpadded = chunk.start + chunk.size;
        if ((chunk.size & 1) == 0) return unpadded;
        return !startsChunk(unpadded + 1, end) && startsChunk(unpadded, end) ? unpadded : unpadded + 1;
    }

    std::u16string text(const chunkHeader& chunk) {
        if (chunk.cut || chunk.size > textReadLimit) return {};
        std::string bytes(static_cast<std::size_t>(chunk.size), '\0');
        if (!file.readExactly(chunk.start, bytes.data(), static_cast<std::uint32_t>(chunk.size))) {
            fail();
            return {};
        }
        return fromUtf8OrLatin1(bytes);
    }

    bool fail() {
        broken = true;
        return false;
    }

    windowedFile& file;
    bool littleEndian;
    bool broken = false;

private:
    // A chunk header fits before end at `at` and begins with an identifier.
    bool startsChunk(std::uint64_t at, std::uint64_t end) {
        unsigned char id[4];
        return at + 8 <= end && file.readExactly(at, id, 4) && isChunkId(id);
    }
};

struct textChunk {
    const char* id;
    std::u16string trackFields::*field;
};

const textChunk infoTexts[] = {
    {"INAM", &trackFields::title},  {"IART", &trackFields::artist},  {"IPRD", &trackFields::album},
    {"ICMT", &trackFields::comment}, {"IGNR", &trackFields::genre}, {"ICRD", &trackFields::year},
};

const textChunk aiffTexts[] = {
    {"NAME", &trackFields::title}, {"AUTH", &trackFields::artist}, {"ANNO", &trackFields::comment}};

template <std::size_t n>
void fillText(chunkWalk& walk, const chunkHeader& chunk, const textChunk (&table)[n], trackFields& into) {
    for (const textChunk& row : table)
        if (std::strcmp(row.id, chunk.id) == 0) into.fill(row.field, walk.text(chunk));
}

// Its items, as far as the list and the file hold them; a track number
// may have its total after a '/', as in ID3.
void readInfoList(chunkWalk& walk, const chunkHeader& list, trackFields& into) {
    chunkHeader item;
    for (std::uint64_t at = list.start + 4; walk.header(at, list.end, item); at = walk.next(item, list.end)) {
        fillText(walk, item, infoTexts, into);
        if (std::strcmp(item.id, "ITRK") == 0 || std::strcmp(item.id, "IPRT") == 0)
            into.fillPair(&trackFields::trackNumber, &trackFields::trackTotal, walk.text(item));
    }
}

}  // namespace

int riffReader::readTags(windowedFile& file, mediaKind kind) {
    const bool wave = kind == mediaKind::wave;
    chunkWalk walk(file, wave);
    unsigned char form[8];
    if (!file.readExactly(0, form, 8)) return readTagsPartly;
    // The form's own size bounds its chunks. A form that claims more than
    // the file holds is walked to the file's end, and so is a streamed one,
    // whose size cannot even hold its type (ffmpeg writes 0 to a pipe); in
    // it, a chunk of size 0 is the sound data, running to the end.
    const std::uint32_t formSize = wave ? bytes::le32(form + 4) : bytes::be32(form + 4);
    const bool streamed = formSize < 4;
    const std::uint64_t end = streamed ? file.size() : std::min(8 + std::uint64_t{formSize}, file.size());
    trackFields own;
    chunkHeader chunk;
    for (std::uint64_t at = 12; walk.header(at, end, chunk); at = walk.next(chunk, end)) {
        if (streamed && chunk.size == 0) break;
        if (std::strcmp(chunk.id, "id3 ") == 0 || std::strcmp(chunk.id, "ID3 ") == 0) {
            const id3v2Result tag = readId3v2(file, chunk.start, chunk.end, fields);
            if (tag.outcome == tagOutcome::broken) walk.broken = true;
        } else if (wave && std::strcmp(chunk.id, "LIST") == 0) {
            char type[4];
            if (chunk.end - chunk.start >= 4 && file.readExactly(chunk.start, type, 4) &&
                std::memcmp(type, "INFO", 4) == 0)
                readInfoList(walk, chunk, own);
        } else if (!wave) {
            fillText(walk, chunk, aiffTexts, own);
        }
    }
    fields.fillFrom(own);
    return walk.broken ? readTagsPartly : readOk;
}
