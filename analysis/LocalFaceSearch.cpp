/*
 * Forms the spheres that let a search skip exact distances, and lends each search its working
 * arrays. A search takes scratch from the shelf when constructed and returns it when destroyed, so
 * the shelf must outlive it.
 */
#include "analysis/LocalFaceSearch.h"

#include "mesh/Parallel.h"

#include <algorithm>

namespace polyfold {

BoundingSphere boundingSphere(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int f)
{
    const Face& t = mesh.faces[f];
    const Vec3d a = static_cast<Vec3d>(ideal[t[0]]), b = static_cast<Vec3d>(ideal[t[1]]),
                c = static_cast<Vec3d>(ideal[t[2]]);
    const Vec3d centre = (a + b + c) * (1.0 / 3.0);
    // Corners (0,0,0), (3,0,0) and (0,3,0) give centre (1,1,0), squared distances 2, 5 and 5, and
    // radius sqrt(5).
    return {centre, std::sqrt(std::max({squaredLength(a - centre), squaredLength(b - centre), squaredLength(c - centre)}))};
}

UninitializedVector<BoundingSphere> boundingSpheres(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal)
{
    UninitializedVector<BoundingSphere> spheres(mesh.faces.size());
    parallelFor(spheres.size(), [&](std::size_t f) {
        if (mesh.isLive(static_cast<int>(f))) spheres[f] = boundingSphere(mesh, ideal, static_cast<int>(f));
    });
    return spheres;
}

SearchScratch ScratchShelf::take()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Elements count from 0, so -1 marks a face no search has queued. Reused marks keep their old
    // numbers, so another pass over the same elements needs a new shelf.
    if (shelf_.empty()) return {std::vector<int>(faceCount_, -1), {}};
    SearchScratch s = std::move(shelf_.back());
    shelf_.pop_back();
    return s;
}

void ScratchShelf::giveBack(SearchScratch s)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    shelf_.push_back(std::move(s));
}

LocalFaceSearch::LocalFaceSearch(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal,
                                 const BoundingSphere* spheres, ScratchShelf& shelf)
    : mesh_(mesh), ideal_(ideal), spheres_(spheres), shelf_(shelf)
{
    SearchScratch s = shelf.take();
    marks_ = std::move(s.marks);
    queue_ = std::move(s.queue);
}

LocalFaceSearch::~LocalFaceSearch() { shelf_.giveBack({std::move(marks_), std::move(queue_)}); }

} // namespace polyfold
