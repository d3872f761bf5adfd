/*
 * Drops blanks anywhere in the line and ignores case, so " Y\r" is Yes and an empty line is No.
 */
#include "questionAnswer.h"

#include <algorithm>
#include <cctype>

bool isYes(std::string line) {
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
               line.end());
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line == "y" || line == "yes";
}
