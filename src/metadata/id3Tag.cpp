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
        if (!undoing) return file.readExactly(start + offset, out, count);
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
            if (!file.readExactly(start + at, buffer, count)) return failed;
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

// The rule of a frame by its identifier; the three-letter 2.2
// identifiers have their own column.
const frameRule* ruleFor(const char* id, bool oldId) {
    for (const frameRule& rule : frameRules)
        if (std::strcmp(oldId ? rule.oldId : rule.id, id) == 0) return &rule;
    return nullptr;
}

// Every frame identifier of the standards (2.3 and 2.4, then 2.2) and the
// ones iTunes adds, in order, each with a blank after it: the reader knows
// these frames even where it passes them over, so they tell a frame header
// from bytes that only look like one.
constexpr std::string_view knownIds =
    "AENC APIC ASPI COMM COMR ENCR EQU2 EQUA ETCO GEOB GRID GRP1 IPLS LINK MCDI MLLT MVIN MVNM OWNE PCNT PCST "
    "POPM POSS PRIV RBUF RVA2 RVAD RVRB SEEK SIGN SYLT SYTC TALB TBPM TCAT TCMP TCOM TCON TCOP TDAT TDEN TDES "
    "TDLY TDOR TDRC TDRL TDTG TENC TEXT TFLT TGID TIME TIPL TIT1 TIT2 TIT3 TKEY TLAN TLEN TMCL TMED TMOO TOAL "
    "TOFN TOLY TOPE TORY TOWN TPE1 TPE2 TPE3 TPE4 TPOS TPRO TPUB TRCK TRDA TRSN TRSO TSIZ TSO2 TSOA TSOC TSOP "
    "TSOT TSRC TSSE TSST TXXX TYER UFID USER USLT WCOM WCOP WFED WOAF WOAR WOAS WORS WPAY WPUB WXXX ";
constexpr std::string_view knownOldIds =
    "BUF CNT COM CRA CRM EQU ETC GEO IPL LNK MCI MLL PIC POP REV RVA SLT STC TAL TBP TCM TCO TCP TCR TDA TDY "
    "TEN TFT TIM TKE TLA TLE TMT TOA TOF TOL TOR TOT TP1 TP2 TP3 TP4 TPA TPB TRC TRD TRK TS2 TSA TSC TSI TSP "
    "TSS TST TT1 TT2 TT3 TXT TXX TYE UFI ULT WAF WAR WAS WCM WCP WPB WXX ";

bool isKnownId(const char* id, bool oldId) {
    const std::string_view list = oldId ? knownOldIds : knownIds;
    const std::size_t width = oldId ? 4 : 5;  // the identifier and its blank
    const std::string_view wanted(id, width - 1);
    std::size_t low = 0, high = list.size() / width;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const int order = list.substr(middle * width, width - 1).compare(wanted);
        if (order == 0) return true;
        if (order < 0) low = middle + 1;
        else high = middle;
    }
    return false;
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
    case frameKind::pair: into.fillPair(rule.number, rule.total, text); break;
    case frameKind::flag: into.compilation = into.compilation || text == u"1"; break;
    case frameKind::described: break;
    }
}

bool isIdCharacter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// A frame header as the walk reads it.
struct frameHeader {
    bool padding = false;  // a zero where the identifier would begin
    char id[5] = {};
    // A three-letter identifier of 2.2: in a 2.2 tag, or, as iTunes wrote
    // them, padded with a NUL in a 2.3 or 2.4 tag.
    bool oldId = false;
    bool regular = false;    // letters A-Z and digits only: a frame of the standard's form
    bool printable = false;  // printable ASCII: a tagger's own frame ("Date", "tit2") at least
    std::uint64_t size = 0;
    bool sizesDiffer = false;  // a 2.4 size whose two readings differ
};

class frameWalk {
public:
    frameWalk(tagBody& body, int major, bool unsynchronised, trackFields& into)
        : body(body), major(major), unsynchronised(unsynchronised), into(into) {}

    // A frame that the reader knows at `at`, with a size that fits the tag.
    bool beginsFrame(std::uint64_t at) {
        frameHeader f;
        return readHeader(at, f) && !f.padding && f.regular && isKnownId(f.id, f.oldId) &&
               f.size <= body.size() - at - headerLength();
    }

    // Every frame from `at` on. 2.4 sizes are syncsafe, but iTunes and
    // other taggers wrote plain integers. For a whole tag, the reading under
    // which the frames line up is the one meant: every header a frame, and
    // the last ending at the tag's end or its padding; where both or
    // neither line up, the one that meets more frames the reader knows, and
    // syncsafe on a tie. The syncsafe reading comes first, and settles it
    // alone when its frames line up and are all known, or when every size
    // reads alike both ways.
    tagOutcome walk(std::uint64_t at) {
        framesSeen safe;
        if (major != 4) return pass(at, into, safe);
        plainSizes = false;
        trackFields safeFields;
        const tagOutcome safeOutcome = pass(at, safeFields, safe);
        if (!safe.sizesDiffer || (safe.lineUp && safe.allKnown)) {
            into.fillFrom(safeFields);
            return safeOutcome;
        }
        plainSizes = true;
        framesSeen plain;
        trackFields plainFields;
        const tagOutcome plainOutcome = pass(at, plainFields, plain);
        const bool usePlain = plain.lineUp != safe.lineUp ? plain.lineUp : plain.known > safe.known;
        into.fillFrom(usePlain ? plainFields : safeFields);
        return usePlain ? plainOutcome : safeOutcome;
    }

private:
    std::uint32_t headerLength() const { return major == 2 ? 6 : 10; }

    bool readHeader(std::uint64_t at, frameHeader& f) {
        unsigned char h[10];
        if (!body.read(at, h, headerLength())) return false;
        if (h[0] == 0) {
            f.padding = true;
            return true;
        }
        const bool nulPadded = major > 2 && h[3] == 0;
        f.oldId = major == 2 || nulPadded;
        const int idLength = f.oldId ? 3 : 4;
        std::memcpy(f.id, h, static_cast<std::size_t>(idLength));
        f.regular = std::all_of(h, h + idLength, isIdCharacter);
        f.printable = std::all_of(h, h + idLength, isPrintable);
        flags = major == 2 ? 0 : h[9];
        if (major == 2) {
            f.size = bytes::bigEndian(h + 3, 3);
            return true;
        }
        const std::uint32_t plain = bytes::bigEndian(h + 4, 4);
        std::uint32_t safe = plain;
        const bool isSyncsafe = major == 4 && syncsafe(h + 4, safe);
        f.sizesDiffer = major == 4 && safe != plain;
        // Bytes with a top bit set are no syncsafe size: only the plain
        // reading is left for them.
        f.size = (major == 3 || plainSizes || !isSyncsafe) ? plain : safe;
        return true;
    }

    struct framesSeen {
        bool lineUp = false;       // the frames ended at the tag's end or its padding
        int known = 0;             // frames met whose identifiers the reader knows
        bool allKnown = true;      // and no other
        bool sizesDiffer = false;  // a 2.4 size whose two readings differ
    };

    // The frames from `at` on under the current reading of sizes, those
    // the reader knows read into fields. A frame whose identifier is not of
    // the standard's form but printable (a tagger's own) is passed over like
    // an unknown one; only a header that is none or a size past the tag ends
    // the walk as broken.
    tagOutcome pass(std::uint64_t at, trackFields& fields, framesSeen& seen) {
        while (at + headerLength() <= body.size()) {
            frameHeader f;
            if (!readHeader(at, f)) return tagOutcome::broken;
            if (f.padding) break;
            const std::uint64_t content = at + headerLength();
            if (!f.printable || f.size > body.size() - content) return tagOutcome::broken;
            const frameRule* rule = f.regular ? ruleFor(f.id, f.oldId) : nullptr;
            // Only a 2.4 tag's choice of sizes asks which frames are known.
            if (major == 4) {
                const bool known = rule || (f.regular && isKnownId(f.id, f.oldId));
                seen.sizesDiffer = seen.sizesDiffer || f.sizesDiffer;
                seen.known += known;
                seen.allKnown = seen.allKnown && known;
            }
            if (rule && f.size > 0 && f.size <= frameReadLimit && !readFrame(*rule, content, f.size, fields))
                return tagOutcome::broken;
            at = content + f.size;
        }
        seen.lineUp = at == body.size() || zerosFrom(at);
        return tagOutcome::whole;
    }

    // Padding: zeros, ten of them or to the tag's end. A single zero is no
    // proof, as UTF-16 text holds one in every other byte.
    bool zerosFrom(std::uint64_t at) {
        unsigned char b[10];
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(sizeof b, body.size() - at));
        return body.read(at, b, n) && std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
    }

    bool readFrame(const frameRule& rule, std::uint64_t content, std::uint64_t size, trackFields& fields) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (!body.read(content, bytes.data(), static_cast<std::uint32_t>(size))) return false;
        std::size_t skip = 0;
        bool frameUnsync = false;
        if (major == 3) {
            if (flags & 0xC0) return true;  // compressed or encrypted: not read
            if (flags & 0x20) skip = 1;     // group byte
        } else if (major == 4) {
            if (flags & 0x0C) return true;  // compressed or encrypted: not read
            if (flags & 0x40) skip += 1;    // group byte
            if (flags & 0x01) skip += 4;    // data length indicator
            frameUnsync = (flags & 0x02) || unsynchronised;
        }
        if (skip > bytes.size()) return true;
        bytes.erase(0, skip);
        if (frameUnsync) bytes = undoUnsync(bytes);
        applyFrame(rule, bytes, fields);
        return true;
    }

    tagBody& body;
    int major;
    bool unsynchronised;
    trackFields& into;
    bool plainSizes = false;  // 2.4 sizes read as plain integers
    unsigned char flags = 0;  // the second flag byte of the header read last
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
    frameWalk frames(body, major, unsynchronised, into);
    // An old tagger set the extended-header flag without writing one: where
    // a frame plainly begins, the frames begin.
    std::uint64_t framesStart = 0;
    if (major >= 3 && (flags & 0x40) && !frames.beginsFrame(0)) {
        framesStart = pastExtendedHeader(body, major);
        if (framesStart == 0) return result;
    }
    result.outcome = frames.walk(framesStart);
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
