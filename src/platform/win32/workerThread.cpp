/*
 * Runs an entry function on a native thread and returns its result as the thread's exit code.
 * start passes both arguments in a heap block; waitForExit, which the destructor calls too, waits
 * and closes the handle.
 */
#include "../workerThread.h"

#include <windows.h>

namespace platform {
namespace {

struct startBlock {
    workerThread::entryPoint entry;
    void* argument;
};

DWORD WINAPI trampoline(void* raw) {
    const startBlock block = *static_cast<startBlock*>(raw);
    // Freed before entry runs, so nothing is left to clean up afterwards.
    delete static_cast<startBlock*>(raw);
    return block.entry(block.argument);
}

}  // namespace

workerThread::~workerThread() { waitForExit(); }

bool workerThread::start(entryPoint entry, void* argument, std::uint32_t& threadId) {
    auto* block = new startBlock{entry, argument};
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, trampoline, block, 0, &id);
    if (!h) {
        // No thread took the block over, so it is freed here.
        delete block;
        return false;
    }
    thread = h;
    threadId = id;
    return true;
}

bool workerThread::isSet() const { return thread != nullptr; }


std::uint32_t workerThread::waitForExit() {
    if (!thread) return 0;
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeThread(thread, &code)) code = 0;
    if (CloseHandle(thread)) thread = nullptr;
    return code;
}

}  // namespace platform
