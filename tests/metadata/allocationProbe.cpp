#include "allocationProbe.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};
// Bytes held through operator new now, at the probe's start, and at most.
std::atomic<std::size_t> live{0}, base{0}, peak{0};

// Each block starts with its size, in room that keeps the block's alignment.
constexpr std::size_t sizeRoom = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    if (watching.load(std::memory_order_relaxed) && size > largest.load(std::memory_order_relaxed))
        largest.store(size, std::memory_order_relaxed);
    auto* block = static_cast<unsigned char*>(std::malloc(sizeRoom + size));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
    if (watching.load(std::memory_order_relaxed) && now > peak.load(std::memory_order_relaxed))
        peak.store(now, std::memory_order_relaxed);
    return block + sizeRoom;
}

void release(void* p) noexcept {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - sizeRoom;
    live.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}
}  // namespace

// The replaceable allocation functions of this test program.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace fixture {

allocationProbe::allocationProbe() {
    largest = 0;
    base = peak = live.load();
    watching = true;
}

allocationProbe::~allocationProbe() { watching = false; }

std::size_t allocationProbe::largestRequest() const { return largest.load(); }

std::size_t allocationProbe::peakBytes() const { return peak.load() - base.load(); }

}  // namespace fixture
