#pragma once
// track-dump's work: each file's kind as the content tells it, then its
// reader's JSON line, for every kind of track (m4a-dump reads MP4 only).
#include <cstdio>
#include <string>
#include <vector>

// Reads each file and prints its line to out; the exit code.
int dumpEveryTrack(const std::vector<std::u16string>& files, std::FILE* out);
