#include "deviceList.h"

#include "commandSystem.h"
#include "shownText.h"

const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes) {
    for (const mountedVolume& volume : volumes) {
        if (volume.isIpod && volume.wholeFileSystem) return &volume;
    }
    return nullptr;
}

void readIpodDatabases(std::vector<mountedVolume>& volumes) {
    for (mountedVolume& volume : volumes)
        if (volume.isIpod) volume.database = countDeviceDatabase(deviceRoot(volume.mountPoint));
}

namespace {

std::string databaseFields(const databaseCounts& database) {
    if (!database.present) return "\t\t";
    return "\t" + std::to_string(database.tracks) + "\t" + std::to_string(database.playlists);
}

}  // namespace

std::string formatVolumeList(const std::vector<mountedVolume>& volumes) {
    const mountedVolume* chosen = firstIpod(volumes);
    std::string text;
    for (const mountedVolume& volume : volumes) {
        text += &volume == chosen ? "* " : "  ";
        text += shownBytes(volume.mountPoint) + "\t" + shownBytes(volume.label) + "\t";
        text += volume.isIpod ? "iPod" + databaseFields(volume.database) : "-";
        text += "\n";
    }
    return text;
}
