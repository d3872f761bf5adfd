#pragma once
#include <string>

// folder + one separator + name. A folder that already ends in separators
// (a drive root, a typed trailing backslash, "/") gets no second one: on a
// "\\?\" path an empty component makes every later call fail.
std::u16string joinPath(const std::u16string& folder, const std::u16string& name);
