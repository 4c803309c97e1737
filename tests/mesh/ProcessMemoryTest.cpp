// After keepFreedMemoryForReuse a large freed array is handed out again
// without page faults: a mesh edit that frees and reallocates its arrays
// does not fault them in afresh.
#include "mesh/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sys/resource.h>
#include <vector>

namespace polyfold {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerAllocator = true;  // it replaces the C library's allocator
#else
constexpr bool sanitizerAllocator = false;
#endif

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults taken while allocating, writing and freeing `bytes`.
long faultsOfOneArray(std::size_t bytes)
{
    const long before = minorFaults();
    {
        std::vector<unsigned char> block(bytes, 1);
        EXPECT_EQ(block[bytes / 2], 1);
    }
    return minorFaults() - before;
}

TEST(ProcessMemory, LargeArraysAreReusedWithoutPageFaults)
{
    if (sanitizerAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
    keepFreedMemoryForReuse();
    // Above the largest size the C library would otherwise map afresh.
    constexpr std::size_t bytes = std::size_t{96} << 20;
    constexpr long pages = static_cast<long>(bytes / 4096);
    faultsOfOneArray(bytes);
    EXPECT_LT(faultsOfOneArray(bytes), pages / 10);
}

} // namespace
} // namespace polyfold
