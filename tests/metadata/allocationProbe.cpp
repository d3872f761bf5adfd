#include "allocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void* allocate(std::size_t size) {
    if (watching.load(std::memory_order_relaxed) && size > largest.load(std::memory_order_relaxed))
        largest.store(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The replaceable allocation functions of this test program.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace fixture {

allocationProbe::allocationProbe() {
    largest = 0;
    watching = true;
}

allocationProbe::~allocationProbe() { watching = false; }

std::size_t allocationProbe::largestRequest() const { return largest.load(); }

}  // namespace fixture
