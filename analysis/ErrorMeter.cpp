// Vertex-to-surface and normal deviation against a reference mesh (as in
// Metro, Cignoni, Rocchini and Scopigno 1998), with the nearest reference
// face found by a breadth-first search of limited depth over the face graph.
#include "analysis/ErrorMeter.h"

#include "analysis/TriangleDistance.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace polyfold {

namespace {

// The nearest face found (-1 before any face was measured) and its squared
// distance. The first face measured is always taken, however far it lies.
struct Nearest {
    double distance2 = 0.0;
    int face = -1;
};

// A sphere around an ideal face: no point of the face is nearer to p than
// |p - centre| - radius.
struct BoundingSphere {
    Vec3d centre;
    double radius = 0.0;
};

// Breadth-first search of the ideal faces within `maxDepth` face steps of
// the start faces. `marks` (one per face) is shared by every search of a
// measurement: each search marks with its own element index, so it is never
// cleared. `queue` is working storage kept across searches. A face whose
// bounding sphere lies no nearer than the best distance so far cannot be
// strictly nearer, so its exact distance is not computed; the search still
// goes on through it.
class LocalSearch {
public:
    LocalSearch(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal)
        : mesh_(mesh), ideal_(ideal), marks_(mesh.faceCount, -1), spheres_(mesh.faceCount)
    {
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& t = mesh.faces[f];
            if (t[0] < 0) continue;
            const Vec3d a = static_cast<Vec3d>(ideal[t[0]]), b = static_cast<Vec3d>(ideal[t[1]]),
                        c = static_cast<Vec3d>(ideal[t[2]]);
            const Vec3d centre = (a + b + c) * (1.0 / 3.0);
            const double radius = std::sqrt(std::max({squaredLength(a - centre), squaredLength(b - centre),
                                                      squaredLength(c - centre)}));
            spheres_[f] = {centre, radius};
        }
    }

    Nearest nearest(std::span<const int> startFaces, int element, Vec3d p, int maxDepth)
    {
        queue_.clear();
        for (int f : startFaces) enqueue(f, 0, element);
        Nearest best;
        double bestDistance = 0.0;
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const auto [g, depth] = queue_[head];
            if (best.face < 0 || mayBeNearer(g, p, bestDistance)) {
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

private:
    void enqueue(int f, int depth, int element)
    {
        if (marks_[f] == element || !mesh_.isLive(f)) return;
        marks_[f] = element;
        queue_.push_back({f, depth});
    }

    // |p - centre| < radius + best distance, compared squared; the reach is
    // widened by a relative 1e-7 so that rounding never skips a face whose
    // computed distance would be nearer.
    bool mayBeNearer(int g, Vec3d p, double bestDistance) const
    {
        const double reach = (spheres_[g].radius + bestDistance) * (1.0 + 1e-7);
        return squaredLength(p - spheres_[g].centre) < reach * reach;
    }

    double distance2To(int g, Vec3d p) const
    {
        const Face& t = mesh_.faces[g];
        return pointTriangleDistance2(static_cast<Vec3d>(ideal_[t[0]]), static_cast<Vec3d>(ideal_[t[1]]),
                                      static_cast<Vec3d>(ideal_[t[2]]), p);
    }

    const TriangleMesh& mesh_;
    const std::vector<Vec3f>& ideal_;
    std::vector<int> marks_;
    std::vector<BoundingSphere> spheres_;
    std::vector<std::pair<int, int>> queue_;
};

std::vector<Vec3f> fileCoordinatePositions(const TriangleMesh& mesh)
{
    std::vector<Vec3f> positions(mesh.vertices.size());
    for (std::size_t v = 0; v < positions.size(); ++v) positions[v] = mesh.toFileCoordinates(mesh.vertices[v]);
    return positions;
}

void ensureConnectivity(TriangleMesh& mesh)
{
    if (mesh.vertexRing.absent() || mesh.vertexRing.elementCount() != mesh.vertexCount ||
        mesh.vertexKind.size() != mesh.vertices.size()) {
        mesh.buildConnectivity();
        mesh.buildFaceNeighbours();
    }
    if (mesh.faceNeighbours.size() != mesh.faces.size()) mesh.buildFaceNeighbours();
}

} // namespace

void ErrorMeter::setIdealMesh(TriangleMesh* current)
{
    mesh = current;
    idealVertices.clear();
    idealFaceCount = 0;
    releaseErrors();
    if (mesh == nullptr) return;
    idealVertices = fileCoordinatePositions(*mesh);
    idealFaceCount = mesh->faceCount;
    vertexErrors.assign(mesh->vertexCount, 0.0f);
    faceErrors.assign(mesh->faceCount, 0.0f);
}

void ErrorMeter::releaseErrors()
{
    vertexErrors = {};
    faceErrors = {};
}

bool ErrorMeter::matchesIdeal() const
{
    return mesh != nullptr && mesh->vertices.size() == idealVertices.size() &&
           mesh->vertexCount == static_cast<int>(idealVertices.size()) && mesh->faceCount == idealFaceCount &&
           mesh->faces.size() == static_cast<std::size_t>(idealFaceCount);
}

bool ErrorMeter::beginMeasurement(std::vector<Vec3f>& positions)
{
    if (!matchesIdeal()) {
        releaseErrors();
        return false;
    }
    ensureConnectivity(*mesh);
    positions = fileCoordinatePositions(*mesh);
    return true;
}

bool ErrorMeter::measureVertexErrors()
{
    std::vector<Vec3f> positions;
    if (!beginMeasurement(positions)) return false;
    LocalSearch search(*mesh, idealVertices);
    vertexErrors.assign(mesh->vertexCount, 0.0f);
    for (int v = 0; v < mesh->vertexCount; ++v) {
        if (mesh->vertexKind[v] != VertexKind::Interior) continue;
        const Nearest nearest =
            search.nearest(mesh->faceRing[v], v, static_cast<Vec3d>(positions[v]), depth.vertex);
        if (nearest.face >= 0) vertexErrors[v] = static_cast<float>(std::sqrt(nearest.distance2));
    }
    return true;
}

bool ErrorMeter::measureFaceErrors()
{
    std::vector<Vec3f> positions;
    if (!beginMeasurement(positions)) return false;
    Vec3fArray& normals = mesh->faceNormals;
    normals.assign(mesh->faceCount, Vec3f{});
    for (int f = 0; f < mesh->faceCount; ++f) {
        const Face& t = mesh->faces[f];
        if (t[0] >= 0) normals[f] = unitTriangleNormal(positions[t[0]], positions[t[1]], positions[t[2]]);
    }

    LocalSearch search(*mesh, idealVertices);
    faceErrors.assign(mesh->faceCount, 0.0f);
    for (int f = 0; f < mesh->faceCount; ++f) {
        const Face& t = mesh->faces[f];
        if (t[0] < 0) continue;
        const Vec3d centroid = (static_cast<Vec3d>(positions[t[0]]) + static_cast<Vec3d>(positions[t[1]]) +
                                static_cast<Vec3d>(positions[t[2]])) *
                               (1.0 / 3.0);
        const int self[1] = {f};
        const Nearest nearest = search.nearest(self, f, centroid, depth.face);
        const Face& g = mesh->faces[nearest.face];
        const Vec3f m = unitTriangleNormal(idealVertices[g[0]], idealVertices[g[1]], idealVertices[g[2]]);
        faceErrors[f] = static_cast<float>(length(static_cast<Vec3d>(m - normals[f])));
    }
    return true;
}

} // namespace polyfold
