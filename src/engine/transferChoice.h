#pragma once
// The checks of a transfer's choices that both front ends make before a
// run, as values: each front end turns a problem into its own text and
// moves its own focus.
#include <cstddef>
#include <string>

enum class choiceProblem {
    none,
    noMusicFolder,      // the device holds no iPod_Control/Music
    folderTooLong,      // the typed output folder is longer than the limit
    folderEmpty,        // no output folder given
    folderMissing,      // the output folder is not an existing folder
    folderInsideMusic,  // the copies would be written into what is being read
    folderOnDevice,     // the output folder is on the iPod's own volume
};

struct transferChoice {
    std::u16string musicFolder;   // as the engine takes it
    std::u16string typedFolder;   // the output folder as the user gave it
    std::u16string outputFolder;  // the same as the engine takes it; empty when it cannot be made
    // Units the typed folder may have at most (the Windows program's 130).
    std::size_t folderLimit = static_cast<std::size_t>(-1);
    // The iPod's root folder as the engine takes it (a drive's root, a
    // mount point, or a folder that holds iPod_Control). When it is the root
    // of a volume of its own, that volume is the iPod, and no output folder
    // on it is accepted; empty: no such check.
    std::u16string deviceRoot{};
    // The output folder is still to be made (the command makes a missing one
    // whose parent exists): outputFolder is then that parent, and the
    // copies' folder will be a new one below the new folder, holding nothing.
    bool outputToMake = false;
};

// The first problem, in the order the Windows program has always checked.
choiceProblem checkTransferChoice(const transferChoice& choice);
