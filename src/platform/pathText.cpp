/*
 * Joins and cuts paths purely as text, first stripping final separators so that one or several at
 * the end make no difference.
 */
#include "pathText.h"

#include <string_view>

#include "text.h"

namespace platform {

namespace {

constexpr std::u16string_view LONG_PATH_PREFIX = u"\\\\?\\";

std::u16string withoutFinalSeparators(std::u16string path) {
    while (!path.empty() && path.back() == pathSeparator) path.pop_back();
    return path;
}

}  // namespace

std::u16string joinPath(const std::u16string& folder, const std::u16string& name) {
    std::u16string path = withoutFinalSeparators(folder);
    path += pathSeparator;
    path += name;
    return path;
}

// Cut before the "\\?\" prefix's own separators: "\\?\E:\" has no folder above.
std::u16string parentFolder(const std::u16string& path) {
    const std::u16string trimmed = withoutFinalSeparators(path);
    const std::size_t cut = trimmed.rfind(pathSeparator);
    if (cut == std::u16string::npos || trimmed.compare(0, cut + 1, LONG_PATH_PREFIX) == 0) return {};
    // With '/' as separator, "/media" cuts at 0, and the empty text passed on comes back as "/".
    return asFolderPath(trimmed.substr(0, cut));
}

std::u16string asFolderPath(const std::u16string& path) {
    std::u16string folder = withoutFinalSeparators(path);
    // Empty text here means path was empty or all separators; both become a lone separator.
    if (folder.empty() || folder.back() == u':') folder += pathSeparator;
    return folder;
}

}  // namespace platform
