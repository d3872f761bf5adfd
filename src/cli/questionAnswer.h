#pragma once
#include <string>

// The answer line means Yes: "y" or "yes" in any case, blanks aside.
bool isYes(std::string line);
