#include "riffReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "id3Tag.h"
#include "tagText.h"

namespace {

// Texts larger than this are passed over: no name needs them.
constexpr std::uint32_t textReadLimit = 64 * 1024;

struct chunkHeader {
    char id[5] = {};
    std::uint64_t start = 0;  // of the content
    std::uint64_t size = 0;
    // The next chunk: after the content and its pad byte to an even size.
    std::uint64_t next() const { return start + size + (size & 1); }
};

class chunkWalk {
public:
    chunkWalk(windowedFile& file, bool littleEndian) : file(file), littleEndian(littleEndian) {}

    // The chunk at offset within [.., end); false when there is none or it
    // runs past end (then broken is set).
    bool header(std::uint64_t at, std::uint64_t end, chunkHeader& chunk) {
        unsigned char h[8];
        if (at + 8 > end) return false;
        if (!file.readExactly(at, h, 8)) return fail();
        std::memcpy(chunk.id, h, 4);
        chunk.start = at + 8;
        chunk.size = littleEndian ? (std::uint32_t{h[4]} | std::uint32_t{h[5]} << 8 | std::uint32_t{h[6]} << 16 |
                                     std::uint32_t{h[7]} << 24)
                                  : (std::uint32_t{h[4]} << 24 | std::uint32_t{h[5]} << 16 |
                                     std::uint32_t{h[6]} << 8 | h[7]);
        if (chunk.size > end - chunk.start) return fail();
        return true;
    }

    std::u16string text(const chunkHeader& chunk) {
        if (chunk.size > textReadLimit) return {};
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

void readInfoList(chunkWalk& walk, const chunkHeader& list, trackFields& into) {
    const std::uint64_t end = list.start + list.size;
    chunkHeader item;
    for (std::uint64_t at = list.start + 4; walk.header(at, end, item); at = item.next()) {
        fillText(walk, item, infoTexts, into);
        if (std::strcmp(item.id, "ITRK") == 0 || std::strcmp(item.id, "IPRT") == 0) {
            std::size_t stop = 0;
            into.fill(&trackFields::trackNumber, leadingNumber(walk.text(item), stop));
        }
    }
}

}  // namespace

int riffReader::readTags(windowedFile& file, mediaKind kind) {
    const bool wave = kind == mediaKind::wave;
    chunkWalk walk(file, wave);
    unsigned char form[8];
    if (!file.readExactly(0, form, 8)) return readTagsPartly;
    chunkHeader top;
    // The form's own size bounds its chunks; a form that claims more than
    // the file holds is walked to the file's end.
    const std::uint32_t formSize = wave ? (std::uint32_t{form[4]} | std::uint32_t{form[5]} << 8 |
                                           std::uint32_t{form[6]} << 16 | std::uint32_t{form[7]} << 24)
                                        : (std::uint32_t{form[4]} << 24 | std::uint32_t{form[5]} << 16 |
                                           std::uint32_t{form[6]} << 8 | form[7]);
    const std::uint64_t end = std::min<std::uint64_t>(8 + std::uint64_t{formSize}, file.size());
    trackFields own;
    chunkHeader chunk;
    for (std::uint64_t at = 12; walk.header(at, end, chunk); at = chunk.next()) {
        if (std::strcmp(chunk.id, "id3 ") == 0 || std::strcmp(chunk.id, "ID3 ") == 0) {
            const id3v2Result tag = readId3v2(file, chunk.start, chunk.start + chunk.size, fields);
            if (tag.outcome == tagOutcome::broken) walk.broken = true;
        } else if (wave && std::strcmp(chunk.id, "LIST") == 0) {
            char type[4];
            if (chunk.size >= 4 && file.readExactly(chunk.start, type, 4) && std::memcmp(type, "INFO", 4) == 0)
                readInfoList(walk, chunk, own);
        } else if (!wave) {
            fillText(walk, chunk, aiffTexts, own);
        }
    }
    fields.fillFrom(own);
    return walk.broken ? readTagsPartly : readOk;
}
