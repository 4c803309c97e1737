// Median wall and CPU times of an operation over fresh copies of one mesh.
#pragma once

#include "bench/common/FreshCopyTiming.h"
#include "mesh/TriangleMesh.h"

#include <functional>

namespace polyfold::bench {

struct Timing {
    Times median;
    double minWallMs = 0.0;
};

// Runs `operation` `repeat` times, each on a copy of `input` made outside the
// timed region, with standard output sent to /dev/null meanwhile (the sparse
// solver prints a line per iteration). `result` holds the last repetition's mesh.
Timing timeOperation(const TriangleMesh& input, int repeat,
                     const std::function<void(TriangleMesh&)>& operation, TriangleMesh& result);

} // namespace polyfold::bench
