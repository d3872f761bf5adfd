#pragma once
// A FIFO for the tests of code that must never wait on one. Opening a FIFO
// for reading waits for a writer; should the code under test do so, the
// test wakes it (opens and closes the writing end) and fails, instead of
// hanging for ever.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace fixture {

class waitingFifo {
public:
    explicit waitingFifo(std::filesystem::path where) : path(std::move(where)) {
        made = ::mkfifo(path.c_str(), 0644) == 0;
    }
    bool isMade() const { return made; }

    // True when work ended without being woken; it always ends.
    template <typename Work>
    bool endsUnwoken(Work work) const {
        std::future<void> done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
            done.get();
            return true;
        }
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) wake();
        done.get();
        return false;
    }

private:
    void wake() const {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }

    std::filesystem::path path;
    bool made = false;
};

}  // namespace fixture
