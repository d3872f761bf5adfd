#include "m4aReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text.h"

namespace {

constexpr int headerSize = 8;
// A data box: header, type indicator, locale, then the value.
constexpr int dataValueOffset = 16;
constexpr int maxTextBytes = 16 << 20;

bool isAcceptedBrand(const unsigned char brand[4]) {
    return std::memcmp(brand, "M4A ", 4) == 0 || std::memcmp(brand, "M4V ", 4) == 0;
}

std::uint32_t bigEndian(const unsigned char* bytes, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Control characters, the no-break space and the soft hyphen would only
// spoil a file name; everything from U+00A1 up, surrogates included, stays.
bool keepsUnit(char16_t unit) {
    return (unit >= 0x20 && unit <= 0x7E) || (unit >= 0xA1 && unit != 0xAD);
}

// Closes the file however read() leaves.
struct closeOnExit {
    windowedFile& file;
    ~closeOnExit() { file.close(); }
};

}  // namespace

bool isM4aFile(platform::readableFile& file) {
    std::int64_t position = 0;
    if (!file.seekTo(8, position)) return false;
    unsigned char brand[4];
    std::uint32_t delivered = 0;
    return file.read(brand, 4, delivered) && delivered == 4 && isAcceptedBrand(brand);
}

const m4aReader::itemRule m4aReader::itemRules[] = {
    {"\xA9" "alb", &m4aReader::album},
    {"aART", &m4aReader::albumArtist},
    {"\xA9" "ART", &m4aReader::artist},
    {"tmpo", &m4aReader::bpm, 16, 2},
    {"\xA9" "cmt", &m4aReader::comment},
    {"cpil", &m4aReader::compilation},
    {"\xA9" "wrt", &m4aReader::composer},
    {"desc", &m4aReader::description},
    // disk and trkn: two unused bytes, then the number and the total.
    {"disk", &m4aReader::discNumber, 18, 2},
    {"disk", &m4aReader::discTotal, 20, 2},
    {"\xA9" "too", &m4aReader::encoder},
    {"pgap", &m4aReader::gapless},
    {"\xA9" "gen", &m4aReader::genre},
    // The numeric genre is decoded as text into the same field; its code
    // is not mapped to a genre name.
    {"gnre", &m4aReader::genre},
    {"\xA9" "grp", &m4aReader::grouping},
    {"\xA9" "lyr", &m4aReader::lyrics},
    {"soal", &m4aReader::sortAlbum},
    {"soaa", &m4aReader::sortAlbumArtist},
    {"soar", &m4aReader::sortArtist},
    {"soco", &m4aReader::sortComposer},
    {"sonm", &m4aReader::sortName},
    {"sosn", &m4aReader::sortShow},
    {"\xA9" "nam", &m4aReader::title},
    {"trkn", &m4aReader::trackNumber, 18, 2},
    {"trkn", &m4aReader::trackTotal, 20, 2},
    {"tves", &m4aReader::tvEpisode, 16, 4},
    {"tven", &m4aReader::tvEpisodeId},
    {"tvsn", &m4aReader::tvSeason, 16, 4},
    {"tvsh", &m4aReader::tvShow},
    {"\xA9" "day", &m4aReader::year},
};

m4aReader::m4aReader(const char16_t* path) : path(path) {}

m4aReader::~m4aReader() = default;

bool m4aReader::move(std::int64_t distance) {
    if (position + distance < 0) return false;
    position += distance;
    return true;
}

bool m4aReader::readHere(void* out, std::uint32_t count, std::uint32_t& delivered) {
    const bool ok = file.readAt(position, out, count, delivered);
    position += delivered;
    return ok;
}

bool m4aReader::checkFileType() {
    if (!move(8)) return false;
    unsigned char brand[4];
    std::uint32_t delivered = 0;
    const bool readOk = readHere(brand, 4, delivered);
    if (!move(-8 - static_cast<std::int64_t>(delivered))) return false;
    return readOk && delivered == 4 && isAcceptedBrand(brand);
}

int m4aReader::readBoxSize() {
    unsigned char bytes[4];
    std::uint32_t delivered = 0;
    if (!readHere(bytes, 4, delivered) || delivered == 0) return -1;
    if (!move(-static_cast<std::int64_t>(delivered)) || delivered < 4) return -1;
    const std::uint32_t size = bigEndian(bytes, 4);
    // Sizes of 2 GiB or more are not supported; callers take -1 as failure.
    return size > 0x7FFFFFFF ? -1 : static_cast<int>(size);
}

// Leaves the position at the box's start whether or not the type could be
// read, so that a caller that goes on finds the box where it was.
bool m4aReader::readBoxType(char out[5]) {
    if (!move(4)) return false;
    std::uint32_t delivered = 0;
    const bool readOk = readHere(out, 4, delivered);
    if (!move(-4 - static_cast<std::int64_t>(delivered))) return false;
    if (!readOk || delivered < 4) return false;
    out[4] = '\0';
    return true;
}

// Not bounded by the parent: a box missing from its parent is looked for
// through the boxes after it, up to the end of the file. Every step moves
// forward by at least one byte, so the search ends within the file's size.
int m4aReader::findChild(int skip, const char* name) {
    std::int64_t distance = skip;
    for (;;) {
        if (!move(distance) || static_cast<std::uint64_t>(position) > file.size()) return -1;
        const int size = readBoxSize();
        if (size <= 0) return -1;
        char type[5];
        if (!readBoxType(type)) return -1;
        if (std::strcmp(type, name) == 0) return size;
        distance = size;
    }
}

int m4aReader::findMetadataList() {
    if (findChild(0, "moov") < 0 || findChild(8, "udta") < 0) return -1;
    // meta is a full box: version and flags come before its children.
    if (findChild(8, "meta") < 0) return -1;
    return findChild(12, "ilst");
}

void m4aReader::setExtension() {
    const char16_t* name = path;
    for (const char16_t* at = path; *at; ++at)
        if (*at == u'\\' || *at == u'/') name = at + 1;
    for (const char16_t* at = name; *at; ++at) {
        if (*at == u'.') {
            extension = at;
            return;
        }
    }
}

int m4aReader::read() {
    setExtension();
    if (!file.open(path)) return readFailed;
    position = 0;
    closeOnExit closer{file};
    if (!checkFileType()) return readUnsupported;
    const int listSize = findMetadataList();
    if (listSize < 0) return readFailed;
    return walkItems(listSize);
}

// The items are the boxes inside ilst; an item that runs past the list is
// a broken list, so the walk never reads past ilst, and since every data
// box lies inside its item, the bytes decoded never add up to more than
// the file.
int m4aReader::walkItems(int listSize) {
    const std::int64_t content = static_cast<std::int64_t>(listSize) - headerSize;
    std::int64_t visited = 0;
    std::int64_t step = headerSize;
    while (visited < content) {
        if (!move(step)) return readFailed;
        char type[5];
        if (!readBoxType(type)) return readFailed;
        const int size = readBoxSize();
        if (size <= 0 || size > content - visited) return readFailed;
        const bool passedOver = std::strcmp(type, "----") == 0 || std::strcmp(type, "free") == 0;
        if (!passedOver && !decodeItem(type, size)) return readFailed;
        visited += size;
        step = size;
    }
    return readOk;
}

bool m4aReader::decodeItem(const char* type, int itemSize) {
    if (!move(headerSize)) return false;
    const int D = readBoxSize();
    if (D <= 0) return false;
    char childType[5];
    // Only a data child is decoded; free-form items begin with mean.
    if (readBoxType(childType) && std::strcmp(childType, "data") == 0) {
        try {
            for (const itemRule& rule : itemRules) {
                if (std::strcmp(rule.type, type) != 0) continue;
                if (D > itemSize - headerSize) throw readFailed;
                decodeRule(rule, D);
            }
        } catch (...) {
            return false;
        }
    }
    return move(-headerSize);
}

void m4aReader::decodeRule(const itemRule& rule, int D) {
    switch (rule.kind) {
    case itemKind::text: this->*rule.text = readDataText(D); break;
    case itemKind::flag: this->*rule.flag = readDataFlag(D); break;
    case itemKind::number: this->*rule.number = readDataNumber(D, rule.offset, rule.width); break;
    }
}

bool m4aReader::readDataFlag(int D) {
    return readDataNumber(D, dataValueOffset, 1) == 1;
}

int m4aReader::readDataNumber(int D, int offset, int width) {
    if (D < offset + width) throw -1;
    if (!move(offset)) throw -1;
    unsigned char bytes[4];
    std::uint32_t delivered = 0;
    const bool readOk = readHere(bytes, static_cast<std::uint32_t>(width), delivered);
    if (!move(-offset - static_cast<std::int64_t>(delivered))) throw -1;
    if (!readOk || delivered < static_cast<std::uint32_t>(width)) throw -1;
    // A 32-bit count with its top bit set keeps its bits, as a negative.
    return static_cast<std::int32_t>(bigEndian(bytes, width));
}

std::u16string m4aReader::readDataText(int D) {
    const int n = D - dataValueOffset;
    if (n <= 0) return {};
    // No real tag comes near this; a bigger one would cost several copies
    // of itself on the way to a file name.
    if (n > maxTextBytes) throw readFailed;
    // A size that cannot fit in the rest of the file must not make us
    // allocate it: a bogus 2 GiB box would otherwise cost 2 GiB.
    if (static_cast<std::uint64_t>(position) + dataValueOffset + static_cast<std::uint64_t>(n) > file.size())
        throw readFailed;
    if (!move(dataValueOffset)) throw readFailed;
    std::vector<char> bytes(static_cast<std::size_t>(n));
    std::uint32_t delivered = 0;
    const bool readOk = readHere(bytes.data(), static_cast<std::uint32_t>(n), delivered);
    if (!move(-dataValueOffset - static_cast<std::int64_t>(delivered))) throw readFailed;
    if (!readOk || delivered < static_cast<std::uint32_t>(n)) throw readFailed;
    std::u16string text = platform::fromUtf8(std::string_view(bytes.data(), bytes.size()));
    text.erase(std::remove_if(text.begin(), text.end(), [](char16_t u) { return !keepsUnit(u); }),
               text.end());
    return text;
}
