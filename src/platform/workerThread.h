#pragma once
// A thread that runs one function to its end and leaves an exit code.
#include <cstdint>

namespace platform {

class workerThread {
public:
    using entryPoint = std::uint32_t (*)(void* argument);

    workerThread() = default;
    ~workerThread();  // joins a thread still running, so none outlives its owner
    workerThread(const workerThread&) = delete;
    workerThread& operator=(const workerThread&) = delete;

    // Starts the thread at once; false when it cannot be created.
    bool start(entryPoint entry, void* argument, std::uint32_t& threadId);
    bool isSet() const;
    // Waits without time limit, then releases the thread. The exit code is
    // 0 when it cannot be read. Returns at once when there is no thread.
    std::uint32_t waitForExit();

private:
    // The platform's own code (a Windows wait that serves window messages
    // meanwhile) reaches the native thread through this.
    friend struct nativeThread;
    void* thread = nullptr;
};

}  // namespace platform
