// One half-edge collapse v <- u with its topological and geometric tests and
// the local repair of the rings around v, u and the two opposite vertices
// (Hoppe et al. 1993 for the link condition; Garland and Heckbert 1997).
#include "simplify/Decimator.h"

#include <cmath>
#include <numbers>

namespace polyfold {

namespace {

bool contains(std::span<const int> list, int item)
{
    for (int s : list)
        if (s == item) return true;
    return false;
}

} // namespace

// The faces of `vertex` other than fA and fB keep a fair shape and do not
// turn over when `vertex` moves from where it is to x.
bool Decimator::facesStayValid(int vertex, std::span<const int> ring, std::span<const int> faceRing,
                               Vec3f x, int fA, int fB) const
{
    const auto at = [&](int s) { return static_cast<Vec3d>(work_.vertex(s).position); };
    const int k = static_cast<int>(ring.size());
    const Vec3d c = at(vertex);
    const Vec3d nx = static_cast<Vec3d>(x);
    const double shapeScale = 4.0 * std::numbers::sqrt3;
    for (int i = 0; i < static_cast<int>(faceRing.size()); ++i) {
        const int f = faceRing[i];
        if (f == fA || f == fB) continue;
        const Vec3d p = at(ring[i]), q = at(ring[(i + 1) % k]);
        const double area = 0.5 * length(cross(nx - p, nx - q));
        const double sum = squaredLength(nx - p) + squaredLength(p - q) + squaredLength(q - nx);
        if (!(sum > 0.0) || shapeScale * area / sum < 0.001) return false;

        const Vec3d side = cross(q - p, static_cast<Vec3d>(work_.face(f).normal));
        const double sideLength = length(side);
        if (sideLength != 0.0) {
            const Vec3d s = side / sideLength;
            if (!(dot(p - c, s) * dot(p - nx, s) > 0.0)) return false;
        }
    }
    return true;
}

bool Decimator::passesTests(int v, int u, Vec3f x, CollapseOpposites& w, int& fA, int& fB) const
{
    const auto kind = [&](int s) { return work_.kind(s); };
    if (kind(v) == VertexKind::NonManifold || kind(u) == VertexKind::NonManifold) return false;

    const std::span<const int> rv = work_.ring(v), fv = work_.fan(v);
    const std::span<const int> ru = work_.ring(u), fu = work_.fan(u);
    const int kv = static_cast<int>(rv.size()), ku = static_cast<int>(ru.size());
    if (kind(v) == VertexKind::Boundary && kind(u) == VertexKind::Boundary) {
        const bool alongBoundary = u == rv[0] || u == rv[kv - 1] || v == ru[0] || v == ru[ku - 1];
        if (kv + ku < (alongBoundary ? 6 : 7)) return false;
    } else if (kv + ku < 7 || kv + ku > 17) {
        return false;
    }

    w = {};
    fA = fB = -1;
    for (int i = 0; i < static_cast<int>(fv.size()); ++i)
        if (rv[i] == u) {
            w.w1 = rv[(i + 1) % kv];
            fA = fv[i];
        }
    for (int i = 0; i < static_cast<int>(fu.size()); ++i)
        if (ru[i] == v) {
            w.w2 = ru[(i + 1) % ku];
            fB = fu[i];
        }

    if ((w.w1 >= 0 && kind(w.w1) == VertexKind::NonManifold) ||
        (w.w2 >= 0 && kind(w.w2) == VertexKind::NonManifold) || w.w1 == w.w2)
        return false;

    for (int s : rv) {
        if (s == u || s == w.w1 || s == w.w2) continue;
        if (contains(ru, s)) return false;
    }

    if ((w.w1 >= 0 && work_.ringSize(w.w1) < 4) || (w.w2 >= 0 && work_.ringSize(w.w2) < 4)) return false;

    return facesStayValid(v, rv, fv, x, fA, fB) && facesStayValid(u, ru, fu, x, fA, fB);
}

// Sorts `corners_` into the new fan of `vertex`: its rings and kind.
void Decimator::setFan(int vertex)
{
    const std::size_t n = corners_.size();
    fanOut_.resize(n);
    ringOut_.resize(2 * n);
    int length = 0;
    const VertexKind kind = orderVertexFan(corners_, fanOut_.data(), ringOut_.data(), length);
    work_.setRings(vertex, std::span<const int>(ringOut_.data(), static_cast<std::size_t>(length)), fanOut_);
    work_.setKind(vertex, kind);
}

// Re-sorts the fan of an opposite vertex without the deleted face `leftOut`.
void Decimator::resortFan(int w, int leftOut)
{
    const std::span<const int> ring = work_.ring(w), faces = work_.fan(w);
    const int k = static_cast<int>(ring.size());
    corners_.clear();
    for (int i = 0; i < static_cast<int>(faces.size()); ++i)
        if (faces[i] != leftOut) corners_.push_back({ring[i], ring[(i + 1) % k], faces[i]});
    setFan(w);
}

bool Decimator::collapse(int v, int u, Vec3f x, CollapseOpposites& opposites)
{
    CollapseOpposites w;
    int fA = -1, fB = -1;
    if (!passesTests(v, u, x, w, fA, fB)) return false;

    work_.vertex(v).position = x;
    if (fA >= 0) work_.face(fA).corners = {-1, -1, -1};
    if (fB >= 0) work_.face(fB).corners = {-1, -1, -1};

    // The lists of v and u are read in place: nothing below writes a block
    // before setFan, which may move the pool.
    const std::span<const int> rv = work_.ring(v), fv = work_.fan(v);
    const std::span<const int> ru = work_.ring(u), fu = work_.fan(u);
    corners_.clear();
    const int kv = static_cast<int>(rv.size()), ku = static_cast<int>(ru.size());
    for (int i = 0; i < static_cast<int>(fv.size()); ++i) {
        const int f = fv[i];
        if (f != fA && f != fB) corners_.push_back({rv[i], rv[(i + 1) % kv], f});
    }
    for (int i = 0; i < static_cast<int>(fu.size()); ++i) {
        const int f = fu[i];
        if (f == fA || f == fB) continue;
        corners_.push_back({ru[i], ru[(i + 1) % ku], f});
        for (int& corner : work_.face(f).corners)
            if (corner == u) {
                corner = v;
                break;
            }
    }
    // Renaming u in its neighbours' rings rewrites entries in place and
    // touches neither v's ring nor u's, so it may come before v's re-sort.
    for (int s : ru) {
        if (s == v) continue;
        for (int& r : work_.mutableRing(s)) r = r == u ? v : r;
    }
    setFan(v);

    // u keeps its edge list until the edges are rebuilt.
    work_.setRings(u, {}, {});
    work_.setKind(u, VertexKind::NonManifold);

    for (int f : work_.fan(v)) {
        CollapseMesh::FaceRecord& face = work_.face(f);
        const Vec3f a = work_.vertex(face.corners[0]).position, b = work_.vertex(face.corners[1]).position,
                    c = work_.vertex(face.corners[2]).position;
        face.normal = static_cast<Vec3f>(normalized(cross(differenceAsDouble(b, a), differenceAsDouble(c, a))));
    }

    if (w.w1 >= 0) resortFan(w.w1, fA);
    if (w.w2 >= 0) resortFan(w.w2, fB);
    opposites = w;
    return true;
}

bool Decimator::collapseEdge(int v, int u, Vec3f x, CollapseOpposites& opposites)
{
    TriangleMesh& m = requireAttached(mesh, "edge collapse");
    if (m.vertexRing.absent()) throw MissingPrecondition("edge collapse: the mesh has no connectivity");
    if (static_cast<int>(m.faceNormals.size()) != m.faceCount) m.computeFaceNormals();
    work_.load(m, {}, {});
    const bool collapsed = collapse(v, u, x, opposites);
    if (collapsed) work_.store(m);
    work_.release();
    return collapsed;
}

} // namespace polyfold
