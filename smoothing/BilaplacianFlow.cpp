// Method: Kobbelt, Campagna, Vorsatz and Seidel 1998 (bi-Laplacian umbrella).
#include "smoothing/BilaplacianFlow.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

namespace polyfold {

namespace {

// B_i = sum_j (U_i - U_j) / (n + sum_j 1/n_j), or zero when i or a neighbour is not Interior.
Vec3d bilaplacianDisplacement(const FlowMesh& mesh, const Vec3d* umbrella, int v)
{
    if (!mesh.isInterior(v)) return {};
    const std::span<const int> ring = mesh.ring(v);
    if (ring.empty()) return {};
    Vec3d sum{};
    double inverseValences = 0.0;
    for (int j : ring) {
        if (!mesh.isInterior(j)) return {};
        sum += umbrella[v] - umbrella[j];
        inverseValences += 1.0 / mesh.vertexRing.count(j);
    }
    return sum / (static_cast<double>(ring.size()) + inverseValences);
}

} // namespace

void bilaplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    // Two sweeps per iteration: the umbrella vectors, then the move.
    runInLocalityOrder(mesh, 2 * iterations, [&](FlowMesh& m) {
        const int n = m.vertexCount();
        std::vector<Vec3d> umbrella(n);
        JacobiSteps steps(m.vertices);
        for (int it = 0; it < iterations; ++it) {
            parallelFor(n, [&](std::size_t vertex) {
                const int v = static_cast<int>(vertex);
                umbrella[v] = m.isInterior(v) ? m.umbrellaVector(v) : Vec3d{};
            });
            steps.step(step, [&](int v) { return bilaplacianDisplacement(m, umbrella.data(), v); });
        }
    });
}

} // namespace polyfold
