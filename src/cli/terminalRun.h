#pragma once
#include "commandLine.h"
#include "transferChoice.h"

// Runs one transfer with the terminal as its window: lines as they come
// (normal lines on stdout, error lines on stderr), the progress line on a
// terminal, the overwrite question, Ctrl-C as cancel, the warning and the
// summary at the end; for the whole library the iPod's database when there
// is one. The command's own texts are in language; the transfer lines are
// the engine's. Returns the exit status.
int runTransfer(const transferPaths& paths, const commandOptions& options, uiLanguage language);
