#include "mesh/ProcessMemory.h"

#include <algorithm>
#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <fstream>
#include <string>
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace polyfold {

namespace {

// A "Key:   N kB" line of a /proc file, in bytes.
std::optional<std::uint64_t> procBytes(const char* file, const std::string& key)
{
    std::ifstream in(file);
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    while (in >> name >> kib >> unit)
        if (name == key + ":") return kib * 1024;
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> availableMemory()
{
    std::optional<std::uint64_t> least = procBytes("/proc/meminfo", "MemAvailable");
    const auto limit = [&](int resource, const char* usedKey) {
        rlimit r{};
        if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return;
        const std::uint64_t used = procBytes("/proc/self/status", usedKey).value_or(0);
        const std::uint64_t left = r.rlim_cur > used ? r.rlim_cur - used : 0;
        least = least ? std::min(*least, left) : left;
    };
    limit(RLIMIT_AS, "VmSize");
    limit(RLIMIT_DATA, "VmData");
    return least;
}

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Every block comes from the heap, however large: a block above the
    // largest mmap threshold (32 MiB) would otherwise be mapped afresh on
    // every allocation and faulted in again page by page.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

} // namespace polyfold
