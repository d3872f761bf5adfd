#pragma once
#include <string_view>

// Writes all of text to an open descriptor; false when it cannot.
bool writeAll(int descriptor, std::string_view text);
