// Requests for cache lines that a loop will read soon, so that the latencies
// of several memory reads overlap instead of following one another.
#pragma once

namespace polyfold {

inline void prefetch(const void* p) { __builtin_prefetch(p); }

// Every cache line of one object.
template <typename T>
void prefetchObject(const T& object)
{
    const char* const first = reinterpret_cast<const char*>(&object);
    for (unsigned offset = 0; offset < sizeof(T); offset += 64) prefetch(first + offset);
    prefetch(first + sizeof(T) - 1);
}

} // namespace polyfold
