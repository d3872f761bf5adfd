#pragma once
// m4a-dump's work, apart from how each platform hands over its arguments.
#include <cstdio>
#include <string>
#include <vector>

// Reads each file and prints its JSON line to out; the exit code. A first
// argument --any-mp4 reads the files as the whole-library copy does (any
// MP4 brand, 64-bit and to-the-end sizes); without it, as the Windows
// program does.
int dumpTracks(const std::vector<std::u16string>& arguments, std::FILE* out);
