#pragma once
#include <string>

// folder + one separator + name. A folder that already ends in separators
// (a drive root, a typed trailing backslash, "/") gets no second one: on a
// "\\?\" path an empty component makes every later call fail.
std::u16string joinPath(const std::u16string& folder, const std::u16string& name);

// True when path is folder itself or lies below it, by whatever road: the
// folders are told apart by their identities, not their names, so neither
// a link, a bind mount nor another spelling (case, "..") gets past. The
// front ends refuse an output folder inside the iPod's music folder: the
// copies would be written into what is being read.
bool isInsideFolder(const std::u16string& path, const std::u16string& folder);
