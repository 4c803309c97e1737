// The error meter's definition of the nearest ideal face: a breadth-first
// search of limited depth over the face graph from given start faces, the
// first face met at the smallest distance.
#pragma once

#include "analysis/TriangleDistance.h"
#include "mesh/TriangleMesh.h"

#include <cmath>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace polyfold {

// The nearest face found (-1 before any face was measured) and its squared
// distance. The first face measured is always taken, however far it lies.
struct Nearest {
    double distance2 = 0.0;
    int face = -1;
};

// The squared distance from p to face g at the ideal positions.
inline double idealFaceDistance2(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int g, Vec3d p)
{
    const Face& t = mesh.faces[g];
    return pointTriangleDistance2(static_cast<Vec3d>(ideal[t[0]]), static_cast<Vec3d>(ideal[t[1]]),
                                  static_cast<Vec3d>(ideal[t[2]]), p);
}

// No point of a face is nearer to p than |p - centre| - radius.
struct BoundingSphere {
    Vec3d centre;
    double radius = 0.0;
};

// The sphere around the ideal face's centroid through its farthest corner.
BoundingSphere boundingSphere(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int f);
// Of every live face (deleted faces' entries are not written).
UninitializedVector<BoundingSphere> boundingSpheres(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal);

// Working storage of the searches on one thread: per face the element whose
// search queued it last (every element is searched once per pass over the
// elements, so the marks are never cleared), and the queue.
struct SearchScratch {
    std::vector<int> marks;
    std::vector<std::pair<int, int>> queue;
};

// Scratch lent to the ranges of a parallel loop: a range takes one and gives
// it back, so there are never more than there are threads at once.
class ScratchShelf {
public:
    explicit ScratchShelf(int faceCount) : faceCount_(faceCount) {}
    SearchScratch take();
    void giveBack(SearchScratch s);

private:
    int faceCount_;
    std::mutex mutex_;
    std::vector<SearchScratch> shelf_;
};

// The search for the elements of one range of a parallel loop, over the
// faces of `mesh` at the ideal positions, with their bounding spheres from
// `spheres` (or formed as needed when null). A face whose bounding sphere
// lies no nearer than the best distance so far cannot be strictly nearer,
// so its exact distance is not computed; the search still goes on through it.
class LocalFaceSearch {
public:
    LocalFaceSearch(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, const BoundingSphere* spheres,
                    ScratchShelf& shelf);
    ~LocalFaceSearch();
    LocalFaceSearch(const LocalFaceSearch&) = delete;
    LocalFaceSearch& operator=(const LocalFaceSearch&) = delete;

    // Every element (vertex or face number) is searched at most once per
    // pass. visit(g, depth) sees every face of the search with its number of
    // steps from the start faces. A `start` with a face is the first start
    // face at the smallest distance, known already: the start faces are then
    // not measured again.
    template <typename Visit>
    Nearest nearest(std::span<const int> startFaces, int element, Vec3d p, int maxDepth, Visit&& visit,
                    Nearest start = {});
    Nearest nearest(std::span<const int> startFaces, int element, Vec3d p, int maxDepth, Nearest start = {})
    {
        return nearest(startFaces, element, p, maxDepth, [](int, int) {}, start);
    }

    BoundingSphere sphereOf(int g) const { return spheres_ ? spheres_[g] : boundingSphere(mesh_, ideal_, g); }
    // The squared distance from p to the ideal face.
    double distance2To(int g, Vec3d p) const { return idealFaceDistance2(mesh_, ideal_, g, p); }

private:
    [[gnu::always_inline]] void enqueue(int f, int depth, int element)
    {
        if (marks_[f] == element || !mesh_.isLive(f)) return;
        marks_[f] = element;
        queue_.push_back({f, depth});
    }

    const TriangleMesh& mesh_;
    const std::vector<Vec3f>& ideal_;
    const BoundingSphere* spheres_;
    ScratchShelf& shelf_;
    std::vector<int> marks_;
    std::vector<std::pair<int, int>> queue_;
};

// The live start faces, then breadth first across face edges up to maxDepth
// steps, each face once. |p - centre| < radius + best distance decides
// whether a face may be nearer, compared squared; the reach is widened by a
// relative 1e-7 so that rounding never skips a face whose computed distance
// would be nearer.
template <typename Visit>
Nearest LocalFaceSearch::nearest(std::span<const int> startFaces, int element, Vec3d p, int maxDepth, Visit&& visit,
                                 Nearest start)
{
    Nearest best = start;
    double bestDistance = start.face >= 0 ? std::sqrt(start.distance2) : 0.0;
    queue_.clear();
    for (int f : startFaces) enqueue(f, 0, element);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const auto [g, depth] = queue_[head];
        visit(g, depth);
        bool mayBeNearer = best.face < 0;
        if (depth == 0 && start.face >= 0) {
            mayBeNearer = false;
        } else if (!mayBeNearer) {
            const BoundingSphere s = sphereOf(g);
            const double reach = (s.radius + bestDistance) * (1.0 + 1e-7);
            mayBeNearer = squaredLength(p - s.centre) < reach * reach;
        }
        if (mayBeNearer) {
            const double d2 = distance2To(g, p);
            if (best.face < 0 || d2 < best.distance2) {
                best = {d2, g};
                bestDistance = std::sqrt(d2);
            }
        }
        if (depth >= maxDepth) continue;
        for (int h : mesh_.faceNeighbours[g])
            if (h >= 0) enqueue(h, depth + 1, element);
    }
    return best;
}

} // namespace polyfold
