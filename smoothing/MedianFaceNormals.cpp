// Method: Yagou, Ohtake and Belyaev 2002 (median filtering of face normals).
#include "smoothing/MedianFaceNormals.h"

#include "mesh/Parallel.h"
#include "smoothing/VertexMeetFaces.h"

#include <utility>
#include <vector>

namespace polyfold {

namespace {

struct Candidate {
    double value;
    int face;
};

// Puts the k smallest values first, in order, by selection sort; returns the
// face at position k (1-based).
int medianCandidate(std::vector<Candidate>& candidates)
{
    const std::size_t m = candidates.size();
    const std::size_t k = (m + 1) / 2;
    for (std::size_t i = 0; i < k; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < m; ++j)
            if (candidates[j].value < candidates[smallest].value) smallest = j;
        std::swap(candidates[i], candidates[smallest]);
    }
    return candidates[k - 1].face;
}

} // namespace

void medianFaceNormals(TriangleMesh& mesh, const MedianSelection& selection)
{
    if (!hasFaceNormalData(mesh)) return;
    ensureVertexMeetFaces(mesh);
    if (mesh.vertexMeetFaces.absent() && mesh.faceCount > 0) return;
    mesh.computeFaceCentroids();

    const std::vector<Vec3f>& centroids = mesh.faceCentroids;
    const std::vector<Vec3f>& normals = mesh.faceNormals;
    const bool byDistance = selection.difference == NormalDifference::Angle;
    std::vector<Vec3f> median(normals);
    parallelForRanges(mesh.faceCount, [&](std::size_t begin, std::size_t end) {
        std::vector<Candidate> candidates;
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
