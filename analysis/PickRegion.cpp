// Single-pass breadth-first growth over the face dual graph with a
// normal-deviation weighted step cost: a front-propagation approximation of
// shortest paths (Dijkstra 1959) without relaxation.
#include "analysis/PickRegion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace polyfold {

namespace {

constexpr double kNormalWeight = 10.0;
constexpr double kBaseCost = 0.2;
// Stands for a face without a cost; the first candidate replaces it whatever its size, so it sets
// no upper limit on a path.
constexpr double kUnreached = 100000.0;

// Per face and edge k, the distance between the face's centroid and that of
// its neighbour across k (0 where there is none); each shared edge is
// measured once and copied to the neighbour's entry pointing back.
std::vector<std::array<float, 3>> centroidEdgeLengths(const TriangleMesh& mesh)
{
    std::vector<std::array<float, 3>> lengths(mesh.faceCount, {0.0f, 0.0f, 0.0f});
    for (int f = 0; f < mesh.faceCount; ++f) {
        if (!mesh.isLive(f)) continue;
        for (int k = 0; k < 3; ++k) {
            const int g = mesh.faceNeighbours[f][k];
            if (g < 0) continue;
            const std::array<int, 3>& back = mesh.faceNeighbours[g];
            const auto towardsF = std::find(back.begin(), back.end(), f);
            // Faces are visited in ascending order, so a neighbour with a lower index already has
            // its entries: at f = 5, g = 2 the value comes from row 2. When g does not list f, the
            // distance is measured instead.
            if (g < f && towardsF != back.end())
                lengths[f][k] = lengths[g][towardsF - back.begin()];
            else
                lengths[f][k] = static_cast<float>(
                    length(differenceAsDouble(mesh.faceCentroids[g], mesh.faceCentroids[f])));
        }
    }
    return lengths;
}

} // namespace

void growPickRegion(TriangleMesh& mesh, int seed, double r)
{
    if (mesh.faceNormals.size() != mesh.faces.size()) mesh.computeFaceNormals();
    if (mesh.faceNeighbours.size() != mesh.faces.size()) {
        if (mesh.vertexRing.absent() || mesh.vertexRing.elementCount() != mesh.vertexCount) mesh.buildConnectivity();
        mesh.buildFaceNeighbours();
    }
    mesh.computeFaceCentroids();
    std::vector<int>& label = mesh.regionLabels;
    label.assign(mesh.faceCount, -1);
    // Marked before the seed check, because labels that are all -1 are also a finished result.
    mesh.markComputed(Attribute::PickRegion);
    if (seed < 0 || seed >= mesh.faceCount || !mesh.isLive(seed)) return;

    const std::vector<std::array<float, 3>> edgeLength = centroidEdgeLengths(mesh);
    // A negative r counts as 0. With r = 25 the limits are 10 and 20, which on flat ground, at 0.2
    // per unit length, means paths of 50 and 100.
    const double inner = 2.0 * std::sqrt(std::max(r, 0.0));
    const double outer = 4.0 * std::sqrt(std::max(r, 0.0));
    const auto normal = [&mesh](int f) { return static_cast<Vec3d>(mesh.faceNormals[f]); };
    const Vec3d seedNormal = normal(seed);
    const auto deviation = [](Vec3d a, Vec3d b) { return 1.0 - dot(a, b); };

    std::vector<double> dist(mesh.faceCount, kUnreached);
    std::vector<int> queue{seed};
    label[seed] = 0;
    dist[seed] = 0.0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int u = queue[head];
        // Dropping the label lets another face reach this one again later and give it a new cost.
        // The loop still ends: a face within the outer limit keeps its label, so it is expanded
        // only once.
        if (dist[u] > outer) {
            label[u] = -1;
            continue;
        }
        if (dist[u] > inner) label[u] = 2;
        for (int g : mesh.faceNeighbours[u]) {
            if (g < 0 || label[g] >= 0) continue;
            queue.push_back(g);
            // Provisional: the label becomes 2 or -1 if the cost turns out too high when the face
            // leaves the queue.
            label[g] = 1;
            dist[g] = kUnreached;
            const Vec3d ng = normal(g);
            const double fromSeedG = deviation(ng, seedNormal);
            bool first = true;
            for (int k = 0; k < 3; ++k) {
                const int h = mesh.faceNeighbours[g][k];
                if (h < 0 || label[h] < 0) continue;
                const Vec3d nh = normal(h);
                // If h faces the same way as the seed and g is turned by 90 degrees, bend is 1/3 +
                // 0 + 1 = 1.33 and the step costs about 13.5 per unit length.
                const double bend = deviation(ng, nh) / 3.0 + deviation(nh, seedNormal) + fromSeedG;
                const double candidate = (bend * kNormalWeight + kBaseCost) * edgeLength[g][k] + dist[h];
                if (first || candidate < dist[g]) dist[g] = candidate;
                first = false;
            }
        }
    }
}

} // namespace polyfold
