#pragma once
// The command's checks of the iPod and the output folder before a
// transfer: its own, each of which names what it found, then the engine's
// on the paths as the command resolves them.
#include <functional>
#include <optional>
#include <string>

#include "engine/transferChoice.h"
#include "texts/uiTexts.h"

struct transferPaths {
    std::u16string source;       // the iPod's music folder
    std::u16string destination;  // the output folder
};

// What the command finds before it asks the engine.
enum class commandProblem {
    none,
    noIpodFound,        // no DEVICE given, and no iPod among the volumes
    deviceMissing,      // DEVICE does not exist
    deviceNotIpod,      // DEVICE holds no iPod_Control/Music folder
    outputMissing,      // neither the output folder nor its parent exists
    outputIsAFile,      // the output is something other than a folder
    outputNotMade,      // missing, and making it failed
    outputNotWritable,  // no file can be made in it
};

struct choiceRequest {
    std::optional<std::string> device;  // as given; none: the first iPod found
    std::u16string deviceRoot;          // as the engine takes it; empty when none was given or found
    std::string shownDevice;            // what a message names: the argument or the mount point
    std::string output;                 // as given
};

struct checkedChoice {
    commandProblem own = commandProblem::none;    // checked first
    choiceProblem problem = choiceProblem::none;  // the engine's, when own is none
    std::string named;                            // the path the message names, as given
    int systemError = 0;                          // for outputNotMade and outputNotWritable
    // The output folder is missing but its parent is there: it is made
    // before the run, as cp and rsync make the last part of their target.
    bool outputToMake = false;
    transferPaths paths;

    bool accepted() const { return own == commandProblem::none && problem == choiceProblem::none; }
};

// A path argument as the engine takes it; empty when it cannot be made.
using pathResolver = std::function<std::u16string(const std::string& path)>;

// Checks without writing anything. A missing output whose parent exists is
// checked through that parent: the folder made there lies where it does.
checkedChoice checkChoices(const choiceRequest& request, const pathResolver& toEngine);

// What the command says of a problem found by the engine.
uiText problemText(choiceProblem problem);
uiText problemText(commandProblem problem);
