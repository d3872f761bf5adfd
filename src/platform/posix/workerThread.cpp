#include "../workerThread.h"

#include <pthread.h>

#include <cstdint>

#include "uniqueHandle.h"

namespace platform {
namespace {

// What the thread reads and writes. It lives on the heap, so a workerThread
// can be moved while its thread runs.
struct startedRun {
    workerThread::entryPoint entry;
    void* argument;
    std::uint32_t exitCode = 0;
};

void* trampoline(void* raw) {
    auto* run = static_cast<startedRun*>(raw);
    run->exitCode = run->entry(run->argument);
    return nullptr;
}

}  // namespace

struct workerThread::native {
    startedRun run;
    joinableThread thread;
};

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
    std::unique_ptr<native> started(new native{{entry, argument}, {}});
    pthread_t id;
    if (pthread_create(&id, nullptr, trampoline, &started->run) != 0) return false;
    started->thread.reset(id);
    running = std::move(started);
    // POSIX thread identities are opaque; a small number is enough to tell
    // that a thread was made.
    threadId = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(running.get()) & 0xFFFFFFFFu) | 1u;
    return true;
}

bool workerThread::isSet() const { return running != nullptr; }

std::uint32_t workerThread::waitForExit() {
    if (!running) return 0;
    running->thread.reset();  // joins
    const std::uint32_t code = running->run.exitCode;
    running.reset();
    return code;
}

}  // namespace platform
