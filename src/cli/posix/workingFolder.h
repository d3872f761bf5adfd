#pragma once
// Paths on POSIX are bytes: a relative one is taken from the working folder,
// as a shell user expects, and a name that is not UTF-8 keeps its bytes on
// the way to the engine.
#include <string>

// An empty workingFolder (it could not be had) resolves nothing relative.
std::string resolveAgainst(const std::string& path, const std::string& workingFolder);
std::u16string enginePathFrom(const std::string& path, const std::string& workingFolder);
