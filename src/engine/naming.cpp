#include "naming.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ferrixCommand.h"
#include "metadata/readerBase.h"
#include "metadata/tagText.h"
#include "platform/pathText.h"
#include "platform/text.h"

namespace {

constexpr std::size_t folderLimit = 40;
constexpr std::size_t fileNameLimit = 36;

// Characters a Windows file name cannot hold, and three that confuse
// programs which quote names; each becomes "_".
constexpr std::array<char16_t, 12> unsafeCharacters = {
    u'\\', u':', u'/', u'*', u'?', u'<', u'>', u'|', u'"', u'\u00B4', u'\u2019', u';'};

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// C0, DEL and C1: no file name should hold them, and a terminal that shows
// the name would take them for commands.
bool isControl(char16_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

bool isUnsafe(char16_t u) {
    return isControl(u) || std::find(unsafeCharacters.begin(), unsafeCharacters.end(), u) != unsafeCharacters.end();
}

// Every character a name cannot hold becomes "_", one unit for one unit.
std::u16string withSafeCharacters(std::u16string text) {
    for (char16_t& unit : text)
        if (isUnsafe(unit)) unit = u'_';
    return text;
}

// Half of a surrogate pair without the other half is no character: each
// file system stores it differently (on POSIX as U+FFFD, and U+DC80 to
// U+DCFF as the raw bytes they stand for), so two names that differ only
// there would land on one file while the same-name guard saw two.
std::u16string withoutLoneSurrogates(std::u16string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            text[i] = u'_';
        }
    }
    return text;
}

// What cleaning would leave empty is no text at all: the naming then takes
// the next choice or the default.
bool isMissing(const std::u16string& text) { return isBlankText(text); }

// The first limit units, one fewer when the cut would split a surrogate
// pair: half a character is no character in any file system.
std::u16string_view cutAt(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    if (limit > 0 && isHighSurrogate(text[limit - 1]) && isLowSurrogate(text[limit])) --limit;
    return text.substr(0, limit);
}

std::u16string_view withoutLeadingBlanks(std::u16string_view text) {
    std::size_t first = 0;
    while (first < text.size() && platform::isBlank(text[first])) ++first;
    return text.substr(first);
}

char16_t asciiUpper(char16_t u) { return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - 32) : u; }

bool isDeviceDigit(char16_t u) { return (u >= u'0' && u <= u'9') || u == 0xB9 || u == 0xB2 || u == 0xB3; }

// Windows opens these as devices, whatever follows after a dot, so Explorer
// could neither open nor delete a copy so named.
bool isDeviceName(std::u16string_view word) {
    std::u16string upper;
    for (char16_t u : word) upper.push_back(asciiUpper(u));
    if (upper == u"CON" || upper == u"PRN" || upper == u"AUX" || upper == u"NUL") return true;
    return upper.size() == 4 && (upper.compare(0, 3, u"COM") == 0 || upper.compare(0, 3, u"LPT") == 0) &&
           isDeviceDigit(upper[3]);
}

// The device word is the part before the first dot, blanks before the dot
// ignored as Windows ignores them; "_" goes right after the word.
std::u16string avoidDeviceName(std::u16string name) {
    const std::u16string_view beforeDot = std::u16string_view(name).substr(0, name.find(u'.'));
    const std::size_t wordEnd = beforeDot.find_last_not_of(u' ');
    if (wordEnd != std::u16string_view::npos && isDeviceName(beforeDot.substr(0, wordEnd + 1)))
        name.insert(wordEnd + 1, u"_");
    return name;
}

// A folder name Windows keeps as given: no final dot (the shell strips it
// and then cannot find the folder), no device name.
std::u16string folderNameWithin(const std::u16string& text, std::size_t limit) {
    std::u16string name = cleanName(text, limit);
    if (!name.empty() && name.back() == u'.') name.back() = u'_';
    return avoidDeviceName(name);
}

// Cut first, then add: the "_" after a device name must not take the name
// past its limit, so such a name is cut one unit shorter.
std::u16string folderName(const std::u16string& text, const std::u16string& fallback) {
    const std::u16string& chosen = isMissing(text) ? fallback : text;
    std::u16string name = folderNameWithin(chosen, folderLimit);
    if (name.size() > folderLimit) name = folderNameWithin(chosen, folderLimit - 1);
    return name;
}

std::u16string artistFolderName(const readerBase& reader) {
    if (reader.isCompilation()) return u"Compilations";
    const std::u16string& chosen = !isMissing(reader.getAlbumArtist()) ? reader.getAlbumArtist() : reader.getArtist();
    return folderName(chosen, u"Unknown Artist");
}

std::u16string albumFolderName(const readerBase& reader) { return folderName(reader.getAlbum(), u"Unknown Album"); }

std::u16string decimal(int value, std::size_t minimumDigits) {
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) : static_cast<std::uint64_t>(value);
    std::u16string digits = platform::decimal(magnitude);
    if (digits.size() < minimumDigits) digits.insert(0, minimumDigits - digits.size(), u'0');
    if (value < 0) digits.insert(digits.begin(), u'-');
    return digits;
}

// Most tracks go to an album folder an earlier track made or found: the
// run's cache then answers for all three levels. The first level that
// cannot be made ends it, so that its reason is the one kept.
void makeFolders(folderCache& folders, const std::u16string& output, const std::u16string& music,
                 const std::u16string& artist, const std::u16string& album) {
    if (folders.isKnown(album)) return;
    if (!folders.make(music, output) || !folders.make(artist, music)) return;
    folders.make(album, artist, true);
}

// The name without its extension, within limit.
std::u16string fileStem(const readerBase& reader, std::size_t limit) {
    std::u16string text;
    if (reader.getDiscTotal() > 1) text += decimal(reader.getDiscNumber(), 1) + u"-";
    if (reader.getTrackNumber() > 0) text += decimal(reader.getTrackNumber(), 2) + u" ";
    // Only the title's first limit units can reach the name (after its
    // leading blanks when it starts the name): a huge title is never copied.
    const std::u16string_view title =
        isMissing(reader.getTitle()) ? std::u16string_view(u"Unknown") : std::u16string_view(reader.getTitle());
    text += (text.empty() ? withoutLeadingBlanks(title) : title).substr(0, limit + 1);
    std::u16string stem = avoidDeviceName(cleanName(text, limit));
    if (stem.size() > limit) stem = avoidDeviceName(cleanName(text, limit - 1));
    return stem;
}

// The extension comes from the name on the iPod: it gets the replacements
// of the rest of the name, but no limit.
std::u16string fileExtension(const readerBase& reader) { return withSafeCharacters(reader.getExtension()); }

}  // namespace

std::u16string buildDestinationFolder(const readerBase& reader, const ferrixCommand& command) {
    const std::u16string music = platform::joinPath(command.destinationPath, u"Music");
    const std::u16string artist = platform::joinPath(music, artistFolderName(reader));
    const std::u16string album = platform::joinPath(artist, albumFolderName(reader));
    makeFolders(command.folders, command.destinationPath, music, artist, album);
    return album;
}

std::u16string buildFileName(const readerBase& reader) {
    std::u16string name = fileStem(reader, fileNameLimit) + fileExtension(reader);
    // "." and ".." would name the album folder itself or the artist folder.
    if (name == u"." || name == u"..") name.back() = u'_';
    return name;
}

std::u16string cleanFolderName(const std::u16string& text, const std::u16string& fallback) {
    return folderName(text, fallback);
}

std::u16string numberedFileName(const readerBase& reader, unsigned number) {
    const std::u16string suffix = u" (" + platform::decimal(number) + u")";
    return fileStem(reader, fileNameLimit - suffix.size()) + suffix + fileExtension(reader);
}

// Replaced after the trim, one unit for one unit: tabs and line ends at
// either end are blanks and go, the limit holds as it was. The extension is
// not cleaned here: it comes from the name on the iPod, whose raw bytes it
// keeps. Cut before
// anything is copied, so a text's size costs no memory: blanks at the end
// that the cut leaves are trimmed after it, as they would be before.
std::u16string cleanName(const std::u16string& text, std::size_t limit) {
    return withoutLoneSurrogates(withSafeCharacters(trimBlanks(std::u16string(cutAt(withoutLeadingBlanks(text), limit)))));
}

std::u16string replaceAll(const std::u16string& text, const std::u16string& pattern,
                          const std::u16string& replacement) {
    if (pattern.empty()) return text;
    std::u16string result = text;
    for (std::size_t at = result.find(pattern); at != std::u16string::npos;
         at = result.find(pattern, at + replacement.size())) {
        result.replace(at, pattern.size(), replacement);
    }
    return result;
}

std::u16string trimBlanks(const std::u16string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && platform::isBlank(text[first])) ++first;
    while (last > first && platform::isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}
