#pragma once
// OUT/iTunes Library.xml: the XML property list that iTunes wrote beside
// its library and that players and library tools import, with one track
// entry per copy (names, numbers, counts, rating, times, the copy as a
// file URL) and one entry per playlist file. Its pieces, in the order the
// file holds them; the caller writes them as the run goes.
#include <cstdint>
#include <string>
#include <string_view>

#include "copiedTrack.h"
#include "tableTime.h"

// The file URL of a path in the platform's own form, percent-encoded as
// iTunes wrote them: "file:///home/me/Music" for a POSIX path,
// "file://localhost/C:/Users/Me/Music" for a Windows one (with or without
// "\\?\"), "file://localhost//server/share" for a network share. Letters,
// digits, '/' and "-._~!$&'()*+,=:@" stay; every other byte of the UTF-8
// form is %XX (';', '?' and '#' too, which URL readers would take for
// parameters, a query or a fragment).
std::string fileUrl(std::u16string_view path);

// Text as XML character data in iTunes' way ("&#38;" for '&'); characters
// that XML 1.0 cannot hold become U+FFFD.
void appendXmlText(std::string& out, std::u16string_view text);

// From the XML declaration to the opening of the track dictionary.
// outputUrl is the output folder's fileUrl; now the time of writing.
std::string plistHeader(const std::string& outputUrl, std::int64_t nowUtcSeconds);
// One track entry; its Location is below outputUrl.
std::string plistTrack(const copiedTrack& copy, std::uint32_t trackId, const std::string& outputUrl,
                       databaseClock& clock);
// Between the last track and the first playlist.
std::string plistPlaylistsStart();
std::string plistPlaylistStart(std::u16string_view name, std::uint32_t playlistId);
std::string plistPlaylistItem(std::uint32_t trackId);
std::string plistPlaylistEnd();
std::string plistEnd();
