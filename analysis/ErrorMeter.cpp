// Vertex-to-surface and normal deviation against a reference mesh (as in
// Metro, Cignoni, Rocchini and Scopigno 1998), with the nearest reference
// face found by a breadth-first search of limited depth over the face graph.
#include "analysis/ErrorMeter.h"

#include "analysis/TriangleDistance.h"
#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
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

// Bounding spheres of the live ideal faces, shared by every search of a
// measurement.
std::vector<BoundingSphere> boundingSpheres(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal)
{
    std::vector<BoundingSphere> spheres(mesh.faceCount);
    parallelFor(spheres.size(), [&](std::size_t f) {
        const Face& t = mesh.faces[f];
        if (t[0] < 0) return;
        const Vec3d a = static_cast<Vec3d>(ideal[t[0]]), b = static_cast<Vec3d>(ideal[t[1]]),
                    c = static_cast<Vec3d>(ideal[t[2]]);
        const Vec3d centre = (a + b + c) * (1.0 / 3.0);
        const double radius =
            std::sqrt(std::max({squaredLength(a - centre), squaredLength(b - centre), squaredLength(c - centre)}));
        spheres[f] = {centre, radius};
    });
    return spheres;
}

// Working storage of the searches on one thread: per face the element whose
// search queued it last (every element is searched once per measurement, so
// the marks are never cleared), and the queue.
struct SearchScratch {
    std::vector<int> marks;
    std::vector<std::pair<int, int>> queue;
};

// Scratch lent to the ranges of a parallel loop: a range takes one and gives
// it back, so there are never more than there are threads at once.
class ScratchShelf {
public:
    explicit ScratchShelf(int faceCount) : faceCount_(faceCount) {}

    SearchScratch take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (shelf_.empty()) return {std::vector<int>(faceCount_, -1), {}};
        SearchScratch s = std::move(shelf_.back());
        shelf_.pop_back();
        return s;
    }

    void giveBack(SearchScratch s)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        shelf_.push_back(std::move(s));
    }

private:
    int faceCount_;
    std::mutex mutex_;
    std::vector<SearchScratch> shelf_;
};

// Breadth-first search of the ideal faces within `maxDepth` face steps of
// the start faces, for the elements of one range of a parallel loop. A face
// whose bounding sphere lies no nearer than the best distance so far cannot
// be strictly nearer, so its exact distance is not computed; the search
// still goes on through it.
class LocalSearch {
public:
    LocalSearch(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, const std::vector<BoundingSphere>& spheres,
                ScratchShelf& shelf)
        : mesh_(mesh), ideal_(ideal), spheres_(spheres), shelf_(shelf)
    {
        SearchScratch s = shelf.take();
        marks_ = std::move(s.marks);
        queue_ = std::move(s.queue);
    }
    ~LocalSearch() { shelf_.giveBack({std::move(marks_), std::move(queue_)}); }
    LocalSearch(const LocalSearch&) = delete;
    LocalSearch& operator=(const LocalSearch&) = delete;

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
    const std::vector<BoundingSphere>& spheres_;
    ScratchShelf& shelf_;
    std::vector<int> marks_;
    std::vector<std::pair<int, int>> queue_;
};

Vec3fArray fileCoordinatePositions(const TriangleMesh& mesh)
{
    Vec3fArray positions(mesh.vertices.size());
    parallelFor(positions.size(), [&](std::size_t v) { positions[v] = mesh.toFileCoordinates(mesh.vertices[v]); });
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
    const Vec3fArray positions = fileCoordinatePositions(*mesh);
    idealVertices.assign(positions.begin(), positions.end());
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

bool ErrorMeter::beginMeasurement(Vec3fArray& positions)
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
    Vec3fArray positions;
    if (!beginMeasurement(positions)) return false;
    const std::vector<BoundingSphere> spheres = boundingSpheres(*mesh, idealVertices);
    vertexErrors.resize(mesh->vertexCount);
    const TriangleMesh& m = *mesh;
    ScratchShelf shelf(m.faceCount);
    parallelForRanges(vertexErrors.size(), [&](std::size_t begin, std::size_t end) {
        LocalSearch search(m, idealVertices, spheres, shelf);
        for (std::size_t v = begin; v < end; ++v) {
            vertexErrors[v] = 0.0f;
            if (m.vertexKind[v] != VertexKind::Interior) continue;
            const Nearest nearest = search.nearest(m.faceRing[v], static_cast<int>(v), static_cast<Vec3d>(positions[v]), depth.vertex);
            if (nearest.face >= 0) vertexErrors[v] = static_cast<float>(std::sqrt(nearest.distance2));
        }
    });
    return true;
}

bool ErrorMeter::measureFaceErrors()
{
    Vec3fArray positions;
    if (!beginMeasurement(positions)) return false;
    Vec3fArray& normals = mesh->faceNormals;
    normals.resize(mesh->faceCount);
    const TriangleMesh& m = *mesh;
    parallelFor(normals.size(), [&](std::size_t f) {
        const Face& t = m.faces[f];
        normals[f] = t[0] >= 0 ? unitTriangleNormal(positions[t[0]], positions[t[1]], positions[t[2]]) : Vec3f{};
    });

    const std::vector<BoundingSphere> spheres = boundingSpheres(m, idealVertices);
    faceErrors.resize(mesh->faceCount);
    ScratchShelf shelf(m.faceCount);
    parallelForRanges(faceErrors.size(), [&](std::size_t begin, std::size_t end) {
        LocalSearch search(m, idealVertices, spheres, shelf);
        for (std::size_t f = begin; f < end; ++f) {
            faceErrors[f] = 0.0f;
            const Face& t = m.faces[f];
            if (t[0] < 0) continue;
            const Vec3d centroid = (static_cast<Vec3d>(positions[t[0]]) + static_cast<Vec3d>(positions[t[1]]) +
                                    static_cast<Vec3d>(positions[t[2]])) *
                                   (1.0 / 3.0);
            const int self[1] = {static_cast<int>(f)};
            const Nearest nearest = search.nearest(self, static_cast<int>(f), centroid, depth.face);
            const Face& g = m.faces[nearest.face];
            const Vec3f n = unitTriangleNormal(idealVertices[g[0]], idealVertices[g[1]], idealVertices[g[2]]);
            faceErrors[f] = static_cast<float>(length(static_cast<Vec3d>(n - normals[f])));
        }
    });
    return true;
}

} // namespace polyfold
