#pragma once
// What a system error number means to a rescue from a failing iPod.
namespace platform {

enum class errorMeaning {
    link,        // the path ends in a link that was not followed
    deviceGone,  // the device is no longer there: unplugged, powered off
    other,       // anything else, a bad sector included
};

errorMeaning meaningOf(int systemError);

// The error number a failed listing or read of a device that is gone gives
// on this platform, for tests and fakes.
extern const int deviceGoneError;
// The one of a sector that cannot be read.
extern const int unreadableSectorError;

}  // namespace platform
