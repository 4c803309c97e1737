/*
 * Hands out 1, 2, 3 and so on from one shared counter.
 */
#include "mesh/Stamp.h"

#include <atomic>

namespace polyfold {

std::uint64_t newStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace polyfold
