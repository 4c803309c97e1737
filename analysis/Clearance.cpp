#include "analysis/Clearance.h"

#include "analysis/LocalFaceSearch.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace polyfold {

namespace {

constexpr double relativeMargin = 1e-5;
constexpr float unbounded = std::numeric_limits<float>::infinity();

// A float no larger (no smaller) than x.
float below(double x)
{
    if (!(x > 0.0)) return 0.0f;
    const auto f = static_cast<float>(x);
    return static_cast<double>(f) > x ? std::nextafter(f, 0.0f) : f;
}
float above(double x)
{
    const auto f = static_cast<float>(x);
    return static_cast<double>(f) < x ? std::nextafter(f, unbounded) : f;
}

double largestCoordinate(const std::vector<Vec3f>& ideal)
{
    const Chunking chunks = chunksFor(ideal.size());
    std::vector<float> largest(chunks.count, 0.0f);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        float m = 0.0f;
        for (std::size_t v = begin; v < end; ++v)
            m = std::max({m, std::abs(ideal[v].x), std::abs(ideal[v].y), std::abs(ideal[v].z)});
        largest[c] = m;
    });
    return largest.empty() ? 0.0 : *std::max_element(largest.begin(), largest.end());
}

} // namespace

Clearances::Clearances(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int searchDepth,
                       std::size_t elements)
    : element(elements), depth(searchDepth), faceRingStamp(mesh.faceRing.stamp()),
      vertexRingStamp(mesh.vertexRing.stamp()), slack(1e-6 * largestCoordinate(ideal))
{
    copyInParallel(faces, mesh.faces);
}

bool Clearances::describe(const TriangleMesh& mesh, int searchDepth) const
{
    if (searchDepth != depth || faceRingStamp != mesh.faceRing.stamp() ||
        vertexRingStamp != mesh.vertexRing.stamp() || faces.size() != mesh.faces.size())
        return false;
    if (faces.empty()) return true;  // memcmp may not be given the null data of empty arrays
    const Chunking chunks = chunksFor(faces.size());
    std::vector<char> differ(chunks.count, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        differ[c] = std::memcmp(faces.data() + begin, mesh.faces.data() + begin, (end - begin) * sizeof(Face)) != 0;
    });
    return std::find(differ.begin(), differ.end(), 1) == differ.end();
}

ClearanceMaker::ClearanceMaker(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal,
                               std::span<const int> startFaces, Vec3d idealPoint, double slack)
    : mesh_(mesh), ideal_(ideal), point_(idealPoint), slack_(slack)
{
    Vec3d normalSum;
    double longest = 0.0;
    for (int f : startFaces) {
        if (!mesh.isLive(f)) continue;
        const Face& t = mesh.faces[f];
        normalSum += cross(differenceAsDouble(ideal[t[1]], ideal[t[0]]), differenceAsDouble(ideal[t[2]], ideal[t[0]]));
        for (int k = 0; k < 3; ++k)
            longest = std::max(longest, length(differenceAsDouble(ideal[t[(k + 1) % 3]], ideal[t[k]])));
    }
    normal_ = static_cast<Vec3f>(normalized(normalSum));
    reach_ = reachInEdges * longest;
    nearest_ = reach_;
}

void ClearanceMaker::add(const LocalFaceSearch& search, int g, int depth)
{
    if (depth == 0) return;
    const BoundingSphere s = search.sphereOf(g);
    const double within = s.radius + reach_;
    const Vec3d toCentre = s.centre - point_;
    const double centre2 = squaredLength(toCentre);
    if (centre2 >= within * within) return;
    // Its distance is needed only when it may come nearer than the nearest
    // so far or rise more steeply than the steepest; the sphere bounds both.
    const Vec3d n = static_cast<Vec3d>(normal_);
    const double gap = std::sqrt(centre2) - s.radius;
    if (gap > slack_ && gap >= nearest_ && (std::abs(dot(n, toCentre)) + s.radius + slack_) <= rise_ * (gap - slack_))
        return;
    const Face& t = mesh_.faces[g];
    double height = 0.0;
    for (int k = 0; k < 3; ++k) height = std::max(height, std::abs(dot(n, static_cast<Vec3d>(ideal_[t[k]]) - point_)));
    if (gap > slack_ && gap >= nearest_ && height + slack_ <= rise_ * (gap - slack_)) return;
    const double d = std::sqrt(search.distance2To(g, point_));
    if (d >= reach_) return;
    nearest_ = std::min(nearest_, d);
    rise_ = d > slack_ ? std::max(rise_, (height + slack_) / (d - slack_)) : std::numeric_limits<double>::infinity();
}

Clearance ClearanceMaker::made() const
{
    Clearance c;
    c.normal = normal_;
    c.nearest = below(nearest_ * (1.0 - relativeMargin) - slack_);
    c.rise = normal_ == Vec3f{} ? unbounded : above(rise_ * (1.0 + relativeMargin));
    c.reach = below(reach_ * (1.0 - relativeMargin) - slack_);
    return c;
}

// Every face of the search beyond the start faces lies, from p, at least
//  - reach - |u| when it is beyond reach (u = p - idealPoint), and
//  - nearest - |u|, or, with u = a n + w (w across n) and r >= nearest the
//    distance of one of its points y from the ideal point,
//    |p - y|^2 = r^2 - 2 u.(y - idealPoint) + |u|^2 >= r^2 - 2 r k + |u|^2,
//    k = |a| rise + |w|, which grows with r from r = k on.
// Each figure is widened against rounding.
bool isCleared(const Clearance& c, Vec3d p, Vec3d idealPoint, double distance2, double slack)
{
    const Vec3d u = p - idealPoint;
    const double moved = length(u);
    const double movedAbove = moved * (1.0 + relativeMargin) + slack;
    const double bound = std::sqrt(distance2) * (1.0 + relativeMargin) + 2.0 * slack;
    if (!(c.reach - movedAbove > bound)) return false;
    if (c.nearest - movedAbove > bound) return true;
    const Vec3d n = static_cast<Vec3d>(c.normal);
    const double n2 = squaredLength(n);
    if (n2 == 0.0) return false;
    const double a = dot(u, n) / n2;
    const double across = length(u - a * n);
    const double k = (std::abs(a) * c.rise + across) * (1.0 + relativeMargin) + slack;
    const double movedBelow = std::max(0.0, moved * (1.0 - relativeMargin) - slack);
    const double r = c.nearest;
    return r > k && r * r - 2.0 * r * k + movedBelow * movedBelow > bound * bound;
}

} // namespace polyfold
