// Method: Kobbelt, Campagna, Vorsatz and Seidel 1998 (bi-Laplacian umbrella).
#include "smoothing/BilaplacianFlow.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

namespace polyfold {

namespace {

// The denominator n + sum_j 1/n_j of B_i, summed in ring order; 0 where the
// vertex stays (it or a neighbour is not Interior, or its ring is empty). It
// depends on the rings alone, so one call computes it once for all iterations.
std::vector<double> bilaplacianDenominators(const FlowMesh& mesh)
{
    std::vector<double> denominator(mesh.vertexCount());
    parallelFor(denominator.size(), [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        const std::span<const int> ring = mesh.ring(v);
        double d = 0.0;
        if (mesh.isInterior(v) && !ring.empty()) {
            double inverseValences = 0.0;
            bool moves = true;
            for (int j : ring) {
                if (!mesh.isInterior(j)) {
                    moves = false;
                    break;
                }
                inverseValences += 1.0 / mesh.vertexRing.count(j);
            }
            if (moves) d = static_cast<double>(ring.size()) + inverseValences;
        }
        denominator[v] = d;
    });
    return denominator;
}

// B_i = sum_j (U_i - U_j) / (n + sum_j 1/n_j), or zero where the vertex stays.
Vec3d bilaplacianDisplacement(const FlowMesh& mesh, const Vec3d* umbrella, double denominator, int v)
{
    if (denominator == 0.0) return {};
    Vec3d sum{};
    for (int j : mesh.ring(v)) sum += umbrella[v] - umbrella[j];
    return sum / denominator;
}

} // namespace

void bilaplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    // Two sweeps per iteration: the umbrella vectors, then the move.
    runInLocalityOrder(mesh, 2 * iterations, [&](FlowMesh& m) {
        const int n = m.vertexCount();
        const std::vector<double> denominator = bilaplacianDenominators(m);
        std::vector<Vec3d> umbrella(n);
        JacobiSteps steps(m.vertices);
        for (int it = 0; it < iterations; ++it) {
            parallelFor(n, [&](std::size_t vertex) {
                const int v = static_cast<int>(vertex);
                umbrella[v] = m.isInterior(v) ? m.umbrellaVector(v) : Vec3d{};
            });
            steps.step(step, [&](int v) { return bilaplacianDisplacement(m, umbrella.data(), denominator[v], v); });
        }
    });
}

} // namespace polyfold
