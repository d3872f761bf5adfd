#pragma once
#include <string>
#include <vector>

// The two lists of lines every transfer leaves behind. Lines are copies,
// only ever appended.
struct messageLists {
    std::vector<std::u16string> normalLines;
    std::vector<std::u16string> errorLines;
};
