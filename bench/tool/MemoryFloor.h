// The memory-bandwidth floor of one Laplacian iteration: the bytes one sweep
// must move at least (every array it reads once, its output written once),
// over the bandwidth a streaming triad reaches on the threads in use.
#pragma once

#include "mesh/TriangleMesh.h"

#include <cstddef>

namespace polyfold::bench {

struct MemoryFloor {
    double gigabytesPerSecond = 0.0;  // best of a few triads a = b + s c over arrays far beyond the caches
    std::size_t bytesPerIteration = 0;
    double milliseconds = 0.0;        // bytesPerIteration at that bandwidth
};

MemoryFloor laplacianFloor(const TriangleMesh& mesh);

} // namespace polyfold::bench
