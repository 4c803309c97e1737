// Method: Kobbelt, Campagna, Vorsatz and Seidel 1998 (bi-Laplacian umbrella).
#include "smoothing/BilaplacianFlow.h"

#include "smoothing/JacobiStep.h"

namespace polyfold {

namespace {

// B_i = sum_j (U_i - U_j) / (n + sum_j 1/n_j), or zero when i or a neighbour is not Interior.
Vec3d bilaplacianDisplacement(const TriangleMesh& mesh, const Vec3d* umbrella, int v)
{
    const VertexKind* kind = mesh.vertexKind.data();
    if (kind[v] != VertexKind::Interior) return {};
    const std::span<const int> ring = mesh.vertexRing[v];
    if (ring.empty()) return {};
    Vec3d sum{};
    double inverseValences = 0.0;
    for (int j : ring) {
        if (kind[j] != VertexKind::Interior) return {};
        sum += umbrella[v] - umbrella[j];
        inverseValences += 1.0 / mesh.vertexRing.count(j);
    }
    return sum / (static_cast<double>(ring.size()) + inverseValences);
}

} // namespace

void bilaplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    const int n = mesh.vertexCount;
    std::vector<Vec3d> umbrella(n);
    JacobiSteps steps(mesh);
    const VertexKind* kind = mesh.vertexKind.data();
    for (int it = 0; it < iterations; ++it) {
        parallelFor(n, [&](std::size_t v) {
            umbrella[v] = kind[v] == VertexKind::Interior ? mesh.umbrellaVector(static_cast<int>(v)) : Vec3d{};
        });
        steps.step(step, [&](int v) { return bilaplacianDisplacement(mesh, umbrella.data(), v); });
    }
}

} // namespace polyfold
