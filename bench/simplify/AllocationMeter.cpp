/*
 * Counts the bytes held through the replaced global operator new and delete, adding each block's
 * usable size to a live total, raising a peak when that total passes it, and letting a caller
 * restart the peak before the stretch it measures.
 */
#include "bench/simplify/AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which would be taken for a failure here.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    const std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends once peak is at least now.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
    return p;
}

void release(void* p) noexcept
{
    if (p == nullptr) return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace polyfold::bench {

std::size_t liveHeapBytes() { return live.load(); }
std::size_t peakHeapBytes() { return peak.load(); }
void resetHeapPeak() { peak.store(live.load()); }

} // namespace polyfold::bench
