// Method: Yagou, Ohtake and Belyaev 2002 (median filtering of face normals).
#include "smoothing/MedianFaceNormals.h"

#include "mesh/Parallel.h"
#include "smoothing/VertexMeetFaces.h"

#include <utility>
#include <vector>

namespace polyfold {

namespace {

// Lists longer than this (a face at a vertex of high valence) run the same
// selection through a tournament tree, so a face costs m log m, not m^2.
constexpr std::size_t kPlainSelectionLimit = 64;

// The first position in [i, m) holding the smallest value, as the plain
// selection scan finds it, kept in a tree of winners over the positions.
class SelectionTree {
public:
    explicit SelectionTree(const std::vector<MedianCandidate>& candidates) : values_(candidates), size_(1)
    {
        while (size_ < values_.size()) size_ *= 2;
        winner_.assign(2 * size_, kNone);
        for (std::size_t j = 0; j < values_.size(); ++j) winner_[size_ + j] = j;
        for (std::size_t node = size_ - 1; node >= 1; --node) winner_[node] = better(winner_[2 * node], winner_[2 * node + 1]);
    }

    // Position of the first smallest value among positions >= i.
    std::size_t firstSmallestFrom(std::size_t i) const
    {
        std::size_t best = kNone;
        for (std::size_t lo = i + size_, hi = values_.size() + size_; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) best = better(best, winner_[lo++]);
            if (hi & 1) best = better(best, winner_[--hi]);
        }
        return best;
    }

    void swap(std::size_t a, std::size_t b)
    {
        std::swap(values_[a], values_[b]);
        update(a);
        update(b);
    }

    const MedianCandidate& at(std::size_t j) const { return values_[j]; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The smaller value wins; of equal values, the lower position.
    std::size_t better(std::size_t a, std::size_t b) const
    {
        if (a == kNone) return b;
        if (b == kNone) return a;
        if (values_[b].value < values_[a].value) return b;
        if (values_[a].value < values_[b].value) return a;
        return a < b ? a : b;
    }

    void update(std::size_t j)
    {
        for (std::size_t node = (j + size_) / 2; node >= 1; node /= 2)
            winner_[node] = better(winner_[2 * node], winner_[2 * node + 1]);
    }

    std::vector<MedianCandidate> values_;
    std::size_t size_;
    std::vector<std::size_t> winner_;
};

} // namespace

int medianCandidate(std::vector<MedianCandidate>& candidates)
{
    const std::size_t m = candidates.size();
    const std::size_t k = (m + 1) / 2;
    if (m > kPlainSelectionLimit) {
        SelectionTree tree(candidates);
        for (std::size_t i = 0; i < k; ++i) tree.swap(i, tree.firstSmallestFrom(i));
        return tree.at(k - 1).face;
    }
    for (std::size_t i = 0; i < k; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < m; ++j)
            if (candidates[j].value < candidates[smallest].value) smallest = j;
        std::swap(candidates[i], candidates[smallest]);
    }
    return candidates[k - 1].face;
}

void medianFaceNormals(TriangleMesh& mesh, const MedianSelection& selection)
{
    if (!hasFaceNormalData(mesh)) return;
    ensureVertexMeetFaces(mesh);
    if (mesh.vertexMeetFaces.absent() && mesh.faceCount > 0) return;
    mesh.computeFaceCentroids();

    const std::vector<Vec3f>& centroids = mesh.faceCentroids;
    const Vec3fArray& normals = mesh.faceNormals;
    const bool byDistance = selection.difference == NormalDifference::Angle;
    Vec3fArray median(normals);
    parallelForRanges(mesh.faceCount, [&](std::size_t begin, std::size_t end) {
        std::vector<MedianCandidate> candidates;
        for (int f = static_cast<int>(begin); f < static_cast<int>(end); ++f) {
            if (!mesh.isLive(f)) continue;
            candidates.clear();
            const auto add = [&](int g) {
                if (g < 0 || g >= mesh.faceCount || !mesh.isLive(g)) return;
                double value = normalAngle(normals[f], normals[g]);
                if (byDistance) {
                    const double distance = length(differenceAsDouble(centroids[g], centroids[f]));
                    value = distance == 0.0 ? 0.0 : value / distance;
                }
                candidates.push_back({value, g});
            };
            for (int g : mesh.faceNeighbours[f]) {
                add(g);
                if (selection.weighted) add(g);
            }
            for (int g : mesh.vertexMeetFaces[f]) add(g);
            if (!candidates.empty()) median[f] = normals[medianCandidate(candidates)];
        }
    });
    mesh.faceNormals = std::move(median);
}

} // namespace polyfold
