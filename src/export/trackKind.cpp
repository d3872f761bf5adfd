/*
 * Names a copy's kind from the letters after the last dot of its path: the table's words when the
 * extension is known, else the letters themselves in capitals.
 */
#include "trackKind.h"

#include <string>

#include "platform/text.h"

namespace {

struct kindName {
    std::u16string_view extension;
    const char* kind;
};

// An .m4a holds AAC or Apple Lossless; the file's extension cannot tell
// which, so its kind names the container.
constexpr kindName kinds[] = {
    {u".mp3", "MPEG audio file"},         {u".m4a", "MPEG-4 audio file"},
    {u".m4b", "MPEG-4 audiobook file"},   {u".m4p", "Protected AAC audio file"},
    {u".aac", "AAC audio file"},          {u".m4v", "MPEG-4 video file"},
    {u".mp4", "MPEG-4 video file"},       {u".mov", "QuickTime movie file"},
    {u".wav", "WAV audio file"},          {u".aif", "AIFF audio file"},
    {u".aiff", "AIFF audio file"},        {u".aa", "Audible file"},
    {u".flac", "FLAC audio file"},        {u".ogg", "Ogg file"},
};

bool sameExtension(std::u16string_view a, std::u16string_view b) {
    // Equal lengths keep b[i] in range and stop ".aif" from matching the start of ".aiff".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (platform::upperCase(a[i]) != platform::upperCase(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string trackKind(std::u16string_view copyPath) {
    const std::size_t dot = copyPath.rfind(u'.');
    const std::size_t slash = copyPath.rfind(u'/');
    // A dot before the last slash belongs to a folder: in "Vol.2/track" the dot is at 3 and the
    // slash at 5, so the answer is plain "file".
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return "file";
    const std::u16string_view extension = copyPath.substr(dot);
    for (const kindName& known : kinds) {
        if (sameExtension(known.extension, extension)) return known.kind;
    }
    std::u16string upper;
    // The extension starts at its dot, so substr(1) is in range and drops it: ".xyz" gives "XYZ".
    for (char16_t unit : extension.substr(1)) upper.push_back(platform::upperCase(unit));
    return platform::toUtf8(upper) + " file";
}
