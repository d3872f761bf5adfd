// One whole transfer through the engine, natively, on the calling thread:
//   engine-bench MUSIC_FOLDER OUTPUT_FOLDER [--no-pause] [--whole-library]
// Prints the files handled, the wall and processor time of the run, the
// part of it spent in the 10 ms pauses before each copy, the peak resident
// memory and how much of it the result lines take.
// --no-pause skips the pauses, as the command does; --whole-library reads
// every kind of track, as the command does without --m4a-only.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ferrixCommand.h"
#include "platform/fileSystem.h"
#include "platform/text.h"

namespace {

using clockType = std::chrono::steady_clock;

double pausedSeconds = 0;

void timedPause(unsigned milliseconds) {
    const auto begin = clockType::now();
    platform::pauseMilliseconds(milliseconds);
    pausedSeconds += std::chrono::duration<double>(clockType::now() - begin).count();
}

// What the lines of the results dialog hold, which grow with the library
// by design: one line per file.
long lineKibibytes(const messageLists& lists) {
    std::size_t bytes = 0;
    for (const auto* list : {&lists.normalLines, &lists.errorLines}) {
        bytes += list->capacity() * sizeof(std::u16string);
        for (const auto& line : *list) bytes += (line.capacity() + 1) * sizeof(char16_t);
    }
    return static_cast<long>(bytes / 1024);
}

class quietTarget : public progressTarget {
public:
    void countReady() override {}
    void fileDone() override {}
    void transferEnd() override {}
    bool askOverwrite(const std::u16string&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: engine-bench MUSIC_FOLDER OUTPUT_FOLDER [--no-pause]\n");
        return 2;
    }
    const std::u16string source = platform::fromUtf8(argv[1]);
    const std::u16string destination = platform::fromUtf8(argv[2]);
    ferrixCommand command(source.c_str(), destination.c_str());
    messageLists lists;
    quietTarget target;
    command.lists = &lists;
    command.progressWindow = &target;
    command.pauseBeforeCopy = timedPause;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-pause") == 0) command.pauseBeforeCopy = nullptr;
        if (std::strcmp(argv[i], "--whole-library") == 0) command.reading = libraryReading::wholeLibrary;
    }

    const auto begin = clockType::now();
    const int result = command.run();
    const double seconds = std::chrono::duration<double>(clockType::now() - begin).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto inSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    std::printf("result=%d files=%u processed=%u errors=%zu seconds=%.3f cpu=%.3f paused=%.3f maxrss_kb=%ld "
                "lines_kb=%ld\n",
                result, command.fileCount, command.processedCount.load(), lists.errorLines.size(), seconds,
                inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime), pausedSeconds, usage.ru_maxrss,
                lineKibibytes(lists));
    return result == RUN_ENDED && lists.errorLines.empty() ? 0 : 1;
}
