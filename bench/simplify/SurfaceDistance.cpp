/*
 * Measures how far apart two meshes are by taking the distance from each used vertex of one to the
 * surface of the other, in both directions. The faces of the target mesh are binned into a uniform
 * grid, and each query searches outward from its own cell until no unvisited cell can hold a
 * closer face. Both grids cover the common bounding box of the two meshes. The squared distances
 * and the maximum of both directions are pooled into one result.
 */
#include "bench/simplify/SurfaceDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace polyfold::bench {

namespace {

Vec3d at(const TriangleMesh& m, int v) { return static_cast<Vec3d>(m.vertices[v]); }

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3d closestOnTriangle(Vec3d p, Vec3d a, Vec3d b, Vec3d c)
{
    // Tests the corner and edge regions in turn, and what is left projects inside the triangle.
    // For a=(0,0,0), b=(1,0,0), c=(0,1,0) and p=(0.5,-1,0): d1=0.5, d3=-0.5 and vc=-1, so edge ab
    // is chosen and the result is (0.5,0,0).
    const Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3d bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3d cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = va + vb + vc;
    if (denom == 0.0) return a;  // degenerate triangle: its first corner
    return a + ab * (vb / denom) + ac * (vc / denom);
}

// The live faces of a mesh binned by bounding box into cubic cells that
// also cover the query points' box.
class FaceGrid {
public:
    FaceGrid(const TriangleMesh& mesh, Vec3d lo, Vec3d hi) : mesh_(mesh), lo_(lo)
    {
        int live = 0;
        double edgeSum = 0.0;
        for (int f = 0; f < mesh.faceCount; ++f) {
            if (!mesh.isLive(f)) continue;
            ++live;
            const Face& t = mesh.faces[f];
            // One edge per face is enough for an estimate of the mean edge length.
            edgeSum += length(at(mesh, t[0]) - at(mesh, t[1]));
        }
        const Vec3d extent = hi - lo;
        // Cells about two mean edges wide, at most about 8M of them.
        cell_ = std::max(2.0 * edgeSum / std::max(live, 1), 1e-12);
        const double largest = std::max({extent.x, extent.y, extent.z});
        while (cellCount(extent) > 8e6) cell_ *= 1.25;
        // Limits each axis to about a million cells. It can only widen the cells, so the total
        // stays within the limit above.
        cell_ = std::max(cell_, largest * 1e-6);
        // The extra cell holds points on the upper border: extent 10 with cells of 2 gives 6
        // cells, and x = 10 falls in cell 5.
        for (int k = 0; k < 3; ++k) size_[k] = std::max(1, static_cast<int>(extent[k] / cell_) + 1);

        start_.assign(static_cast<std::size_t>(size_[0]) * size_[1] * size_[2] + 1, 0);
        // Counts go one place to the right, so the running sum turns them into start positions.
        // Cells with 2, 0 and 1 faces give 0,2,0,1 and then 0,2,2,3; cell c owns the entries from
        // start_[c] up to start_[c + 1].
        forEachCellOfFace([&](int, std::size_t c) { ++start_[c + 1]; });
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        faces_.resize(start_.back());
        // A separate write position per cell, so that start_ keeps the beginnings.
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        forEachCellOfFace([&](int f, std::size_t c) { faces_[fill[c]++] = f; });
    }

    double distance(Vec3d p) const
    {
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = clampCell(k, p[k]);
        double best = std::numeric_limits<double>::max();
        const int reach = std::max({size_[0], size_[1], size_[2]});
        for (int r = 0; r <= reach; ++r) {
            for (int i = c[0] - r; i <= c[0] + r; ++i)
                for (int j = c[1] - r; j <= c[1] + r; ++j)
                    for (int k = c[2] - r; k <= c[2] + r; ++k) {
                        // Visits only the shell at ring r; the cells inside it were searched in
                        // earlier rings.
                        if (std::max({std::abs(i - c[0]), std::abs(j - c[1]), std::abs(k - c[2])}) != r)
                            continue;
                        if (i < 0 || j < 0 || k < 0 || i >= size_[0] || j >= size_[1] || k >= size_[2])
                            continue;
                        const std::size_t cell = index(i, j, k);
                        for (int n = start_[cell]; n < start_[cell + 1]; ++n) {
                            const Face& t = mesh_.faces[faces_[n]];
                            const Vec3d q = closestOnTriangle(p, at(mesh_, t[0]), at(mesh_, t[1]),
                                                              at(mesh_, t[2]));
                            // A face in several cells may be tested more than once, which does not
                            // change a minimum.
                            best = std::min(best, squaredLength(p - q));
                        }
                    }
            // A face not yet seen lies wholly outside the searched block, so it is at least the
            // clearance away. For p in the middle of an inner cell of width 2 the clearance is 1
            // after ring 0 and 3 after ring 1.
            if (best <= squared(clearance(p, c, r))) break;
        }
        return std::sqrt(best);
    }

private:
    static double squared(double x) { return x * x; }

    // Distance from p to the nearest cell outside the block of rings 0..r
    // around cell c; sides at the edge of the grid have no cells beyond.
    double clearance(Vec3d p, const int c[3], int r) const
    {
        // If the block covers the whole grid, d keeps this value; its square overflows to infinity
        // and the search in distance ends.
        double d = std::numeric_limits<double>::max();
        for (int k = 0; k < 3; ++k) {
            if (c[k] - r > 0) d = std::min(d, p[k] - (lo_[k] + (c[k] - r) * cell_));
            if (c[k] + r + 1 < size_[k]) d = std::min(d, lo_[k] + (c[k] + r + 1) * cell_ - p[k]);
        }
        // Rounding can put p slightly outside its cell. A negative value would turn positive when
        // squared and could end the search too early.
        return std::max(d, 0.0);
    }

    double cellCount(Vec3d extent) const
    {
        // Computed in double, since a first guess of the cell size may give a count too large for
        // an int.
        return (extent.x / cell_ + 1) * (extent.y / cell_ + 1) * (extent.z / cell_ + 1);
    }
    int clampCell(int axis, double x) const
    {
        return std::clamp(static_cast<int>((x - lo_[axis]) / cell_), 0, size_[axis] - 1);
    }
    std::size_t index(int i, int j, int k) const
    {
        return (static_cast<std::size_t>(k) * size_[1] + j) * size_[0] + i;
    }
    // Visits every cell that the face's bounding box touches. The constructor calls it twice, to
    // count and then to fill, and both passes must visit the same cells.
    template <typename Visit>
    void forEachCellOfFace(Visit visit) const
    {
        for (int f = 0; f < mesh_.faceCount; ++f) {
            if (!mesh_.isLive(f)) continue;
            const Face& t = mesh_.faces[f];
            int from[3], to[3];
            for (int k = 0; k < 3; ++k) {
                const double a = at(mesh_, t[0])[k], b = at(mesh_, t[1])[k], c = at(mesh_, t[2])[k];
                from[k] = clampCell(k, std::min({a, b, c}));
                to[k] = clampCell(k, std::max({a, b, c}));
            }
            for (int k = from[2]; k <= to[2]; ++k)
                for (int j = from[1]; j <= to[1]; ++j)
                    for (int i = from[0]; i <= to[0]; ++i) visit(f, index(i, j, k));
        }
    }

    // Held by reference, so the mesh must outlive the grid.
    const TriangleMesh& mesh_;
    Vec3d lo_;
    double cell_ = 1.0;
    int size_[3] = {1, 1, 1};
    std::vector<int> start_;  // per cell, into faces_
    std::vector<int> faces_;
};

// Only widens the given box, so calls for several meshes add up; the caller starts with an
// inverted one.
void bounds(const TriangleMesh& m, Vec3d& lo, Vec3d& hi)
{
    for (int v = 0; v < m.vertexCount; ++v)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], static_cast<double>(m.vertices[v][k]));
            hi[k] = std::max(hi[k], static_cast<double>(m.vertices[v][k]));
        }
}

void accumulate(const TriangleMesh& from, const FaceGrid& to, double& squares, double& max,
                long& count)
{
    for (int v = 0; v < from.vertexCount; ++v) {
        // Vertices without faces are not part of the surface.
        if (from.vertexRingSize(v) == 0) continue;
        const double d = to.distance(at(from, v));
        squares += d * d;
        max = std::max(max, d);
        ++count;
    }
}

} // namespace

// Both directions are needed: a part found in only one mesh shows up only when measured from that
// mesh.
SurfaceDistance symmetricDistance(const TriangleMesh& a, const TriangleMesh& b)
{
    const double inf = std::numeric_limits<double>::max();
    Vec3d lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bounds(a, lo, hi);
    bounds(b, lo, hi);
    double squares = 0.0, max = 0.0;
    long count = 0;
    accumulate(a, FaceGrid(b, lo, hi), squares, max, count);
    accumulate(b, FaceGrid(a, lo, hi), squares, max, count);
    // Every vertex counts equally, whichever mesh it is from: distances 0, 0, 2 and 2 give an RMS
    // of sqrt(8 / 4), about 1.41.
    return {count > 0 ? std::sqrt(squares / count) : 0.0, max};
}

} // namespace polyfold::bench
