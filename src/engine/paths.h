#pragma once
#include <string>

// True when path is folder itself or lies below it, by whatever road: the
// folders are told apart by their identities, not their names, so neither
// a link, a bind mount nor another spelling (case, "..") gets past. The
// front ends refuse an output folder inside the iPod's music folder: the
// copies would be written into what is being read.
bool isInsideFolder(const std::u16string& path, const std::u16string& folder);

// True when folder is the root of a volume of its own: the folder above it
// lies on another volume, or there is none (a drive root, "/"). A mounted
// iPod is one; a copy of an iPod kept in a folder of a larger disk is not.
bool isVolumeRoot(const std::u16string& folder);

// True when path lies on the volume that holds folder, whatever name it is
// reached by; false when either cannot be reached.
bool onVolumeOf(const std::u16string& path, const std::u16string& folder);
