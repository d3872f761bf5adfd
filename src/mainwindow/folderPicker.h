#pragma once
// The shell's folder picker for the output folder.
#include <windows.h>

#include <string>

// Shows the picker owned by owner, rooted at the desktop, nothing
// preselected; false when the user cancels or the choice is not a
// file-system folder, and path is then left alone.
bool browseForFolder(HWND owner, std::u16string& path);
