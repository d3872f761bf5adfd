#pragma once
// Ends the test program with a message when a test has not finished in
// time: a wait that stops serving the worker would hang forever instead.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class deadlockGuard {
public:
    explicit deadlockGuard(std::chrono::seconds limit)
        : watcher([this, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!finished.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "deadlock: the test did not finish within %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~deadlockGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        watcher.join();
    }
    deadlockGuard(const deadlockGuard&) = delete;
    deadlockGuard& operator=(const deadlockGuard&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;
};
