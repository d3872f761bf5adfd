#pragma once
// Files this program writes in one piece (playlists, the library table):
// written under a temporary name beside the target and renamed over it, so
// a failed write keeps the earlier file and never leaves half a one.
#include <string>
#include <string_view>

namespace platform {

// Replaces (or creates) the file path with exactly bytes; false when it
// could not, and then path is as it was.
bool replaceFileWith(const std::u16string& path, std::string_view bytes);

}  // namespace platform
