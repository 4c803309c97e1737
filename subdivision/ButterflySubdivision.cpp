// Modified butterfly subdivision (Zorin, Schroeder and Sweldens 1996, after
// Dyn, Levin and Gregory 1990): interpolating, with special stencils at
// irregular interior vertices and a four-point rule on the boundary.
#include "subdivision/Subdivider.h"

#include "mesh/Parallel.h"

#include <cmath>
#include <vector>

namespace polyfold {

namespace {

Vec3d at(const Vec3fArray& p, int v) { return static_cast<Vec3d>(p[v]); }

// Returns -1 when v is not in the ring. irregularEnd checks for that; regularEdge uses the result
// directly and so relies on the ends of an edge being in each other's rings.
int ringPosition(std::span<const int> ring, int v)
{
    for (int i = 0; i < static_cast<int>(ring.size()); ++i)
        if (ring[i] == v) return i;
    return -1;
}

// Stencil weights of the general irregular rule, one set per valence K met.
class IrregularWeights {
public:
    // Weights are computed on first use and appended to one shared array, with offset -1 marking a
    // valence not met yet. The returned pointer holds only until the next new valence, since
    // appending may move the array. For K of 5 or more the cosines sum to zero, leaving a total of
    // K / 4.
    const double* forValence(int valence)
    {
        if (valence >= static_cast<int>(offset_.size())) offset_.resize(valence + 1, -1);
        if (offset_[valence] < 0) {
            offset_[valence] = static_cast<int>(weight_.size());
            for (int i = 0; i < valence; ++i)
                weight_.push_back(0.25 + std::cos(6.28318530717958 * i / valence) +
                                  0.5 * std::cos(12.56637061435916 * i / valence));
        }
        return weight_.data() + offset_[valence];
    }

private:
    std::vector<int> offset_;
    std::vector<double> weight_;
};

struct ButterflyContext {
    const TriangleMesh& mesh;
    IrregularWeights& weights;
};

// The rule seen from the irregular end e (valence K, not 6) of edge e-r; false
// when e has fewer than three neighbours (no stencil exists).
bool irregularEnd(ButterflyContext& ctx, int e, int r, Vec3d& out)
{
    const Vec3fArray& p = ctx.mesh.vertices;
    const std::span<const int> ring = ctx.mesh.vertexRing[e];
    const int valence = static_cast<int>(ring.size());
    const int j = ringPosition(ring, r);
    if (valence < 3 || j < 0) return false;
    // q(0) is r, the far end of the edge, and the others follow around the ring, so the weights
    // are counted from the edge being split.
    auto q = [&](int i) { return at(p, ring[(j + i) % valence]); };
    Vec3d s{};
    if (valence == 3) {
        s = (q(0) * 5.0 - q(1) - q(2)) * 0.25;
    } else if (valence == 4) {
        s = (q(0) * 3.0 - q(2)) * 0.5;
    } else {
        const double* w = ctx.weights.forValence(valence);
        for (int i = 0; i < valence; ++i) s += q(i) * w[i];
    }
    // In each of the three cases s / K carries a total weight of 1/4, which with the 3/4 of e
    // makes 1, so a flat or translated mesh is reproduced. For K = 3 that is (5 - 1 - 1) / 4 / 3 =
    // 1/4.
    out = at(p, e) * 0.75 + s / static_cast<double>(valence);
    return true;
}

// Needs both rings closed and of size 6. Counted from the other end of the edge, offsets 1 and 5
// are the vertices beside the edge, already given as c and d, so 2 and 4 reach the outer wings.
// The weights add up to (16 + 4 - 4) / 16 = 1.
Vec3d regularEdge(const TriangleMesh& m, const RefinedEdge& edge)
{
    const Vec3fArray& p = m.vertices;
    const std::span<const int> ringA = m.vertexRing[edge.a];
    const std::span<const int> ringB = m.vertexRing[edge.b];
    const int ib = ringPosition(ringA, edge.b);
    const int ia = ringPosition(ringB, edge.a);
    const Vec3d p1 = at(p, ringB[(ia + 4) % 6]);
    const Vec3d p2 = at(p, ringA[(ib + 2) % 6]);
    const Vec3d p3 = at(p, ringA[(ib + 4) % 6]);
    const Vec3d p4 = at(p, ringB[(ia + 2) % 6]);
    return ((at(p, edge.a) + at(p, edge.b)) * 8.0 + (at(p, edge.c) + at(p, edge.d)) * 2.0 -
            (p1 + p2 + p3 + p4)) *
           0.0625;
}

// Relies on a boundary vertex's ring starting and ending with its two boundary neighbours. For
// evenly spaced points 0, 1, 2, 3 on a line, the edge from 1 to 2 gets (3 * 9 - 3) / 16 = 1.5.
Vec3d boundaryEdge(const TriangleMesh& m, const RefinedEdge& edge)
{
    const Vec3fArray& p = m.vertices;
    auto otherBoundaryNeighbour = [&](int v, int across) {
        const std::span<const int> ring = m.vertexRing[v];
        return ring.front() == across ? ring.back() : ring.front();
    };
    const int a2 = otherBoundaryNeighbour(edge.a, edge.b);
    const int b2 = otherBoundaryNeighbour(edge.b, edge.a);
    return ((at(p, edge.a) + at(p, edge.b)) * 9.0 - (at(p, a2) + at(p, b2))) * 0.0625;
}

Vec3d butterflyPoint(ButterflyContext& ctx, const RefinedEdge& edge)
{
    const TriangleMesh& m = ctx.mesh;
    const Vec3d midpoint = (at(m.vertices, edge.a) + at(m.vertices, edge.b)) * 0.5;
    const VertexKind kindA = m.vertexKind[edge.a], kindB = m.vertexKind[edge.b];
    // The boundary rule must come first, since the next test would also catch an edge with g below
    // 0. An inner edge with an end on the boundary has no full stencil and takes the midpoint.
    if (edge.g < 0 && kindA == VertexKind::Boundary && kindB == VertexKind::Boundary) return boundaryEdge(m, edge);
    if (kindA != VertexKind::Interior || kindB != VertexKind::Interior || edge.g < 0) return midpoint;

    const bool regularA = m.vertexRingSize(edge.a) == 6;
    const bool regularB = m.vertexRingSize(edge.b) == 6;
    if (regularA && regularB) return regularEdge(m, edge);
    Vec3d fromA, fromB;
    // With one regular end, the irregular end alone decides the point; with two irregular ends,
    // both results are averaged below.
    if (regularB) return irregularEnd(ctx, edge.a, edge.b, fromA) ? fromA : midpoint;
    if (regularA) return irregularEnd(ctx, edge.b, edge.a, fromB) ? fromB : midpoint;
    if (!irregularEnd(ctx, edge.a, edge.b, fromA) || !irregularEnd(ctx, edge.b, edge.a, fromB))
        return midpoint;
    return (fromA + fromB) * 0.5;
}

} // namespace

void Subdivider::subdivideButterfly()
{
    if (mesh == nullptr) return;
    buildRefinement();
    copyOldVertices();
    const int oldCount = oldVertexCount();
    parallelForRanges(newVertexCount - oldCount, [&](std::size_t begin, std::size_t end) {
        // Each range owns its weight cache because forValence changes it, and sharing one between
        // threads would be a data race.
        IrregularWeights weights;
        ButterflyContext ctx{*mesh, weights};
        for (std::size_t i = begin; i < end; ++i) {
            const int e = oldCount + static_cast<int>(i);
            newVertices[e] = static_cast<Vec3f>(butterflyPoint(ctx, refinedEdge(e)));
        }
    });
    // Installed last, because each new point is computed from the old mesh's positions and rings.
    installRefinement();
}

} // namespace polyfold
