#pragma once
// The sample iPod of the fixtures and what a transfer of it must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tempFolder.h"

namespace fixture {

inline const std::string tidewren = TIDEWREN_BINARY;

// DEVICE/iPod_Control/Music/F00..F02: nine tracks (one cut short inside its
// metadata) and a text file. everyKind adds F03 and F04 with a track of
// every other kind and the iPod's database.
inline void makeSampleIpod(const std::filesystem::path& device, bool everyKind = false) {
    const std::string command = "bash '" TIDEWREN_FIXTURES "/make-sample-ipod' " +
                                std::string(everyKind ? "--every-kind " : "") + "'" + device.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

struct expectedCopy {
    std::string path;    // below the output folder
    std::string source;  // below iPod_Control/Music
};

// What the Windows program copies of the sample, and tidewren --m4a-only.
inline const std::vector<expectedCopy> windowsProgramCopies = {
    {"Music/AC_DC/Who_Made_Who___1_/01 AC_DC_ Live_.m4a", "F02/XCUN.m4a"},
    {"Music/Archive/Complete Works/12-300 Long Box Set Track.m4a", "F02/GQFA.m4a"},
    {"Music/Broadcast Unit/Unknown Album/Test Card.m4v", "F01/HWYN.m4v"},
    {"Music/Compilations/Hits of the Summer/2-02 Summer Song.m4a", "F00/TMRA.m4a"},
    {"Music/Picture Band/Artwork/01 Cover Story.m4a", "F01/PLOD.m4a"},
    {"Music/The Testers/Field Recordings/1-07 Morning Walk.m4a", "F00/BQXZ.m4a"},
    {"Music/The Testers/Field Recordings/1-08 Quick Start.m4a", "F01/ZRVC.m4a"},
    {"Music/山田花子/春の記録/03 夜明けの歌.m4a", "F00/KJWE.m4a"},
};

inline const std::vector<std::string> windowsProgramErrorLines = {
    "処理が失敗しました。:QWPD.m4a",
    "対応していないファイル種別です。:NOTE.txt",
};

// What tidewren copies of the sample: every track, the one whose metadata
// is cut short under the default names.
inline const std::vector<expectedCopy> sampleCopies = [] {
    std::vector<expectedCopy> copies = windowsProgramCopies;
    copies.push_back({"Music/Unknown Artist/Unknown Album/Unknown.m4a", "F02/QWPD.m4a"});
    return copies;
}();

inline const std::vector<std::string> sampleErrorLines = {
    "対応していないファイル種別です。:NOTE.txt\tF01/NOTE.txt\t\t中身が曲ではありません",
};

inline const std::size_t sampleFileCount = 10;

// The per-file lines of a run, sorted: the prefix and each copy's name,
// then in the whole library's lines its source and its path after tabs.
enum class lineStyle { wholeLibrary, windowsProgram };
inline std::vector<std::string> sampleFileLines(const std::string& prefix,
                                                const std::vector<expectedCopy>& copies = sampleCopies,
                                                lineStyle style = lineStyle::wholeLibrary) {
    std::vector<std::string> lines;
    for (const expectedCopy& copy : copies) {
        std::string line = prefix + std::filesystem::u8path(copy.path).filename().u8string();
        if (style == lineStyle::wholeLibrary) line += "\t" + copy.source + "\t" + copy.path;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The closing line of a run that got to copying, as a Japanese user reads it.
// A count or a size as the command's texts show it: grouped by thousands
// ("4,000").
inline std::string countText(std::uint64_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

inline std::string summaryLine(std::size_t copied, std::size_t skipped, std::size_t failed) {
    return "コピー " + countText(copied) + " 件、スキップ " + countText(skipped) + " 件、失敗 " + countText(failed) + " 件";
}

// Lines of a text; a terminal's "\r\n" counts as one line end.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

inline std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "2011/03/05 14:07:09" followed by the message.
inline bool isStampedLine(const std::string& line, const std::string& message) {
    const std::string shape = "dddd/dd/dd dd:dd:dd";
    if (line.size() != shape.size() + message.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return false;
    }
    return line.compare(shape.size(), std::string::npos, message) == 0;
}

// A decimal number and nothing else.
inline bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every regular file below folder, as sorted relative UTF-8 paths.
inline std::vector<std::string> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).u8string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::string> sampleCopyPaths(const std::vector<expectedCopy>& copies = sampleCopies) {
    std::vector<std::string> paths;
    for (const expectedCopy& copy : copies) paths.push_back(copy.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

inline std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every copy of a first run made to differ from its track, so that a second
// run asks about each (an identical copy is kept without asking).
inline void changeEveryCopy(const std::filesystem::path& output, const std::string& text,
                            const std::vector<expectedCopy>& copies = sampleCopies) {
    for (const expectedCopy& copy : copies) {
        std::ofstream(output / std::filesystem::u8path(copy.path), std::ios::binary | std::ios::trunc) << text;
    }
}

// A test with a fresh sample iPod at device() and an empty output().
class sampleIpodTest : public testing::Test {
protected:
    explicit sampleIpodTest(bool everyKind = false) : everyKind(everyKind) {}
    void SetUp() override {
        makeSampleIpod(device(), everyKind);
        std::filesystem::create_directories(output());
    }
    std::filesystem::path device() const { return folder / "ipod"; }
    std::filesystem::path output() const { return folder / "out"; }
    // The command line: tidewren, the flags, the device, the output.
    std::vector<std::string> args(std::vector<std::string> flags) const {
        flags.insert(flags.begin(), tidewren);
        flags.push_back(device().string());
        flags.push_back(output().string());
        return flags;
    }

    const bool everyKind;
    tempFolder folder;
};

}  // namespace fixture
