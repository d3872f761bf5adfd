#pragma once
// One transfer set up for a test: a music folder laid out like an iPod's,
// an empty output folder, the lists and a command with a recording window.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boxBuilder.h"
#include "engine/ferrixCommand.h"
#include "engineTesting.h"
#include "recordingTarget.h"
#include "tempFolder.h"

namespace engineTesting {

struct trackTags {
    std::string title, artist, album;
    int track = 0;
    std::string comment = {};  // makes otherwise equal tracks differ in their bytes
};

// The track most tests copy: "Music/A/B/07 Song.m4a".
inline const trackTags song{"Song", "A", "B", 7};

// The real files the encoders and taggers made (tests/fixtures).
inline std::filesystem::path realFormat(const char* name) {
    return std::filesystem::u8path(TIDEWREN_FIXTURES) / "real-formats" / name;
}
inline std::filesystem::path realMp4(const char* name) {
    return std::filesystem::u8path(TIDEWREN_FIXTURES) / "real" / name;
}

inline fixture::bytes itunesName(const char* rest) { return std::string(1, fixture::copyrightSign) + rest; }

inline fixture::bytes trackBytes(const trackTags& tags) {
    fixture::bytes items = fixture::textItem(itunesName("nam"), tags.title) +
                           fixture::textItem(itunesName("ART"), tags.artist) +
                           fixture::textItem(itunesName("alb"), tags.album);
    if (tags.track > 0) items += fixture::pairItem("trkn", static_cast<std::uint16_t>(tags.track), 0);
    if (!tags.comment.empty()) items += fixture::textItem(itunesName("cmt"), tags.comment);
    return fixture::trackFile(items);
}

inline bool isEndLine(const std::string& line) {
    const std::string ended = " 処理を終了しました。", stopped = " 処理を中断しました。";
    auto endsWith = [&](const std::string& tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(ended) || endsWith(stopped);
}

class transferRig {
public:
    transferRig()
        : source(library.path()), destination(enginePath(output.path())), command(source.c_str(), destination.c_str()),
          target(command) {
        command.lists = &lists;
        command.progressWindow = &target;
    }

    std::filesystem::path outputFile(const std::string& relative) const {
        return output.path() / std::filesystem::u8path(relative);
    }
    // The lines of the files, start and end line left out, sorted: the
    // platform's listing order is not the test's to know.
    std::vector<std::string> fileLines() const {
        std::vector<std::string> lines = u8(lists.normalLines);
        if (!lines.empty()) lines.erase(lines.begin());
        if (!lines.empty() && isEndLine(lines.back())) lines.pop_back();
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines = u8(lists.errorLines);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    musicFolder library;
    fixture::tempFolder output;
    std::u16string source, destination;
    messageLists lists;
    ferrixCommand command;
    recordingTarget target;
};

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace engineTesting
