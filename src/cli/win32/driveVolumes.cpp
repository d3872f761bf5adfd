#include "driveVolumes.h"

#include "platform/text.h"

std::vector<mountedVolume> listDriveVolumes(const ipodTest& isIpod) {
    std::vector<mountedVolume> volumes;
    for (const driveVolume& drive : readLogicalDrives()) {
        mountedVolume volume;
        volume.mountPoint = platform::toUtf8(driveName(drive));
        volume.label = platform::toUtf8(drive.label);
        volume.isIpod = isIpod(driveName(drive));
        volume.wholeFileSystem = true;  // a drive is always its volume's root
        volumes.push_back(volume);
    }
    return volumes;
}
