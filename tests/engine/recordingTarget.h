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

    void countReady() override {
        events.push_back("countReady " + std::to_string(command.fileCount));
        if (onCountReady) onCountReady();
    }
    void fileDone() override {
        events.push_back("fileDone " + std::to_string(command.processedCount.load()));
        if (onFileDone) onFileDone();
    }
    void transferEnd() override {
        events.push_back(std::string("transferEnd") + (command.cancelRequested ? " cancelled" : ""));
    }
    bool askOverwrite(const std::u16string& question) override {
        events.push_back("askOverwrite");
        questions.push_back(question);
        return answer;
    }

    std::vector<std::string> events;
    std::vector<std::u16string> questions;
    bool answer = false;
    std::function<void()> onFileDone;
    std::function<void()> onCountReady;

private:
    ferrixCommand& command;
};
