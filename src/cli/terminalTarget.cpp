#include "terminalTarget.h"

terminalTarget::terminalTarget(ferrixCommand& command, overwriteAnswer answer, const wakeSignal& wake)
    : command(command), preset(answer), wake(wake) {}

void terminalTarget::collectLines() {
    const messageLists& lists = *command.lists;
    std::lock_guard<std::mutex> hold(lock);
    for (; normalSeen < lists.normalLines.size(); ++normalSeen) {
        news.lines.push_back({false, lists.normalLines[normalSeen]});
    }
    for (; errorSeen < lists.errorLines.size(); ++errorSeen) {
        news.lines.push_back({true, lists.errorLines[errorSeen]});
    }
}

void terminalTarget::countReady() {
    collectLines();
    {
        std::lock_guard<std::mutex> hold(lock);
        news.counted = true;
    }
    wake.raise();
}

void terminalTarget::fileDone() {
    collectLines();
    {
        std::lock_guard<std::mutex> hold(lock);
        ++news.handled;
        news.lastName = command.currentName;
    }
    wake.raise();
}

void terminalTarget::transferEnd() {
    collectLines();
    {
        std::lock_guard<std::mutex> hold(lock);
        news.ended = true;
    }
    wake.raise();
}

bool terminalTarget::askOverwrite(const std::u16string& question) {
    if (preset != overwriteAnswer::ask) return preset == overwriteAnswer::yes;
    std::unique_lock<std::mutex> hold(lock);
    news.question = question;
    wake.raise();
    answered.wait(hold, [this] { return !news.question; });
    return answerYes;
}

transferNews terminalTarget::take() {
    std::lock_guard<std::mutex> hold(lock);
    transferNews taken = news;
    news.lines.clear();
    return taken;
}

void terminalTarget::answer(bool yes) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!news.question) return;
        news.question.reset();
        answerYes = yes;
    }
    answered.notify_one();
}
