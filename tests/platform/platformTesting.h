#pragma once
// What the platform's tests share: paths as the engine hands them over, the
// contents of small files, and a whole copy made the way the engine makes one.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/copyFile.h"
#include "platform/readableFile.h"

namespace platformTesting {

// On Windows with the "\\?\" prefix.
inline std::u16string platformPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return u"\\\\?\\" + path.u16string();
#else
    return path.u16string();
#endif
}

inline void writeText(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::filesystem::path> folderContents(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Opens source, copies it whole beside destination and puts it in place.
inline platform::placeResult copyWhole(const std::u16string& source, const std::u16string& destination,
                                       platform::placing how = platform::placing::asNew) {
    platform::readableFile from;
    platform::partialCopy partial;
    std::uint64_t size = 0;
    if (!from.open(source.c_str()) || !from.size(size) || !partial.create(destination))
        return platform::placeResult::failed;
    const platform::copyOutcome copied = platform::copyRange(from, partial.file(), 0, size);
    if (copied.failed != platform::copySide::none || !partial.file().setTimes(from.times()))
        return platform::placeResult::failed;
    return partial.place(destination, how);
}

}  // namespace platformTesting
