#pragma once
// The command's checks of the iPod and the output folder before a
// transfer: the engine's, on the paths as the command resolves them.
#include <functional>
#include <string>

#include "engine/transferChoice.h"
#include "texts/uiTexts.h"

struct transferPaths {
    std::u16string source;       // the iPod's music folder
    std::u16string destination;  // the output folder
};

struct checkedChoice {
    choiceProblem problem = choiceProblem::none;
    transferPaths paths;
};

// A path argument as the engine takes it; empty when it cannot be made.
using pathResolver = std::function<std::u16string(const std::string& path)>;

// deviceRoot: the iPod's root as the engine takes it (empty when none was
// given or found). output: the argument as given, resolved by toEngine.
checkedChoice checkChoices(const std::u16string& deviceRoot, const std::string& output,
                           const pathResolver& toEngine);

// What the command says of a problem.
uiText problemText(choiceProblem problem);
