#pragma once
// Paths as text: joining and cutting them by their separators, the same
// on every platform and for every layer (the engine, the database's
// files, the platform's own temporary files). Nothing here asks the
// system; what a path names is fileSystem.h's business.
#include <string>

namespace platform {

// folder + one separator + name. A folder that already ends in separators
// (a drive root, a typed trailing backslash, "/") gets no second one: on a
// "\\?\" path an empty component makes every later call fail.
std::u16string joinPath(const std::u16string& folder, const std::u16string& name);

// The folder above path as its name shows it: "/media/IPOD" gives
// "/media", "\\?\E:\iPod_Control" gives "\\?\E:\"; empty above a root.
std::u16string parentFolder(const std::u16string& path);

// Without final separators, but a root keeps its one ("/", "\\?\C:\"):
// "\\?\" paths are taken as they are, and "\\?\C:" is the volume, not
// its root folder.
std::u16string asFolderPath(const std::u16string& path);

}  // namespace platform
