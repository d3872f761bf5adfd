#include "naming.h"

#include <array>
#include <string_view>

#include "ferrixCommand.h"
#include "metadata/readerBase.h"
#include "paths.h"
#include "platform/fileSystem.h"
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

// The first limit units, one fewer when the cut would split a surrogate
// pair: half a character is no character in any file system.
std::u16string cutAt(const std::u16string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    if (limit > 0 && isHighSurrogate(text[limit - 1]) && isLowSurrogate(text[limit])) --limit;
    return text.substr(0, limit);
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

// A folder name Windows keeps as given: never empty, no final dot (the
// shell strips it and then cannot find the folder), no device name.
std::u16string folderName(const std::u16string& text, const std::u16string& fallback) {
    std::u16string name = cleanName(text, folderLimit);
    if (name.empty()) name = fallback;
    if (name.back() == u'.') name.back() = u'_';
    return avoidDeviceName(name);
}

std::u16string artistFolderName(const readerBase& reader) {
    if (reader.isCompilation()) return u"Compilations";
    const std::u16string& chosen = !reader.getAlbumArtist().empty() ? reader.getAlbumArtist() : reader.getArtist();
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

void makeFolder(const std::u16string& path) {
    // A failure shows later as the failed copy of the file.
    if (!platform::isFolder(path)) platform::createFolder(path);
}

// Most tracks go to an album folder an earlier track made: one test of
// the deepest level then stands for all three.
void makeFolders(const std::u16string& music, const std::u16string& artist, const std::u16string& album) {
    if (platform::isFolder(album)) return;
    makeFolder(music);
    makeFolder(artist);
    makeFolder(album);
}

}  // namespace

std::u16string buildDestinationFolder(const readerBase& reader, const ferrixCommand& command) {
    const std::u16string music = joinPath(command.destinationPath, u"Music");
    const std::u16string artist = joinPath(music, artistFolderName(reader));
    const std::u16string album = joinPath(artist, albumFolderName(reader));
    makeFolders(music, artist, album);
    return album;
}

std::u16string buildFileName(const readerBase& reader) {
    std::u16string text;
    if (reader.getDiscTotal() > 1) text += decimal(reader.getDiscNumber(), 1) + u"-";
    if (reader.getTrackNumber() > 0) text += decimal(reader.getTrackNumber(), 2) + u" ";
    text += reader.getTitle().empty() ? u"Unknown" : reader.getTitle();
    std::u16string name = cleanName(text, fileNameLimit);
    if (name.empty()) name = u"Unknown";
    return avoidDeviceName(name) + reader.getExtension();
}

std::u16string cleanFolderName(const std::u16string& text, const std::u16string& fallback) {
    return folderName(text, fallback);
}

std::u16string cleanName(const std::u16string& text, std::size_t limit) {
    std::u16string name = text;
    for (char16_t unsafe : unsafeCharacters) name = replaceAll(name, std::u16string(1, unsafe), u"_");
    return trimBlanks(cutAt(trimBlanks(name), limit));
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
