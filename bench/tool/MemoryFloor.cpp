#include "bench/tool/MemoryFloor.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace polyfold::bench {

namespace {

// Triad bandwidth in GB/s, counting the write-allocate read of the target.
double triadBandwidth()
{
    constexpr std::size_t n = std::size_t{1} << 24;  // 128 MB per array
    const std::unique_ptr<double[]> a(new double[n]), b(new double[n]), c(new double[n]);
    parallelFor(n, [&](std::size_t i) {
        a[i] = 0.0;
        b[i] = 1.0;
        c[i] = 2.0;
    });
    double best = 0.0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        parallelFor(n, [&](std::size_t i) { a[i] = b[i] + 0.5 * c[i]; });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, 4.0 * sizeof(double) * n / seconds / 1e9);
    }
    return best;
}

} // namespace

MemoryFloor laplacianFloor(const TriangleMesh& mesh)
{
    std::size_t ringItems = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) ringItems += static_cast<std::size_t>(mesh.vertexRingSize(v));
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    // Positions read, output written (and read for ownership), kinds, ring
    // offsets and lengths, ring entries.
    const std::size_t bytes = n * (sizeof(Vec3f) * 3 + sizeof(VertexKind) + 2 * sizeof(int)) + ringItems * sizeof(int);
    MemoryFloor floor;
    floor.gigabytesPerSecond = triadBandwidth();
    floor.bytesPerIteration = bytes;
    floor.milliseconds = static_cast<double>(bytes) / (floor.gigabytesPerSecond * 1e9) * 1e3;
    return floor;
}

} // namespace polyfold::bench
