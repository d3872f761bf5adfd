#include "deviceList.h"

#include "shownText.h"

const mountedVolume* firstIpod(const std::vector<mountedVolume>& volumes) {
    for (const mountedVolume& volume : volumes) {
        if (volume.isIpod && volume.wholeFileSystem) return &volume;
    }
    return nullptr;
}

std::string formatVolumeList(const std::vector<mountedVolume>& volumes) {
    const mountedVolume* chosen = firstIpod(volumes);
    std::string text;
    for (const mountedVolume& volume : volumes) {
        text += &volume == chosen ? "* " : "  ";
        text += shownBytes(volume.mountPoint) + "\t" + shownBytes(volume.label) + "\t" + (volume.isIpod ? "iPod" : "-") + "\n";
    }
    return text;
}
