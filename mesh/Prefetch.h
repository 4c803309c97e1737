// Requests for cache lines that a loop will read soon, so that the latencies
// of several memory reads overlap instead of following one another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace polyfold {

inline void prefetch(const void* p) { __builtin_prefetch(p); }

// The line `bytes` on from p, which may lie past the end of p's array (the
// address is formed as an integer, not by pointer arithmetic).
inline void prefetchAfter(const void* p, std::size_t bytes)
{
    prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes));
}

// Every cache line of one object.
template <typename T>
void prefetchObject(const T& object)
{
    for (std::size_t offset = 0; offset < sizeof(T); offset += 64) prefetchAfter(&object, offset);
    prefetchAfter(&object, sizeof(T) - 1);
}

} // namespace polyfold
