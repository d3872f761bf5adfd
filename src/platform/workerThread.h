#pragma once
// A thread that runs one function to its end and leaves an exit code.
#include <cstdint>
#include <memory>

namespace platform {

class workerThread {
public:
    using entryPoint = std::uint32_t (*)(void* argument);

    workerThread();
    ~workerThread();  // joins a thread still running, so none outlives its owner
    workerThread(const workerThread&) = delete;
    workerThread& operator=(const workerThread&) = delete;
    workerThread(workerThread&&) noexcept;
    workerThread& operator=(workerThread&&) noexcept;  // first waits for this one's own thread

    // Starts the thread at once, once a thread of an earlier start has ended;
    // false when it cannot be created.
    bool start(entryPoint entry, void* argument, std::uint32_t& threadId);
    bool isSet() const;
    // Waits without time limit, then releases the thread. The exit code is
    // 0 when it cannot be read. Returns at once when there is no thread.
    std::uint32_t waitForExit();

private:
    // The platform's own code (a Windows wait that serves window messages
    // meanwhile) reaches the native thread through this.
    friend struct nativeThread;
    // The platform's own thread under its owner; absent when there is none.
    struct native;
    std::unique_ptr<native> running;
};

}  // namespace platform
