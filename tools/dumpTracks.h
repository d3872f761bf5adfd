#pragma once
// m4a-dump's work, apart from how each platform hands over its arguments.
#include <cstdio>
#include <string>
#include <vector>

// Reads each file and prints its JSON line to out; the exit code.
int dumpTracks(const std::vector<std::u16string>& files, std::FILE* out);
