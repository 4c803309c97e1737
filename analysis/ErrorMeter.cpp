// Vertex-to-surface and normal deviation against a reference mesh (as in
// Metro, Cignoni, Rocchini and Scopigno 1998), with the nearest reference
// face found by a breadth-first search of limited depth over the face graph.
// Each element's clearance (how far the faces of its search lie from its
// ideal point), learnt by the second measurement, shows for nearly every
// element that its start faces hold the answer, so later measurements rarely
// run the search itself.
#include "analysis/ErrorMeter.h"

#include "analysis/Clearance.h"
#include "analysis/LocalFaceSearch.h"
#include "analysis/TriangleDistance.h"
#include "mesh/ParallelChunks.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <span>

namespace polyfold {

namespace {

// One element to measure: its start faces (a vertex's ring, or a face by
// itself), its current point and its point on the ideal (its clearance's
// centre).
struct ElementQuery {
    std::span<const int> ring;
    int face = -1;
    Vec3d point;
    Vec3d idealPoint;
    std::span<const int> startFaces() const { return face >= 0 ? std::span<const int>{&face, 1} : ring; }
};

// The first start face at the smallest distance from p (-1 when none is
// live).
Nearest nearestStartFace(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, std::span<const int> startFaces,
                         Vec3d p)
{
    Nearest best;
    for (int f : startFaces) {
        if (!mesh.isLive(f)) continue;
        const double d2 = idealFaceDistance2(mesh, ideal, f, p);
        if (best.face < 0 || d2 < best.distance2) best = {d2, f};
    }
    return best;
}

// The search's answer for every element of one kind: write(e, nearest) for
// e in [0, elements), face -1 for the elements query(e) leaves out. The
// nearest start face is the answer whenever no other face of the search is
// strictly nearer, which the elements' clearances settle for most of them in
// a first pass; the others are searched in a second, with bounding spheres
// made for all faces when they are many. Learning the clearances costs about
// a search again, which only later measurements pay back: a first
// measurement of the mesh's faces searches every element and keeps only what
// it measured for (clearances of no element); the second searches every
// element again, making the clearances from the faces its searches visit.
template <typename Query, typename Write>
void measureElements(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int depth, std::size_t elements,
                     std::shared_ptr<const Clearances>& kept, Query&& query, Write&& write)
{
    ScratchShelf shelf(mesh.faceCount);
    const bool measuredBefore = kept && kept->describe(mesh, depth);
    if (!measuredBefore || kept->element.size() != elements) {
        auto learnt = std::make_shared<Clearances>(mesh, ideal, depth, measuredBefore ? elements : 0);
        const bool learning = measuredBefore;
        const UninitializedVector<BoundingSphere> spheres = boundingSpheres(mesh, ideal);
        parallelForRanges(elements, [&](std::size_t begin, std::size_t end) {
            LocalFaceSearch search(mesh, ideal, spheres.data(), shelf);
            for (std::size_t e = begin; e < end; ++e) {
                const std::optional<ElementQuery> q = query(e);
                if (!q) {
                    write(e, Nearest{});
                    continue;
                }
                if (!learning) {
                    write(e, search.nearest(q->startFaces(), static_cast<int>(e), q->point, depth));
                    continue;
                }
                ClearanceMaker maker(mesh, ideal, q->startFaces(), q->idealPoint, learnt->slack);
                write(e, search.nearest(q->startFaces(), static_cast<int>(e), q->point, depth,
                                        [&](int g, int steps) { maker.add(search, g, steps); }));
                learnt->element[e] = maker.made();
            }
        });
        kept = std::move(learnt);
        return;
    }

    const Clearances& known = *kept;
    // The nearest start face, and whether it is the answer.
    auto settle = [&](std::size_t e, const ElementQuery& q, Nearest& best) {
        best = nearestStartFace(mesh, ideal, q.startFaces(), q.point);
        return best.face < 0 || depth <= 0 || best.distance2 == 0.0 ||
               (isFinite(q.point) && std::isfinite(best.distance2) &&
                isCleared(known.element[e], q.point, q.idealPoint, best.distance2, known.slack));
    };
    // A sample of the elements tells how many will be searched: when few are
    // settled (the mesh moved far from the ideal), every element is searched
    // straight away, and when many are searched, the faces' bounding spheres
    // are made first (forming one costs about a visit of a search, and a
    // search visits some 50 faces).
    constexpr std::size_t sampleStep = 16;
    const Chunking sample = chunksFor((elements + sampleStep - 1) / sampleStep);
    std::vector<int> sampled(sample.count, 0), settledInSample(sample.count, 0);
    parallelForChunks(sample, [&](std::size_t c, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::optional<ElementQuery> q = query(i * sampleStep);
            if (!q) continue;
            Nearest best;
            ++sampled[c];
            settledInSample[c] += settle(i * sampleStep, *q, best) ? 1 : 0;
        }
    });
    const double measured = std::accumulate(sampled.begin(), sampled.end(), 0.0);
    const double settledShare = measured > 0.0 ? std::accumulate(settledInSample.begin(), settledInSample.end(), 0.0) / measured : 1.0;
    const bool settling = settledShare >= 0.25;
    const double searchedElements = (settling ? 1.0 - settledShare : 1.0) * static_cast<double>(elements);
    UninitializedVector<BoundingSphere> spheres;
    if (searchedElements * 50.0 > static_cast<double>(mesh.faces.size())) spheres = boundingSpheres(mesh, ideal);

    parallelForRanges(elements, [&](std::size_t begin, std::size_t end) {
        std::optional<LocalFaceSearch> search;
        for (std::size_t e = begin; e < end; ++e) {
            const std::optional<ElementQuery> q = query(e);
            if (!q) {
                write(e, Nearest{});
                continue;
            }
            Nearest start;
            if (settling && settle(e, *q, start)) {
                write(e, start);
                continue;
            }
            if (!search) search.emplace(mesh, ideal, spheres.empty() ? nullptr : spheres.data(), shelf);
            write(e, search->nearest(q->startFaces(), static_cast<int>(e), q->point, depth, start));
        }
    });
}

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
    vertexClearances_.reset();
    faceClearances_.reset();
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
    vertexErrors.resize(mesh->vertexCount);
    const TriangleMesh& m = *mesh;
    measureElements(
        m, idealVertices, depth.vertex, vertexErrors.size(), vertexClearances_,
        [&](std::size_t v) -> std::optional<ElementQuery> {
            if (m.vertexKind[v] != VertexKind::Interior) return std::nullopt;
            return ElementQuery{m.faceRing[static_cast<int>(v)], -1, static_cast<Vec3d>(positions[v]),
                                static_cast<Vec3d>(idealVertices[v])};
        },
        [&](std::size_t v, const Nearest& nearest) {
            vertexErrors[v] = nearest.face >= 0 ? static_cast<float>(std::sqrt(nearest.distance2)) : 0.0f;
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

    faceErrors.resize(mesh->faceCount);
    measureElements(
        m, idealVertices, depth.face, faceErrors.size(), faceClearances_,
        [&](std::size_t f) -> std::optional<ElementQuery> {
            const Face& t = m.faces[f];
            if (t[0] < 0) return std::nullopt;
            return ElementQuery{{}, static_cast<int>(f), centroidOf(positions[t[0]], positions[t[1]], positions[t[2]]),
                                centroidOf(idealVertices[t[0]], idealVertices[t[1]], idealVertices[t[2]])};
        },
        [&](std::size_t f, const Nearest& nearest) {
            if (nearest.face < 0) {
                faceErrors[f] = 0.0f;
                return;
            }
            const Face& g = m.faces[nearest.face];
            const Vec3f n = unitTriangleNormal(idealVertices[g[0]], idealVertices[g[1]], idealVertices[g[2]]);
            faceErrors[f] = static_cast<float>(length(static_cast<Vec3d>(n - normals[f])));
        });
    return true;
}

} // namespace polyfold
