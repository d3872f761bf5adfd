#include "drives/windowsDrives.h"

#include <windows.h>
#include <winioctl.h>

#include <array>

#include "drives/deviceDescriptor.h"
#include "platform/win32/uniqueHandle.h"
#include "platform/win32/wideText.h"

using platform::fromWide;
using platform::wide;

namespace {

constexpr DWORD ROOTS_BUFFER = 128;  // 26 roots of 4 units and the final NUL fit
constexpr DWORD LABEL_BUFFER = 128;

std::vector<std::u16string> readDriveRoots() {
    std::array<wchar_t, ROOTS_BUFFER> buffer{};
    std::vector<std::u16string> roots;
    const DWORD length = GetLogicalDriveStringsW(ROOTS_BUFFER, buffer.data());
    if (length == 0 || length > ROOTS_BUFFER) return roots;
    for (const wchar_t* root = buffer.data(); *root != L'\0'; root += roots.back().size() + 1)
        roots.push_back(fromWide(root));
    return roots;
}

std::u16string readVolumeLabel(const std::u16string& root) {
    std::array<wchar_t, LABEL_BUFFER> label{};
    if (!GetVolumeInformationW(wide(root), label.data(), LABEL_BUFFER, nullptr, nullptr, nullptr,
                               nullptr, 0))
        return {};
    label.back() = L'\0';
    return fromWide(label.data());
}

}  // namespace

std::vector<driveVolume> readLogicalDrives() {
    std::vector<driveVolume> volumes;
    for (const std::u16string& root : readDriveRoots()) volumes.push_back({root, readVolumeLabel(root)});
    return volumes;
}

std::u16string driveName(const driveVolume& volume) {
    return volume.root.empty() ? std::u16string() : volume.root.substr(0, volume.root.size() - 1);
}

std::u16string driveEntry(const driveVolume& volume) { return driveName(volume) + u" " + volume.label; }

std::size_t firstIpodIndex(const std::vector<driveVolume>& volumes, const ipodTest& isIpod) {
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (isIpod(driveName(volumes[i]))) return i;
    }
    return volumes.size();
}

bool isIpodDrive(const std::u16string& driveName) {
    // Access 0: the property query needs neither read nor write rights, so
    // it works without administrator rights and while the volume is in use.
    const std::u16string devicePath = u"\\\\.\\" + driveName;
    const platform::fileHandle device(CreateFileW(wide(devicePath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!device) return false;

    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    std::array<std::uint8_t, DESCRIPTOR_BUFFER_SIZE> answer{};
    DWORD returned = 0;
    if (!DeviceIoControl(device.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                         answer.data(), static_cast<DWORD>(answer.size()), &returned, nullptr))
        return false;
    return isIpodDescriptor(answer.data(), answer.size());
}

bool driveExists(char16_t letter) {
    if (letter == u'\0') return false;
    for (const std::u16string& root : readDriveRoots())
        if (root.front() == letter) return true;
    return false;
}
