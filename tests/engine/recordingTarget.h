/*
 * Stands in for the front end in engine tests by turning callbacks into vectors that a test
 * compares after the run. Counts, finished files, questions and the end share one ordered list of
 * strings, while run notes and unreadable folders go to lists of their own, so their order against
 * those strings is not kept.
 */
#pragma once
// A progress window that notes every notification of the worker, in order,
// with what the window would read from the command at that moment.
#include <functional>
#include <string>
#include <vector>

#include "engine/ferrixCommand.h"
#include "engine/progressTarget.h"

class recordingTarget : public progressTarget {
public:
    explicit recordingTarget(ferrixCommand& watched) : command(watched) {}

    void runNoted(runEvent event) override { notes.push_back(event); }
    void countReady() override {
        events.push_back("countReady " + std::to_string(command.fileCount));
        if (onCountReady) onCountReady();
    }
    void copyProgress(std::uint64_t) override {}
    void fileDone(const fileReport& file) override {
        events.push_back("fileDone " + std::to_string(command.processedCount.load()));
        files.push_back(file);
        // Runs after the report is stored and still inside the notification, so a hook can change
        // the disk before control returns to the caller.
        if (onFileDone) onFileDone();
    }
    void folderUnreadable(const folderReport& folder) override { folders.push_back(folder); }
    void trackMissing(const missingTrack&) override {}
    void transferEnd() override {
        // A cancelled run gives "transferEnd cancelled", any other plain "transferEnd".
        events.push_back(std::string("transferEnd") + (command.cancelRequested ? " cancelled" : ""));
    }
    bool askOverwrite(const std::u16string& fileName) override {
        events.push_back("askOverwrite");
        questions.push_back(fileName);
        return answer;
    }

    std::vector<std::string> events;
    std::vector<runEvent> notes;
    std::vector<fileReport> files;
    std::vector<folderReport> folders;
    std::vector<std::u16string> questions;  // the file name each was about
    // Given to every question alike; false leaves the existing copy in place.
    bool answer = false;
    std::function<void()> onFileDone;
    std::function<void()> onCountReady;

private:
    ferrixCommand& command;
};
