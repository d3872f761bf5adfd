#pragma once
// A fresh folder under the system's temporary folder, removed with
// everything in it when the test ends.
#include <filesystem>
#include <random>
#include <string>

namespace fixture {

class tempFolder {
public:
    tempFolder() {
        std::random_device seed;
        auto base = std::filesystem::temp_directory_path();
        for (;;) {
            root = base / ("tidewren-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(root)) break;
        }
    }
    ~tempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::string& relative) const {
        return root / std::filesystem::u8path(relative);
    }
    // The folder as the engine takes paths: UTF-16, the platform's separators.
    std::u16string text() const { return root.u16string(); }

private:
    std::filesystem::path root;
};

}  // namespace fixture
