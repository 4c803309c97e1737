/*
 * Compares an estimated byte count with the memory available and throws when the estimate is
 * larger.
 */
#include "app/core/MemoryEstimate.h"

#include "mesh/ProcessMemory.h"

#include <cstdio>
#include <stdexcept>

namespace polyfold {

namespace {

std::string gigabytes(std::uint64_t bytes)
{
    char text[32];
    // Decimal gigabytes, so 2500000000 bytes print as "2.50 GB".
    std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

} // namespace

void requireMemoryFor(const std::string& what, std::uint64_t bytes)
{
    const std::optional<std::uint64_t> available = availableMemory();
    // An estimate exactly equal to the available memory still passes.
    if (!available || bytes <= *available) return;
    throw std::runtime_error(what + " would need about " + gigabytes(bytes) + ", more than the " +
                             gigabytes(*available) + " of memory available; nothing was changed");
}

} // namespace polyfold
