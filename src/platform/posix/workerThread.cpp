/*
 * Runs an entry point on a new pthread and hands back its 32-bit result. start allocates a
 * runningThread that carries the function and argument in and the exit code out; waitForExit
 * joins, then frees it. The destructor waits too, so it blocks until the thread ends.
 */
#include "../workerThread.h"

#include <pthread.h>

#include <cstdint>

namespace platform {
namespace {

struct runningThread {
    pthread_t id;
    workerThread::entryPoint entry;
    void* argument;
    std::uint32_t exitCode = 0;
};

void* trampoline(void* raw) {
    auto* t = static_cast<runningThread*>(raw);
    t->exitCode = t->entry(t->argument);
    return nullptr;
}

}  // namespace

workerThread::~workerThread() { waitForExit(); }

bool workerThread::start(entryPoint entry, void* argument, std::uint32_t& threadId) {
    auto* t = new runningThread{{}, entry, argument};
    if (pthread_create(&t->id, nullptr, trampoline, t) != 0) {
        delete t;
        return false;
    }
    thread = t;
    // POSIX thread identities are opaque; a small number is enough to tell
    // that a thread was made.
    threadId = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(t) & 0xFFFFFFFFu) | 1u;
    return true;
}

bool workerThread::isSet() const { return thread != nullptr; }


std::uint32_t workerThread::waitForExit() {
    auto* t = static_cast<runningThread*>(thread);
    if (!t) return 0;
    // The join comes first: until the thread has ended, it may still use t and write exitCode.
    pthread_join(t->id, nullptr);
    const std::uint32_t code = t->exitCode;
    delete t;
    thread = nullptr;
    return code;
}

}  // namespace platform
