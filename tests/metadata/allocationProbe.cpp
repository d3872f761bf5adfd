/*
 * Replaces the operator new and delete forms below so that each block carries its size in front
 * and is counted in live, with peak following the highest value. This counting goes on without a
 * probe, while largest changes only when one is watching. A probe resets the shared counters when
 * it is made and reports differences from then on, so probes must not overlap: a second would move
 * the first's baseline.
 */
#include "allocationProbe.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};
// Every allocation's size is kept in front of it, so that frees count too.
std::atomic<long long> live{0};
std::atomic<long long> start{0};
std::atomic<long long> peak{0};

// The larger of the two, so that the size fits and block + header keeps the alignment callers
// expect of operator new.
constexpr std::size_t header = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                              : sizeof(std::size_t);

void* allocate(std::size_t size) {
    if (watching.load(std::memory_order_relaxed) && size > largest.load(std::memory_order_relaxed))
        largest.store(size, std::memory_order_relaxed);
    // Near the maximum, size + header would wrap to a small number and malloc would return a block
    // too short.
    if (size > static_cast<std::size_t>(-1) - header) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    // A failed exchange loads the current peak into seen, so the loop ends once another thread has
    // stored a higher one.
    for (long long seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
    }
    return block + header;
}

void release(void* p) noexcept {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - header;
    live.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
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
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace fixture {

allocationProbe::allocationProbe() {
    largest = 0;
    // live is not reset, since blocks made earlier may still be freed; start marks the baseline
    // instead.
    start = live.load();
    peak = start.load();
    watching = true;
}

allocationProbe::~allocationProbe() { watching = false; }

std::size_t allocationProbe::largestRequest() const { return largest.load(); }

std::size_t allocationProbe::peakGrowth() const { return static_cast<std::size_t>(peak.load() - start.load()); }

long long allocationProbe::growth() const { return live.load() - start.load(); }

}  // namespace fixture
