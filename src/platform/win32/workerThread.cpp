#include "../workerThread.h"

#include <windows.h>

#include "nativeThread.h"

namespace platform {
namespace {

struct startBlock {
    workerThread::entryPoint entry;
    void* argument;
};

DWORD WINAPI trampoline(void* raw) {
    const startBlock block = *static_cast<startBlock*>(raw);
    delete static_cast<startBlock*>(raw);
    return block.entry(block.argument);
}

}  // namespace

workerThread::workerThread() = default;
workerThread::~workerThread() { waitForExit(); }
workerThread::workerThread(workerThread&&) noexcept = default;

workerThread& workerThread::operator=(workerThread&& other) noexcept {
    if (this != &other) {
        waitForExit();
        running = std::move(other.running);
    }
    return *this;
}

bool workerThread::start(entryPoint entry, void* argument, std::uint32_t& threadId) {
    waitForExit();
    auto* block = new startBlock{entry, argument};
    DWORD id = 0;
    threadHandle thread(CreateThread(nullptr, 0, trampoline, block, 0, &id));
    if (!thread) {
        delete block;
        return false;
    }
    running.reset(new native{std::move(thread)});
    threadId = id;
    return true;
}

bool workerThread::isSet() const { return running != nullptr; }

std::uint32_t workerThread::waitForExit() {
    if (!running) return 0;
    WaitForSingleObject(running->thread.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeThread(running->thread.get(), &code)) code = 0;
    running.reset();
    return code;
}

}  // namespace platform
