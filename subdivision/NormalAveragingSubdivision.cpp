// Subdivision by normal averaging (Karbacher, Seeger and Haeusler, "Refining
// triangle meshes by non-linear subdivision", 2001): midpoints, then each new
// vertex moved along the local normal to fit planes with averaged normals.
#include "mesh/Parallel.h"
#include "mesh/SymmetricMatrix3.h"
#include "subdivision/Subdivider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace polyfold {

namespace {

constexpr double twoPi = 6.28318530717958;

// Averaged normal of every corner triangle of old vertex v: the face normal
// rotated in turn towards each other face of v's fan by its share of the angle.
// `weights` is scratch space, reused across vertices.
void averageAroundVertex(const TriangleMesh& m, int v, std::vector<Vec3d>& averaged,
                         std::vector<double>& weights)
{
    const std::span<const int> fan = m.faceRing[v];
    const int count = static_cast<int>(fan.size());
    weights.resize(count);
    for (int k = 0; k < count; ++k) weights[k] = (2.0 * std::cos(twoPi * k / count) + 3.0) / (4.0 * count);
    for (int i = 0; i < count; ++i) {
        Vec3d n = static_cast<Vec3d>(m.faceNormals[fan[i]]);
        double total = (count + 5.0) / (4.0 * count);
        for (int step = 1; step < count; ++step) {
            const int j = (i + step) % count;
            const int k = std::abs(i - j);
            const double w = weights[k];
            const Vec3d q = static_cast<Vec3d>(m.faceNormals[fan[j]]);
            const Vec3d axis = cross(n, q);
            const double axisLength = length(axis);
            if (axisLength == 0.0) continue;
            const double theta = std::acos(std::clamp(dot(n, q), -1.0, 1.0));
            const double angle = theta * w / (w + total);
            const Vec3d u = axis / axisLength;
            n = n * std::cos(angle) + cross(u, n) * std::sin(angle) + u * (dot(u, n) * (1.0 - std::cos(angle)));
            total += w;
        }
        averaged[fan[i]] = n;
    }
}

// The faces on either side of edge x-e, from x's fan; up to `capacity`
// written to `out`, the count returned. Faces missing at an open end are
// left out; around a non-manifold vertex every face holding the edge counts.
int facesBesideEdge(const TriangleMesh& m, int x, int e, int* out, int capacity)
{
    const std::span<const int> ring = m.vertexRing[x];
    const std::span<const int> fan = m.faceRing[x];
    const int count = static_cast<int>(fan.size());
    int found = 0;
    if (m.vertexKind[x] == VertexKind::NonManifold) {
        for (int i = 0; i < count && found < capacity; ++i)
            if (ring[2 * i] == e || ring[2 * i + 1] == e) out[found++] = fan[i];
        return found;
    }
    const auto at = std::find(ring.begin(), ring.end(), e);
    if (at == ring.end()) return 0;
    const int pos = static_cast<int>(at - ring.begin());
    if (m.vertexKind[x] == VertexKind::Interior) {
        out[found++] = fan[pos];
        out[found++] = fan[(pos + count - 1) % count];
        return found;
    }
    if (pos < count) out[found++] = fan[pos];
    if (pos >= 1) out[found++] = fan[pos - 1];
    return found;
}

// Least-squares move of new vertex e, whose edge joins old vertices a and b,
// along s = sum A_g n_g; returns e unchanged when the fit is undetermined.
Vec3f fittedPosition(const TriangleMesh& m, const std::vector<Vec3d>& averaged, int e, int a, int b)
{
    constexpr int capacity = 16;
    Vec3d s{}, t{};
    SymmetricMatrix3 matrix;
    for (int x : {a, b}) {
        int faces[capacity];
        const int count = facesBesideEdge(m, x, e, faces, capacity);
        const Vec3d anchor = static_cast<Vec3d>(m.vertices[x]);
        for (int i = 0; i < count; ++i) {
            const int g = faces[i];
            const double area = m.faceArea(g);
            const Vec3d normal = averaged[g];
            s += static_cast<Vec3d>(m.faceNormals[g]) * area;
            matrix.addScaledOuter(normal, area);
            t += normal * (area * dot(normal, anchor));
        }
    }
    const Vec3d position = static_cast<Vec3d>(m.vertices[e]);
    const double curvature = dot(s, matrix.times(s));
    if (curvature == 0.0) return m.vertices[e];
    const double step = dot(s, t - matrix.times(position)) / curvature;
    const Vec3f moved = static_cast<Vec3f>(position + s * step);
    return isFinite(moved) ? moved : m.vertices[e];
}

} // namespace

void Subdivider::subdivideNormalAveraging()
{
    if (mesh == nullptr) return;
    buildRefinement();
    copyOldVertices();
    placeMidpoints();
    const int oldCount = oldVertexCount();
    std::vector<std::array<int, 2>> ends(newVertexCount - oldCount);
    for (int e = oldCount; e < newVertexCount; ++e) {
        const RefinedEdge edge = refinedEdge(e);
        ends[e - oldCount] = {edge.a, edge.b};
    }
    installRefinement();

    // installRefinement left the face normals of the midpoint mesh.
    TriangleMesh& m = *mesh;
    // Each refined face has one old corner, so the old vertices write
    // disjoint faces.
    std::vector<Vec3d> averaged(m.faceCount);
    parallelForRanges(oldCount, [&](std::size_t begin, std::size_t end) {
        std::vector<double> weights;
        for (std::size_t v = begin; v < end; ++v) averageAroundVertex(m, static_cast<int>(v), averaged, weights);
    });

    // Every move is computed on the midpoint mesh, then all are applied.
    std::vector<Vec3f> moved(ends.size());
    parallelFor(ends.size(), [&](std::size_t i) {
        moved[i] = fittedPosition(m, averaged, oldCount + static_cast<int>(i), ends[i][0], ends[i][1]);
    });
    std::copy(moved.begin(), moved.end(), m.vertices.begin() + oldCount);
    m.geometryChanged();
}

} // namespace polyfold
