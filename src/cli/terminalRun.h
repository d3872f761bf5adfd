#pragma once
#include "commandLine.h"
#include "engine/trackOpening.h"
#include "transferChoice.h"

// Runs one transfer with the terminal as its window: lines as they come
// (normal lines on stdout, error lines on stderr), the progress line on a
// terminal, the overwrite question, Ctrl-C as cancel; for the whole library
// the iPod's database when there is one. Returns the exit status.
int runTransfer(const transferPaths& paths, overwriteAnswer answer, libraryReading reading);
