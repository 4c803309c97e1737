// Allocator settings for the programs (desktop, batch tool, benchmarks; not
// the Python module, which lives in someone else's process). Mesh arrays are
// freed and allocated again on every edit; by default the C library hands
// large blocks back to the system at once, so each new array is page-faulted
// in afresh, which costs as much as the arithmetic of a subdivision level on
// a small mesh. Kept blocks are reused without faults.
#pragma once

#include <cstdint>
#include <optional>

namespace polyfold {

// Bytes this process may still allocate: the least of the system's available
// memory and what its address-space and data limits leave; nothing when
// none of them can be read.
std::optional<std::uint64_t> availableMemory();

// Every block comes from the heap and stays there when freed, so the next
// arrays of the same sizes are not faulted in again; free memory at the
// heap's top is returned above 256 MiB. Call once at start-up.
void keepFreedMemoryForReuse();

} // namespace polyfold
