#pragma once
// What the engine's tests share: paths in the form the engine gets them,
// readable texts in failure messages, and a folder laid out like an iPod's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boxBuilder.h"
#include "platform/text.h"
#include "tempFolder.h"

namespace engineTesting {

inline std::u16string u16(const std::string& utf8) { return platform::fromUtf8(utf8); }
inline std::string u8(const std::u16string& text) { return platform::toUtf8(text); }

inline std::vector<std::string> u8(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(u8(line));
    return out;
}

// The engine gets its paths as the main dialog builds them: on Windows with
// the extended-length prefix, so the tests walk the same "\\?\" road.
inline std::u16string enginePath(std::filesystem::path path) {
    path.make_preferred();  // "\\?\" paths take no "/" for a separator
#ifdef _WIN32
    return u"\\\\?\\" + path.u16string();
#else
    return path.u16string();
#endif
}

inline std::string separator() { return platform::toUtf8(std::u16string(1, platform::pathSeparator)); }

// A music folder with numbered subfolders, as an iPod keeps it.
class musicFolder {
public:
    musicFolder() { std::filesystem::create_directories(music()); }
    std::filesystem::path music() const { return root.path() / "iPod_Control" / "Music"; }
    std::u16string path() const { return enginePath(music()); }
    // relative like "F00/ABCD.m4a"; the folders on the way are made.
    std::filesystem::path add(const std::string& relative, const fixture::bytes& content) const {
        const auto file = music() / std::filesystem::u8path(relative);
        std::filesystem::create_directories(file.parent_path());
        fixture::writeFile(file.string(), content);
        return file;
    }
    void addCopy(const std::string& relative, const std::filesystem::path& from) const {
        const auto file = music() / std::filesystem::u8path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(from, file);
    }

private:
    fixture::tempFolder root;
};

}  // namespace engineTesting
