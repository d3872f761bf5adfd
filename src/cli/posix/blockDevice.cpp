/*
 * Follows the sysfs link of a device number to its kernel name and identity strings, then tests
 * these for an iPod.
 */
#include "blockDevice.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool readFirstLine(const fs::path& file, std::string& text) {
    std::ifstream in(file);
    return static_cast<bool>(std::getline(in, text));
}

}  // namespace

blockDevice describeBlockDevice(const std::string& sysRoot, const std::string& majorMinor) {
    blockDevice device;
    std::error_code error;
    // /sys/dev/block/8:17 links to .../block/sdb/sdb1; its parent is the disk.
    const fs::path node = fs::canonical(fs::path(sysRoot) / "dev" / "block" / majorMinor, error);
    // An unknown device keeps all its strings empty, which isIpodIdentity rejects.
    if (error) return device;
    device.kernelName = node.filename().string();
    // The node itself is tried first, then its parent; vendor and model come from the same one.
    for (const fs::path& candidate : {node, node.parent_path()}) {
        if (readFirstLine(candidate / "device" / "vendor", device.vendor)) {
            readFirstLine(candidate / "device" / "model", device.model);
            break;
        }
    }
    return device;
}

bool isIpodIdentity(std::string_view vendor, std::string_view model) {
    // substr stops at the end of a shorter string, so an empty one simply does not match.
    return vendor.substr(0, 5) == "Apple" && model.substr(0, 4) == "iPod";
}
