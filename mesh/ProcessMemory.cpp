#include "mesh/ProcessMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace polyfold {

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
