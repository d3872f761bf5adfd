/*
 * Picks the default iPod among the volumes, fills in database counts and lays the list out as an
 * aligned table. The counts are stored in the volumes themselves, so readIpodDatabases has to run
 * before formatVolumeList, or the number cells stay blank. The table marks its default through
 * firstIpod, the same choice a caller gets.
 */
#include "deviceList.h"

#include <algorithm>

#include "commandSystem.h"
#include "platform/text.h"
#include "shownText.h"
#include "textColumns.h"

// The result points into the caller's vector, so it is valid only while that vector lives and is
// not resized. A volume that only holds the music folder wins only when the first pass finds
// nothing, even if it stands earlier in the list.
const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes) {
    for (const mountedVolume& volume : volumes) {
        if (volume.isIpod && volume.wholeFileSystem) return &volume;
    }
    for (const mountedVolume& volume : volumes) {
        if (volume.holdsMusicFolder) return &volume;
    }
    return nullptr;
}

void readIpodDatabases(std::vector<mountedVolume>& volumes) {
    for (mountedVolume& volume : volumes)
        if (volume.isIpod || volume.holdsMusicFolder) volume.database = countDeviceDatabase(deviceRoot(volume.mountPoint));
}

namespace {

using row = std::vector<std::u16string>;

// Numbers stand to the right of their column.
constexpr std::size_t FIRST_NUMBER_COLUMN = 3;

std::u16string shown(const std::string& bytes) { return platform::fromUtf8(shownBytes(bytes)); }

std::u16string kindOf(const mountedVolume& volume, uiLanguage language) {
    if (volume.isIpod) return textOf(uiText::kindIpod, language);
    if (volume.holdsMusicFolder) return textOf(uiText::kindIpodFolder, language);
    return u"-";
}

row rowOf(const mountedVolume& volume, uiLanguage language) {
    // The last two cells start empty and stay so without a database, which keeps a missing
    // database distinct from one with 0 tracks.
    row cells = {shown(volume.mountPoint), shown(volume.label), kindOf(volume, language), {}, {}};
    if (volume.database.present) {
        cells[3] = numberText(volume.database.tracks, numberStyle::grouped);
        cells[4] = numberText(volume.database.playlists, numberStyle::grouped);
    }
    return cells;
}

std::u16string padding(int columns) { return std::u16string(static_cast<std::size_t>(std::max(columns, 0)), u' '); }

}  // namespace

std::string formatVolumeList(const std::vector<mountedVolume>& volumes, uiLanguage language) {
    const uiText place = helpTextId == uiText::helpWindows ? uiText::listDrive : uiText::listMountPoint;
    std::vector<row> rows = {{textOf(place, language), textOf(uiText::listLabel, language),
                              textOf(uiText::listKind, language), textOf(uiText::listTracks, language),
                              textOf(uiText::listPlaylists, language)}};
    for (const mountedVolume& volume : volumes) rows.push_back(rowOf(volume, language));
    // Widths are counted in terminal columns, not in UTF-16 units, and the header row counts too.
    std::vector<int> widths(rows[0].size(), 0);
    for (const row& cells : rows)
        for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], columnsOf(cells[i]));

    const mountedVolume* chosen = firstIpod(volumes);
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row 0 is the header, so row r shows volumes[r - 1]. Comparing addresses marks one row
        // even when two volumes have equal contents.
        std::u16string line = r > 0 && &volumes[r - 1] == chosen ? u"* " : u"  ";
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const std::u16string gap = padding(widths[i] - columnsOf(rows[r][i]));
            if (i > 0) line += u"  ";
            // In a column 6 wide, a 4-column label gets 2 blanks after it, a 4-column number 2
            // before it.
            line += i >= FIRST_NUMBER_COLUMN ? gap + rows[r][i] : rows[r][i] + gap;
        }
        while (!line.empty() && line.back() == u' ') line.pop_back();
        text += platform::toUtf8(line) + "\n";
    }
    return text;
}
