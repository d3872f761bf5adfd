/*
 * Builds an XML property list in pieces that are well formed only when joined in order: header,
 * track entries, the start of the playlists, then for each playlist its start, items and end, and
 * last the end of the file. Several pieces open elements that a later one closes, and nothing here
 * checks the order. Outside text goes in through XML references, paths through percent-encoding as
 * well. Playlist items point to tracks by number alone, so plistTrack and plistPlaylistItem must
 * be given the same ids.
 */
#include "libraryPlist.h"

#include <algorithm>
#include <cstddef>

#include "platform/text.h"
#include "tidewrenVersion.h"
#include "trackKind.h"

namespace {

// '%' is not among the bytes that stay, so a percent sign in a name becomes %25 and decoding gives
// the name back. '&' does stay, which is why a URL still needs a reference for it in XML.
bool staysInUrl(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '/': case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'':
    case '(': case ')': case '*': case '+': case ',': case '=': case ':': case '@': return true;
    default: return false;
    }
}

// asXml: as XML character data, where after the percent-encoding only '&'
// needs a reference.
void appendUrlBytes(std::string& out, std::string_view bytes, bool asXml = false) {
    static const char hex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        // char may be signed: without the cast a byte from 0x80 up could give a negative index
        // into hex. The bytes C3 A9 come out as %C3%A9.
        const auto b = static_cast<unsigned char>(c);
        // Tested before staysInUrl, which would let the bare '&' through.
        if (asXml && c == '&') {
            out += "&#38;";
        } else if (staysInUrl(b)) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
}

// A URL as XML character data.
void appendUrl(std::string& out, std::string_view url) {
    // The URL is percent-encoded already, so '<' and '>' cannot occur in it. Encoding it a second
    // time would turn each '%' into %25.
    for (char c : url) {
        if (c == '&')
            out += "&#38;";
        else
            out += c;
    }
}

// UTF-8 as XML character data in iTunes' way; what XML 1.0 cannot hold
// (C0 controls but tab and line ends, U+FFFE, U+FFFF) becomes U+FFFD.
void appendXmlBytes(std::string& out, std::string_view bytes) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (c) {
        case '&': out += "&#38;"; break;
        case '<': out += "&#60;"; break;
        case '>': out += "&#62;"; break;
        case '\r': out += "&#13;"; break;  // a parser would read a bare one as a line feed
        case '\t':
        case '\n': out += c; break;
        default:
            // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken
            // for control characters, which would destroy all text beyond ASCII.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += replacement;
            } else if (c == '\xEF' && i + 2 < bytes.size() && bytes[i + 1] == '\xBF' &&
                       (bytes[i + 2] == '\xBE' || bytes[i + 2] == '\xBF')) {
                out += replacement;
                // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8. One replacement stands for
                // all three bytes: two are skipped here and the loop steps over the third. Other
                // characters that begin with EF, such as full-width letters, are copied byte by
                // byte.
                i += 2;
            } else {
                out += c;
            }
        }
    }
}

bool isWindowsSeparator(char16_t u) { return u == u'\\' || u == u'/'; }

// "C:/Users/Me" or "//server/share" of a Windows path in any of its forms.
std::u16string windowsUrlPath(std::u16string_view path) {
    constexpr std::u16string_view longPrefix = u"\\\\?\\", longShare = u"\\\\?\\UNC\\";
    std::u16string plain;
    if (path.substr(0, longShare.size()) == longShare)
        plain = u"\\\\" + std::u16string(path.substr(longShare.size()));
    else if (path.substr(0, longPrefix.size()) == longPrefix)
        plain = path.substr(longPrefix.size());
    else
        plain = path;
    for (char16_t& u : plain) {
        if (isWindowsSeparator(u)) u = u'/';
    }
    return plain;
}

void appendKey(std::string& out, const char* key) {
    out += "\t\t\t<key>";
    out += key;
    out += "</key>";
}

void appendString(std::string& out, const char* key, std::u16string_view value) {
    appendKey(out, key);
    out += "<string>";
    appendXmlText(out, value);
    out += "</string>\n";
}

// Writes a 0 too; appendCount is the one that leaves it out.
void appendInteger(std::string& out, const char* key, std::uint64_t value) {
    appendKey(out, key);
    out += "<integer>";
    platform::appendDecimal(out, value);
    out += "</integer>\n";
}

// iTunes leaves out what a track lacks: an empty text, a number or count
// of 0, a time never set.
void appendText(std::string& out, const char* key, std::u16string_view value) {
    if (!value.empty()) appendString(out, key, value);
}

// Takes a signed value so that a negative number is left out like a 0 rather than turned into a
// huge unsigned one.
void appendCount(std::string& out, const char* key, std::int64_t value) {
    if (value > 0) appendInteger(out, key, static_cast<std::uint64_t>(value));
}

void appendDate(std::string& out, const char* key, std::uint64_t secondsSince1904, databaseClock& clock) {
    zonedTime time;
    // Asked before anything is appended: a key without a value after it would upset the pairs of
    // the dictionary.
    if (!clock.instantOf(secondsSince1904, time)) return;
    appendKey(out, key);
    out += "<date>";
    out += utcTimeText(time.utcSeconds);
    out += "</date>\n";
}

// The title, else the copy's file name without its extension, as iTunes
// names a track that has none.
std::u16string_view nameOf(const copiedTrack& copy) {
    if (!copy.title.empty()) return copy.title;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    std::u16string_view name = copy.copyPath.substr(copy.copyPath.rfind(u'/') + 1);
    const std::size_t dot = name.rfind(u'.');
    // "01 Song.m4a" gives "01 Song". A name whose only dot is its first character is kept whole,
    // as cutting there would leave nothing.
    return dot == 0 || dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string fileUrl(std::u16string_view path) {
    while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.remove_suffix(1);
    std::string url;
    if (!path.empty() && path.front() == u'/') {
        // A POSIX name's bytes, those that are no UTF-8 included.
        url = "file://";
        appendUrlBytes(url, platform::toUtf8Escaped(path == u"/" ? std::u16string_view() : path));
        return url;
    }
    const std::u16string plain = windowsUrlPath(path);
    // A share's path brings its own leading slashes, while "C:/Music" needs one between the host
    // and the drive.
    url = plain.compare(0, 2, u"//") == 0 ? "file://localhost" : "file://localhost/";
    appendUrlBytes(url, platform::toUtf8(plain));
    return url;
}

// Most texts hold nothing that needs a reference or a replacement: their
// UTF-8 stays as it was written into out.
void appendXmlText(std::string& out, std::u16string_view text) {
    // Only the bytes from here on are examined and rewritten; what out held before is markup that
    // must not be escaped again.
    const std::size_t start = out.size();
    platform::appendUtf8(out, text);
    const auto plain = [](char c) {
        // The test is wider than need be: tabs, line feeds and each character beginning with EF
        // also take the slower way, where they come through unchanged if XML allows them.
        return static_cast<unsigned char>(c) >= 0x20 && c != '&' && c != '<' && c != '>' && c != '\xEF';
    };
    if (std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), plain)) return;
    // Copied out first, since appendXmlBytes appends to the same string that the text is cut from.
    const std::string bytes = out.substr(start);
    out.resize(start);
    appendXmlBytes(out, bytes);
}

std::string plistHeader(const std::string& outputUrl, std::int64_t nowUtcSeconds) {
    std::string musicFolder;
    appendUrl(musicFolder, outputUrl);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>Major Version</key><integer>1</integer>\n"
           "\t<key>Minor Version</key><integer>1</integer>\n"
           "\t<key>Date</key><date>" +
           utcTimeText(nowUtcSeconds) +
           "</date>\n"
           "\t<key>Application Version</key><string>Tidewren " TIDEWREN_VERSION_TEXT "</string>\n"
           "\t<key>Music Folder</key><string>" +
           musicFolder +
           "/</string>\n"
           "\t<key>Tracks</key>\n"
           "\t<dict>\n";
}

// The id stands both as the entry's key in the track dictionary and as its Track ID, and the two
// must agree.
std::string plistTrack(const copiedTrack& copy, std::uint32_t trackId, const std::string& outputUrl,
                       databaseClock& clock) {
    std::string entry;
    entry.reserve(1024);
    entry += "\t\t<key>";
    platform::appendDecimal(entry, trackId);
    entry += "</key>\n\t\t<dict>\n";
    appendInteger(entry, "Track ID", trackId);
    appendString(entry, "Name", nameOf(copy));
    appendText(entry, "Artist", copy.artist);
    appendText(entry, "Album Artist", copy.albumArtist);
    appendText(entry, "Album", copy.album);
    appendText(entry, "Genre", copy.genre);
    appendText(entry, "Composer", copy.composer);
    appendKey(entry, "Kind");
    entry += "<string>";
    appendXmlBytes(entry, trackKind(copy.copyPath));
    entry += "</string>\n";
    appendInteger(entry, "Size", copy.bytes);
    // Milliseconds, unlike the seconds in the CSV table; 61999 stays 61999.
    appendCount(entry, "Total Time", static_cast<std::int64_t>(copy.lengthMs));
    appendCount(entry, "Disc Number", copy.discNumber);
    appendCount(entry, "Disc Count", copy.discTotal);
    appendCount(entry, "Track Number", copy.trackNumber);
    appendCount(entry, "Track Count", copy.trackTotal);
    appendCount(entry, "Year", copy.year);
    appendDate(entry, "Date Added", copy.dateAdded, clock);
    appendCount(entry, "Play Count", static_cast<std::int64_t>(copy.playCount));
    appendDate(entry, "Play Date UTC", copy.lastPlayed, clock);
    appendCount(entry, "Skip Count", static_cast<std::int64_t>(copy.skipCount));
    appendDate(entry, "Skip Date", copy.lastSkipped, clock);
    // The rating goes in undivided, so four stars are 80 here and 4 in the CSV table.
    appendCount(entry, "Rating", static_cast<std::int64_t>(copy.rating));
    if (copy.compilation) entry += "\t\t\t<key>Compilation</key><true/>\n";
    appendKey(entry, "Location");
    entry += "<string>";
    appendUrl(entry, outputUrl);
    entry += '/';
    // The copy's path is still raw and needs both encodings in one pass, while outputUrl above
    // needs only its references. In "R&B/100%.mp3" the '&' becomes a reference and the '%' becomes
    // %25.
    appendUrlBytes(entry, platform::toUtf8Escaped(copy.copyPath), true);
    entry += "</string>\n\t\t</dict>\n";
    return entry;
}

std::string plistPlaylistsStart() { return "\t</dict>\n\t<key>Playlists</key>\n\t<array>\n"; }

// Leaves the playlist's dictionary and its item array open; plistPlaylistEnd closes both, also for
// a playlist without items.
std::string plistPlaylistStart(std::u16string_view name, std::uint32_t playlistId) {
    std::string entry = "\t\t<dict>\n";
    appendString(entry, "Name", name);
    appendInteger(entry, "Playlist ID", playlistId);
    return entry + "\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n";
}

std::string plistPlaylistItem(std::uint32_t trackId) {
    std::string item = "\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>";
    platform::appendDecimal(item, trackId);
    return item + "</integer>\n\t\t\t\t</dict>\n";
}

std::string plistPlaylistEnd() { return "\t\t\t</array>\n\t\t</dict>\n"; }

// Closes the playlist array, the outer dictionary and the document, in that order.
std::string plistEnd() { return "\t</array>\n</dict>\n</plist>\n"; }
