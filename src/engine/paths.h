#pragma once
#include <string>

// A-Z as a-z: Windows and the FAT and exFAT of USB drives compare names
// without case, so "One" and "ONE" are one file there.
char16_t foldAsciiCase(char16_t unit);

// folder + one separator + name. A folder that already ends in separators
// (a drive root, a typed trailing backslash, "/") gets no second one: on a
// "\\?\" path an empty component makes every later call fail.
std::u16string joinPath(const std::u16string& folder, const std::u16string& name);

// True when path is folder itself or lies below it. Letters compare without
// regard to case, as Windows and the FAT of an iPod compare them; final
// separators do not count. The front ends refuse an output folder inside the
// iPod's music folder: the copies would be written into what is being read.
bool isInsideFolder(const std::u16string& path, const std::u16string& folder);
