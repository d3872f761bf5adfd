#pragma once
// What the kernel tells about the block device behind a mount: its name
// (sdb1) and the vendor and model strings the USB mass-storage device
// reported, which sysfs keeps padded with blanks.
#include <string>
#include <string_view>

struct blockDevice {
    std::string kernelName;  // empty when sysfs does not know the device
    std::string vendor;
    std::string model;
};

// majorMinor as mountinfo gives it ("8:17"). A partition carries no device
// strings of its own; they are read from its disk then.
blockDevice describeBlockDevice(const std::string& sysRoot, const std::string& majorMinor);

// The identity test of the Windows program: case-sensitive prefixes, so
// "Apple   " and "iPod classic" match, "APPLE" and "iPhone" do not.
bool isIpodIdentity(std::string_view vendor, std::string_view model);
