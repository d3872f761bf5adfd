#include "id3Tag.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "bytes.h"
#include "platform/text.h"
#include "tagText.h"

namespace {

constexpr std::uint32_t headerSize = 10;
// The largest frame read: bigger text frames are stepped over, so that
// memory stays small whatever a tag claims.
constexpr std::uint32_t frameReadLimit = 1024 * 1024;

// Seven bits a byte; false when a byte has its top bit set.
bool syncsafe(const unsigned char* b, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (b[i] & 0x80) return false;
        value = (value << 7) | b[i];
    }
    return true;
}

// Every 0xFF 0x00 becomes 0xFF.
std::string undoUnsync(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
    }
    return out;
}

// The body of a tag (all after its 10-byte header, up to its end or the
// file's), read from the file as it is or, for a tag unsynchronised as a
// whole, with every 0xFF 0x00 read as 0xFF. The latter steps forward
// through the file with a few KiB in hand and never holds the tag, whose
// cover art may be megabytes: its frames are read in order, so a read
// seldom goes back.
class tagBody {
public:
    tagBody(windowedFile& file, std::uint64_t start, std::uint64_t length)
        : file(file), start(start), length(length) {}

    std::uint64_t size() const { return undoing ? undoneSize : length; }

    bool read(std::uint64_t offset, void* out, std::uint32_t count) {
        if (offset > size() || count > size() - offset) return false;
        if (!undoing) {
            std::uint32_t delivered = 0;
            return file.readAt(static_cast<std::int64_t>(start + offset), out, count, delivered) &&
                   delivered == count;
        }
        if (offset < logical) logical = raw = 0;
        return step(nullptr, offset - logical) && step(static_cast<unsigned char*>(out), count);
    }

    // From now on reads see the bytes with the unsynchronisation undone;
    // one pass over the tag learns their number.
    bool undoUnsynchronisation() {
        undoing = true;
        while (raw < length)
            if (!step(nullptr, 1)) return false;
        undoneSize = logical;
        logical = raw = 0;
        return true;
    }

private:
    static constexpr int atEnd = -1, failed = -2;

    // Moves count undone bytes on, copying them to out unless it is null.
    bool step(unsigned char* out, std::uint64_t count) {
        for (; count > 0; --count, ++logical) {
            const int b = rawByte(raw);
            if (b < 0) return false;
            ++raw;
            if (b == 0xFF) {
                const int next = rawByte(raw);
                if (next == failed) return false;
                if (next == 0) ++raw;
            }
            if (out) *out++ = static_cast<unsigned char>(b);
        }
        return true;
    }

    int rawByte(std::uint64_t at) {
        if (at >= length) return atEnd;
        if (at < bufferStart || at >= bufferStart + bufferCount) {
            const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(sizeof buffer, length - at));
            std::uint32_t delivered = 0;
            if (!file.readAt(static_cast<std::int64_t>(start + at), buffer, count, delivered) || delivered != count)
                return failed;
            bufferStart = at;
            bufferCount = count;
        }
        return buffer[at - bufferStart];
    }

    windowedFile& file;
    std::uint64_t start;
    std::uint64_t length;
    bool undoing = false;
    std::uint64_t undoneSize = 0;
    std::uint64_t logical = 0, raw = 0;  // where the undone reading stands
    unsigned char buffer[4096];
    std::uint64_t bufferStart = 0;
    std::uint32_t bufferCount = 0;
};

std::u16string utf16Text(std::string_view b, bytes::byteOrder assumed) {
    auto at = reinterpret_cast<const unsigned char*>(b.data());
    std::size_t count = b.size();
    const bytes::byteOrder order = bytes::takeByteOrderMark(at, count, assumed);
    std::u16string text = bytes::utf16(at, count, order);
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

// The first value of a text in one of the four encodings: 0 Latin-1,
// 1 UTF-16 with a byte-order mark (without one, little-endian, as the
// taggers that leave it out write), 2 UTF-16 big-endian, 3 UTF-8. Several
// values are NUL-separated; the first is taken.
std::u16string decodeText(int encoding, std::string_view b) {
    switch (encoding) {
    case 0: return fromLatin1(b.substr(0, b.find('\0')));
    case 1: return utf16Text(b, bytes::byteOrder::little);
    case 2: return utf16Text(b, bytes::byteOrder::big);
    case 3: return platform::fromUtf8(b.substr(0, b.find('\0')));
    default: return {};
    }
}

// Just past the NUL that ends a text starting at from; npos without one.
std::size_t pastTerminator(int encoding, std::string_view b, std::size_t from) {
    if (encoding == 1 || encoding == 2) {
        for (std::size_t at = from; at + 1 < b.size(); at += 2)
            if (b[at] == '\0' && b[at + 1] == '\0') return at + 2;
        return std::string_view::npos;
    }
    const std::size_t nul = b.find('\0', from);
    return nul == std::string_view::npos ? nul : nul + 1;
}

const char* const genreNames[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "Alternative Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
    "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebop", "Latin", "Revival", "Celtic", "Bluegrass",
    "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
    "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A Cappella", "Euro-House", "Dance Hall"};
constexpr int genreCount = sizeof genreNames / sizeof genreNames[0];

std::u16string genreName(int code) {
    return code >= 0 && code < genreCount ? fromLatin1(genreNames[code]) : std::u16string{};
}

bool allDigits(std::u16string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t u) { return u >= u'0' && u <= u'9'; });
}

// TCON: a name, a number of the ID3v1 list ("17"), or the older "(17)" with
// an optional name after it, which then wins.
std::u16string genreText(const std::u16string& text) {
    std::size_t stop = 0;
    if (allDigits(text)) return genreName(leadingNumber(text, stop));
    if (text.size() > 2 && text[0] == u'(') {
        const std::size_t close = text.find(u')');
        if (close != std::u16string::npos && allDigits(std::u16string_view(text).substr(1, close - 1))) {
            const std::u16string after = text.substr(close + 1);
            return isBlankText(after) ? genreName(leadingNumber(text.substr(1), stop)) : after;
        }
    }
    return text;
}

enum class frameKind { text, pair, number, flag, described, genre };

struct frameRule {
    const char* id;     // 2.3 and 2.4
    const char* oldId;  // 2.2
    frameKind kind;
    std::u16string trackFields::*text = nullptr;
    int trackFields::*number = nullptr;
    int trackFields::*total = nullptr;
};

const frameRule frameRules[] = {
    {"TIT2", "TT2", frameKind::text, &trackFields::title},
    {"TPE1", "TP1", frameKind::text, &trackFields::artist},
    {"TPE2", "TP2", frameKind::text, &trackFields::albumArtist},
    {"TALB", "TAL", frameKind::text, &trackFields::album},
    {"TCOM", "TCM", frameKind::text, &trackFields::composer},
    {"TIT1", "TT1", frameKind::text, &trackFields::grouping},
    {"TYER", "TYE", frameKind::text, &trackFields::year},
    {"TDRC", "", frameKind::text, &trackFields::year},
    {"TSSE", "TSS", frameKind::text, &trackFields::encoder},
    {"TSOA", "TSA", frameKind::text, &trackFields::sortAlbum},
    {"TSOP", "TSP", frameKind::text, &trackFields::sortArtist},
    {"TSO2", "TS2", frameKind::text, &trackFields::sortAlbumArtist},
    {"TSOT", "TST", frameKind::text, &trackFields::sortName},
    {"TSOC", "TSC", frameKind::text, &trackFields::sortComposer},
    {"TCON", "TCO", frameKind::genre, &trackFields::genre},
    {"TRCK", "TRK", frameKind::pair, nullptr, &trackFields::trackNumber, &trackFields::trackTotal},
    {"TPOS", "TPA", frameKind::pair, nullptr, &trackFields::discNumber, &trackFields::discTotal},
    {"TBPM", "TBP", frameKind::number, nullptr, &trackFields::bpm},
    {"TCMP", "TCP", frameKind::flag},
    {"COMM", "COM", frameKind::described, &trackFields::comment},
    {"USLT", "ULT", frameKind::described, &trackFields::lyrics},
};

const frameRule* ruleFor(const char* id, int major) {
    for (const frameRule& rule : frameRules)
        if (std::strcmp(major == 2 ? rule.oldId : rule.id, id) == 0) return &rule;
    return nullptr;
}

// A frame's value, after its encoding byte (and, for COMM and USLT, the
// language and the description).
void applyFrame(const frameRule& rule, std::string_view body, trackFields& into) {
    if (body.empty()) return;
    const int encoding = static_cast<unsigned char>(body[0]);
    if (rule.kind == frameKind::described) {
        if (body.size() < 4) return;
        const std::size_t textStart = pastTerminator(encoding, body, 4);
        if (textStart == std::string_view::npos) return;
        // iTunes keeps its own data (iTunNORM, iTunSMPB, …) in comments.
        const std::u16string description = decodeText(encoding, body.substr(4, textStart - 4));
        if (description.compare(0, 4, u"iTun") == 0) return;
        into.fill(rule.text, decodeText(encoding, body.substr(textStart)));
        return;
    }
    const std::u16string text = cleanTagText(decodeText(encoding, body.substr(1)));
    std::size_t stop = 0;
    switch (rule.kind) {
    case frameKind::text: into.fill(rule.text, text); break;
    case frameKind::genre: into.fill(rule.text, genreText(text)); break;
    case frameKind::number: into.fill(rule.number, leadingNumber(text, stop)); break;
    case frameKind::pair:
        into.fill(rule.number, leadingNumber(text, stop));
        if (stop < text.size() && text[stop] == u'/')
            into.fill(rule.total, leadingNumber(std::u16string_view(text).substr(stop + 1), stop));
        break;
    case frameKind::flag: into.compilation = into.compilation || text == u"1"; break;
    case frameKind::described: break;
    }
}

bool isIdCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

class frameWalk {
public:
    frameWalk(tagBody& body, int major, bool unsynchronised, trackFields& into)
        : body(body), major(major), unsynchronised(unsynchronised), into(into) {}

    tagOutcome walk(std::uint64_t at) {
        const std::uint32_t header = major == 2 ? 6 : 10;
        const int idLength = major == 2 ? 3 : 4;
        while (at + header <= body.size()) {
            unsigned char h[10];
            if (!body.read(at, h, header)) return tagOutcome::broken;
            if (h[0] == 0) return tagOutcome::whole;  // padding
            char id[5] = {};
            for (int i = 0; i < idLength; ++i) {
                if (!isIdCharacter(static_cast<char>(h[i]))) return tagOutcome::broken;
                id[i] = static_cast<char>(h[i]);
            }
            const std::uint64_t size = frameSize(h, at);
            const std::uint64_t content = at + header;
            if (size > body.size() - content) return tagOutcome::broken;
            const frameRule* rule = ruleFor(id, major);
            if (rule && size > 0 && size <= frameReadLimit && !readFrame(*rule, h, content, size))
                return tagOutcome::broken;
            at = content + size;
        }
        return tagOutcome::whole;
    }

private:
    // 2.4 sizes are syncsafe, but some taggers wrote plain integers: the
    // reading that lands on the next frame header (or padding, or the
    // tag's end) is the one meant.
    std::uint64_t frameSize(const unsigned char* h, std::uint64_t at) {
        if (major == 2) return bytes::bigEndian(h + 3, 3);
        const std::uint32_t plain = bytes::bigEndian(h + 4, 4);
        if (major == 3) return plain;
        std::uint32_t safe = 0;
        if (!syncsafe(h + 4, safe)) return plain;
        if (safe == plain || landsOnFrame(at + 10 + safe)) return safe;
        return landsOnFrame(at + 10 + plain) ? plain : safe;
    }

    bool landsOnFrame(std::uint64_t at) {
        if (at == body.size()) return true;
        if (at > body.size()) return false;
        unsigned char next[4];
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(4, body.size() - at));
        if (!body.read(at, next, n)) return false;
        if (next[0] == 0) return true;
        return n == 4 &&
               std::all_of(next, next + 4, [](unsigned char c) { return isIdCharacter(static_cast<char>(c)); });
    }

    bool readFrame(const frameRule& rule, const unsigned char* h, std::uint64_t content, std::uint64_t size) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (!body.read(content, bytes.data(), static_cast<std::uint32_t>(size))) return false;
        std::size_t skip = 0;
        bool frameUnsync = false;
        if (major == 3) {
            const unsigned char flags = h[9];
            if (flags & 0xC0) return true;  // compressed or encrypted: not read
            if (flags & 0x20) skip = 1;     // group byte
        } else if (major == 4) {
            const unsigned char flags = h[9];
            if (flags & 0x0C) return true;  // compressed or encrypted: not read
            if (flags & 0x40) skip += 1;    // group byte
            if (flags & 0x01) skip += 4;    // data length indicator
            frameUnsync = (flags & 0x02) || unsynchronised;
        }
        if (skip > bytes.size()) return true;
        bytes.erase(0, skip);
        if (frameUnsync) bytes = undoUnsync(bytes);
        applyFrame(rule, bytes, into);
        return true;
    }

    tagBody& body;
    int major;
    bool unsynchronised;
    trackFields& into;
};

// Where the frames begin after an extended header, whose size counts
// itself in 2.4 but not in 2.3; 0 when it cannot be.
std::uint64_t pastExtendedHeader(tagBody& body, int major) {
    unsigned char b[4];
    if (!body.read(0, b, 4)) return 0;
    if (major == 3) {
        const std::uint64_t after = 4 + std::uint64_t{bytes::bigEndian(b, 4)};
        return after <= body.size() ? after : 0;
    }
    std::uint32_t size = 0;
    if (!syncsafe(b, size) || size < 6 || size > body.size()) return 0;
    return size;
}

}  // namespace

id3v2Result readId3v2(windowedFile& file, std::uint64_t start, std::uint64_t limit, trackFields& into) {
    id3v2Result result;
    unsigned char h[headerSize];
    if (!file.readExactly(start, h, headerSize) || std::memcmp(h, "ID3", 3) != 0) return result;
    const int major = h[3];
    const unsigned char flags = h[5];
    std::uint32_t size = 0;
    result.outcome = tagOutcome::broken;
    result.end = start + headerSize;
    if (!syncsafe(h + 6, size)) return result;
    result.end += size + ((major == 4 && (flags & 0x10)) ? headerSize : 0);
    if (major < 2 || major > 4 || (major == 2 && (flags & 0x40))) return result;  // unknown, or 2.2 compressed

    const std::uint64_t bodyStart = start + headerSize;
    const std::uint64_t claimedEnd = bodyStart + size;
    const std::uint64_t bodyEnd = std::min({claimedEnd, limit, file.size()});
    if (bodyEnd < bodyStart) return result;
    tagBody body(file, bodyStart, bodyEnd - bodyStart);
    const bool unsynchronised = (flags & 0x80) != 0;
    // Before 2.4 the frame sizes count the bytes with the unsynchronisation
    // undone, so the frames are read through it.
    if (unsynchronised && major < 4 && !body.undoUnsynchronisation()) return result;
    std::uint64_t framesStart = 0;
    if (major >= 3 && (flags & 0x40)) {
        framesStart = pastExtendedHeader(body, major);
        if (framesStart == 0) return result;
    }
    result.outcome = frameWalk(body, major, unsynchronised, into).walk(framesStart);
    if (bodyEnd < claimedEnd) result.outcome = tagOutcome::broken;
    return result;
}

bool readId3v1(windowedFile& file, std::uint64_t notBefore, trackFields& into) {
    const std::uint64_t size = file.size();
    if (size < 128 || size - 128 < notBefore) return false;
    char tag[128];
    if (!file.readExactly(size - 128, tag, 128) || std::memcmp(tag, "TAG", 3) != 0) return false;
    // Latin-1, padded with NULs or blanks.
    auto field = [&](int offset, int width) {
        std::string_view text(tag + offset, static_cast<std::size_t>(width));
        text = text.substr(0, text.find('\0'));
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return fromLatin1(text);
    };
    const auto trackByte = static_cast<unsigned char>(tag[126]);
    const bool v11 = tag[125] == '\0' && trackByte != 0;
    into.fill(&trackFields::title, field(3, 30));
    into.fill(&trackFields::artist, field(33, 30));
    into.fill(&trackFields::album, field(63, 30));
    into.fill(&trackFields::year, field(93, 4));
    into.fill(&trackFields::comment, field(97, v11 ? 28 : 30));
    if (v11) into.fill(&trackFields::trackNumber, trackByte);
    into.fill(&trackFields::genre, genreName(static_cast<unsigned char>(tag[127])));
    return true;
}
