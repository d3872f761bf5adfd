#pragma once
// The main dialog's checks of the iPod and the output folder, with its
// texts, before a transfer starts.
#include <string>

struct transferPaths {
    std::u16string source;       // the iPod's music folder
    std::u16string destination;  // the output folder
};

struct checkedChoice {
    std::string message;  // empty when both choices hold
    transferPaths paths;
};

extern const char* const chooseIpodMessage;
extern const char* const noOutputMessage;
extern const char* const missingOutputMessage;
extern const char* const insideMusicMessage;

// device: the iPod's mount point (empty when none was given or found).
// Relative paths are taken from workingFolder, as a shell user expects;
// an empty workingFolder (it could not be had) resolves nothing.
checkedChoice checkChoices(const std::string& device, const std::string& output,
                           const std::string& workingFolder);

std::string resolveAgainst(const std::string& path, const std::string& workingFolder);
