#include "m4aReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "bytes.h"
#include "mediaKind.h"
#include "platform/text.h"
#include "tagText.h"

namespace {

constexpr int headerSize = 8;
// A data box: header, type indicator, locale, then the value.
constexpr int dataValueOffset = 16;
// No real tag comes near this, for one text or for all of a track's
// texts together; more would cost several copies of itself on the way to a
// file name, and a few such texts would hold hundreds of megabytes.
constexpr int maxTextBytes = 16 << 20;

bool isAcceptedBrand(const unsigned char brand[4]) {
    return std::memcmp(brand, "M4A ", 4) == 0 || std::memcmp(brand, "M4V ", 4) == 0;
}

// The reader keeps its own window between reads, so it closes the file
// however read() leaves: between reads it holds no system resource.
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

bool isMp4File(platform::readableFile& file) {
    std::int64_t position = 0;
    if (!file.seekTo(0, position)) return false;
    unsigned char header[8];
    std::uint32_t delivered = 0;
    std::uint64_t size = 0;
    return file.size(size) && file.read(header, 8, delivered) && beginsLikeMp4(header, delivered, size);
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

m4aReader::m4aReader(const char16_t* path, m4aReading reading) : path(path), reading(reading) {}

m4aReader::~m4aReader() = default;

bool m4aReader::move(std::int64_t distance) {
    if (position + distance < 0) return false;
    position += distance;
    return true;
}

bool m4aReader::readHere(void* out, std::uint32_t count, std::uint32_t& delivered) {
    const bool ok = file->readAt(position, out, count, delivered);
    position += delivered;
    return ok;
}

bool m4aReader::checkFileType() {
    unsigned char bytes[12];
    std::uint32_t delivered = 0;
    if (!file->readAt(0, bytes, sizeof bytes, delivered)) return false;
    if (reading == m4aReading::windowsProgram) return delivered == 12 && isAcceptedBrand(bytes + 8);
    return beginsLikeMp4(bytes, delivered, file->size());
}

// The header at `at`, by the rules of the reading; false when it cannot be
// read or breaks them. In the whole-library reading a box that may hold
// what is wanted (a box on the path to the items, or an item) and runs
// past the end of a parent that reaches the file's end is cut there: the
// file was cut short or its sizes overrun it, and what lies inside is
// still read.
bool m4aReader::readHeader(std::int64_t at, std::int64_t parentEnd, box& out, bool mayBeCut) {
    out = box{};
    unsigned char header[16];
    std::uint32_t delivered = 0;
    if (!file->readAt(at, header, 8, delivered) || delivered < 4) return false;
    out.typeRead = delivered == 8;
    if (out.typeRead) std::memcpy(out.type, header + 4, 4);
    const std::uint32_t size = bytes::be32(header);
    if (reading == m4aReading::windowsProgram) {
        // Sizes of 2 GiB or more are not supported, nor the 64-bit form.
        if (size == 0 || size > 0x7FFFFFFF) return false;
        out.end = at + size;
        out.content = at + headerSize;
        return true;
    }
    if (delivered < 8) return false;
    std::uint64_t length = size;
    out.content = at + headerSize;
    if (size == 1) {
        if (!file->readExactly(static_cast<std::uint64_t>(at + 8), header + 8, 8)) return false;
        length = bytes::be64(header + 8);
        out.content = at + 2 * headerSize;
    } else if (size == 0) {
        length = static_cast<std::uint64_t>(parentEnd - at);
    }
    if (length < static_cast<std::uint64_t>(out.content - at)) return false;
    if (length > static_cast<std::uint64_t>(parentEnd - at)) {
        if (!mayBeCut || parentEnd != static_cast<std::int64_t>(file->size()) || out.content > parentEnd)
            return false;
        out.cut = true;
        length = static_cast<std::uint64_t>(parentEnd - at);
    }
    out.end = at + static_cast<std::int64_t>(length);
    return true;
}

// In the Windows program's reading a box missing from its parent is looked
// for through the boxes after it, up to the end of the file; every step
// moves on by at least one byte, so the search ends within the file's size.
bool m4aReader::findChild(std::int64_t from, std::int64_t parentEnd, const char* name, box& found) {
    const bool bounded = reading == m4aReading::anyMp4;
    const auto fileEnd = static_cast<std::int64_t>(file->size());
    const std::int64_t end = bounded ? parentEnd : fileEnd;
    for (std::int64_t at = from; at <= fileEnd && (!bounded || at < end); at = found.end) {
        if (!readHeader(at, end, found, true) || !found.typeRead) return false;
        if (std::memcmp(found.type, name, 4) == 0) return true;
    }
    return false;
}

// Some taggers write meta without the version and flags of a full box:
// four zero bytes after its header are taken as them, anything else as
// the size of its first child.
std::int64_t m4aReader::metaChildren(const box& meta) {
    if (reading == m4aReading::windowsProgram) return meta.content + 4;
    unsigned char bytes[4];
    const bool full = file->readExactly(static_cast<std::uint64_t>(meta.content), bytes, 4) && bytes::be32(bytes) == 0;
    return full ? meta.content + 4 : meta.content;
}

bool m4aReader::findMetadataList(box& list) {
    const auto fileEnd = static_cast<std::int64_t>(file->size());
    box moov, udta, meta;
    const bool found = findChild(0, fileEnd, "moov", moov) && findChild(moov.content, moov.end, "udta", udta) &&
                       findChild(udta.content, udta.end, "meta", meta) &&
                       findChild(metaChildren(meta), meta.end, "ilst", list);
    list.cut = list.cut || moov.cut || udta.cut || meta.cut;
    return found;
}

// A path without a '.' leaves the extension as it was.
void m4aReader::setExtension() {
    std::u16string found = extensionOf(path);
    if (!found.empty()) extension = std::move(found);
}

int m4aReader::read() {
    setExtension();
    if (!ownFile.open(path)) return readFailed;
    closeOnExit closer{ownFile};
    return readOpenFile();
}

int m4aReader::readFrom(platform::readableFile& opened) {
    setExtension();
    if (!ownFile.attach(opened)) return readFailed;
    closeOnExit closer{ownFile};
    return readOpenFile();
}

int m4aReader::readSniffed(windowedFile& sniffed) {
    setExtension();
    file = &sniffed;
    const int result = readOpenFile();
    file = &ownFile;
    return result;
}

int m4aReader::readOpenFile() {
    position = 0;
    textBytesLeft = maxTextBytes;
    if (!checkFileType()) return readUnsupported;
    box list;
    if (!findMetadataList(list)) return readFailed;
    // A list cut at the file's end had its items inside the file read;
    // the file is no whole one all the same.
    const int result = walkItems(list);
    return list.cut ? readFailed : result;
}

// The items are the boxes inside ilst; an item that runs past the list is
// a broken list, so the walk never reads past ilst, and since every data
// box decoded lies inside its item, the bytes decoded never add up to more
// than the file.
int m4aReader::walkItems(const box& list) {
    box item;
    for (std::int64_t at = list.content; at < list.end; at = item.end) {
        // An item cut at the file's end is passed over, and none can follow it.
        if (!readHeader(at, list.end, item, true) || !item.typeRead || item.end > list.end) return readFailed;
        if (item.cut) return readFailed;
        const bool passedOver = std::strcmp(item.type, "----") == 0 || std::strcmp(item.type, "free") == 0;
        if (!passedOver && !decodeItem(item)) return readFailed;
    }
    return readOk;
}

// Only a data child is decoded; free-form items begin with mean. In the
// Windows program's reading the first child is read where it would start
// even when the item is too small to hold one (it is then the next item's
// header, which is no data box); a child whose type cannot be read is
// passed over.
bool m4aReader::decodeItem(const box& item) {
    const bool bounded = reading == m4aReading::anyMp4;
    if (bounded && item.end - item.content < headerSize) return true;
    box child;
    if (!readHeader(item.content, bounded ? item.end : static_cast<std::int64_t>(file->size()), child)) return false;
    if (!child.typeRead || std::memcmp(child.type, "data", 4) != 0) return true;
    // The values lie at fixed offsets from a data box's 8-byte header; a
    // 64-bit header is 8 bytes longer, so they are counted from 8 bytes on.
    position = child.content - headerSize;
    const std::int64_t D = child.end - position;
    try {
        // Every rule's type is four bytes, none of them NUL: comparing the
        // four bytes is comparing the texts, without a call per rule.
        for (const itemRule& rule : itemRules) {
            if (std::memcmp(rule.type, item.type, 4) != 0) continue;
            if (child.end > item.end || !decodeRule(rule, D)) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;  // a text that memory cannot hold is a failed read
    }
    return true;
}

bool m4aReader::decodeRule(const itemRule& rule, std::int64_t D) {
    switch (rule.kind) {
    case itemKind::text: return readDataText(D, this->*rule.text);
    case itemKind::flag: return readDataFlag(D, this->*rule.flag);
    case itemKind::number: return readDataNumber(D, rule.offset, rule.width, this->*rule.number);
    }
    return false;
}

bool m4aReader::readDataFlag(std::int64_t D, bool& flag) {
    std::int32_t value = 0;
    if (!readDataNumber(D, dataValueOffset, 1, value)) return false;
    flag = value == 1;
    return true;
}

bool m4aReader::readDataNumber(std::int64_t D, int offset, int width, std::int32_t& number) {
    if (D < offset + width) return false;
    if (!move(offset)) return false;
    unsigned char bytes[4];
    std::uint32_t delivered = 0;
    const bool readOk = readHere(bytes, static_cast<std::uint32_t>(width), delivered);
    if (!move(-offset - static_cast<std::int64_t>(delivered))) return false;
    if (!readOk || delivered < static_cast<std::uint32_t>(width)) return false;
    // A 32-bit count with its top bit set keeps its bits, as a negative.
    number = static_cast<std::int32_t>(bytes::bigEndian(bytes, width));
    return true;
}

bool m4aReader::readDataText(std::int64_t D, std::u16string& text) {
    const std::int64_t n = D - dataValueOffset;
    if (n <= 0) {
        text.clear();
        return true;
    }
    if (n > textBytesLeft) return false;
    textBytesLeft -= n;
    // A size that cannot fit in the rest of the file must not make us
    // allocate it: a bogus 2 GiB box would otherwise cost 2 GiB.
    if (static_cast<std::uint64_t>(position) + dataValueOffset + static_cast<std::uint64_t>(n) > file->size())
        return false;
    if (!move(dataValueOffset)) return false;
    std::vector<char> bytes(static_cast<std::size_t>(n));
    std::uint32_t delivered = 0;
    const bool readOk = readHere(bytes.data(), static_cast<std::uint32_t>(n), delivered);
    if (!move(-dataValueOffset - static_cast<std::int64_t>(delivered))) return false;
    if (!readOk || delivered < static_cast<std::uint32_t>(n)) return false;
    text = cleanTagText(platform::fromUtf8(std::string_view(bytes.data(), bytes.size())));
    return true;
}
