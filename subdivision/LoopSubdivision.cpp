// Loop subdivision (C. Loop, "Smooth subdivision surfaces based on triangles",
// 1987) with Warren's boundary rule for the old boundary vertices.
#include "subdivision/Subdivider.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyfold {

namespace {

Vec3d at(const Vec3fArray& p, int v) { return static_cast<Vec3d>(p[v]); }

// beta for an interior vertex of valence n.
double loopBeta(int n)
{
    const double c = 0.375 + 0.25 * std::cos(6.28318530717958 / n);
    return (0.625 - c * c) / n;
}

} // namespace

void Subdivider::subdivideLoop()
{
    if (mesh == nullptr) return;
    buildRefinement();
    const TriangleMesh& m = *mesh;
    const Vec3fArray& p = m.vertices;

    // Valences repeat: one beta per valence, computed before the parallel loops.
    int longestRing = 0;
    for (int v = 0; v < m.vertexCount; ++v) longestRing = std::max(longestRing, m.vertexRingSize(v));
    std::vector<double> betaByValence(static_cast<std::size_t>(longestRing) + 1, 0.0);
    for (int n = 1; n <= longestRing; ++n) betaByValence[n] = loopBeta(n);

    parallelFor(m.vertexCount, [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        const std::span<const int> ring = m.vertexRing[v];
        const int n = static_cast<int>(ring.size());
        if (m.vertexKind[v] == VertexKind::Interior && n > 0) {
            const double beta = betaByValence[n];
            Vec3d sum{};
            for (int q : ring) sum += at(p, q);
            newVertices[v] = static_cast<Vec3f>(at(p, v) * (1.0 - n * beta) + sum * beta);
        } else if (m.vertexKind[v] == VertexKind::Boundary) {
            newVertices[v] = static_cast<Vec3f>((at(p, ring.front()) + at(p, ring.back()) + at(p, v) * 6.0) * 0.125);
        } else {
            newVertices[v] = p[v];
        }
    });

    const int oldCount = m.vertexCount;
    parallelFor(newVertexCount - oldCount, [&](std::size_t i) {
        const int e = oldCount + static_cast<int>(i);
        const RefinedEdge edge = refinedEdge(e);
        const Vec3d ab = at(p, edge.a) + at(p, edge.b);
        newVertices[e] = static_cast<Vec3f>(
            edge.g < 0 ? ab * 0.5 : (ab * 3.0 + at(p, edge.c) + at(p, edge.d)) * 0.125);
    });
    installRefinement();
}

} // namespace polyfold
