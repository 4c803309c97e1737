// Normalisation, normals, centroids, areas and the umbrella and cotangent
// operators. Positions are floats; sums and products are formed in double
// from float differences.
#include "mesh/FaceAndVertexNormals.h"
#include "mesh/FileCoordinates.h"
#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"
#include "mesh/TriangleMesh.h"
#include "mesh/UnitVectors.h"

#include <algorithm>
#include <array>

namespace polyfold {

void TriangleMesh::normalize()
{
    // The box is the vertices' own; with no vertex slots it stays at the
    // initial +-1e6. Extent, centre and scale are formed in double, so a mesh
    // spanning more than the float range, or far from the origin, or tiny,
    // still maps to finite coordinates and back.
    geometryChanged();
    float mx[3] = {-1000000.0f, -1000000.0f, -1000000.0f};
    float mn[3] = {1000000.0f, 1000000.0f, 1000000.0f};
    if (!vertices.empty()) {
        // Each chunk's box from its own first vertex, the boxes joined in
        // chunk order: a bound keeps the first of equal values (-0 or +0), as
        // one loop over all vertices does.
        const Chunking chunks = chunksFor(vertices.size());
        std::vector<std::array<float, 6>> boxes(chunks.count);
        parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
            std::array<float, 6>& box = boxes[c];
            if (begin == end) return;
            for (int k = 0; k < 3; ++k) box[k] = box[3 + k] = vertices[begin][k];
            for (std::size_t i = begin + 1; i < end; ++i)
                for (int k = 0; k < 3; ++k) {
                    box[k] = std::max(box[k], vertices[i][k]);
                    box[3 + k] = std::min(box[3 + k], vertices[i][k]);
                }
        });
        for (int k = 0; k < 3; ++k) mx[k] = mn[k] = vertices.front()[k];
        for (std::size_t c = 0; c < chunks.count; ++c) {
            if (chunks.begin(c) == chunks.end(c)) continue;
            for (int k = 0; k < 3; ++k) {
                mx[k] = std::max(mx[k], boxes[c][k]);
                mn[k] = std::min(mn[k], boxes[c][3 + k]);
            }
        }
    }
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, double(mx[k]) - double(mn[k]));
    // A box of zero extent (one point) or no vertices at all keeps the scale 1,
    // so the coordinates stay finite and restore exactly.
    const bool degenerate = !(extent > 0.0);
    fileScale = degenerate ? 1.0 : 0.05 * extent;
    std::copy(mx, mx + 3, boxMax);
    std::copy(mn, mn + 3, boxMin);
    Vec3fArray file;
    copyInParallel(file, vertices);
    fileVertices = std::make_shared<const Vec3fArray>(std::move(file));
    const Normalisation map = Normalisation::fromBox(boxMin, boxMax);
    parallelFor(vertices.size(), [&](std::size_t i) { vertices[i] = map.toWorking(vertices[i]); });
}

Vec3f TriangleMesh::toFileCoordinates(Vec3f p) const
{
    Vec3f q;
    // The box is summed in double: its float sum overflows near the float range.
    for (int k = 0; k < 3; ++k)
        q[k] = static_cast<float>((double(boxMax[k]) + double(boxMin[k])) * 0.5 + p[k] * fileScale);
    return q;
}

void TriangleMesh::restoreFileCoordinates()
{
    geometryChanged();
    vertices = fileCoordinates(*this);
}

void TriangleMesh::computeFaceNormals()
{
    markChanged();
    faceNormals.resize(faceCount);
    parallelFor(faceCount, [&](std::size_t f) {
        const Face& t = faces[f];
        faceNormals[f] = t[0] >= 0 ? unitTriangleNormal(vertices[t[0]], vertices[t[1]], vertices[t[2]]) : Vec3f{};
    });
    markComputed(Attribute::FaceNormals);
}

void TriangleMesh::computeVertexNormals()
{
    markChanged();
    const auto crossOf = [&](const Face& t) {
        const Vec3f a = vertices[t[0]], b = vertices[t[1]], c = vertices[t[2]];
        return cross(differenceAsDouble(a, b), differenceAsDouble(a, c));
    };
    if (threadsFor(vertexCount) > 1) {
        setVertexNormalsFromFaces(*this, crossOf, [](int, Vec3d) {});
        markComputed(Attribute::VertexNormals);
        return;
    }
    std::vector<Vec3d> sum(vertexCount);
    for (const Face& t : faces) {
        if (t[0] < 0) continue;
        const Vec3d n = crossOf(t);
        sum[t[0]] += n;
        sum[t[1]] += n;
        sum[t[2]] += n;
    }
    vertexNormals.resize(vertexCount);
    writeUnitFloats(sum.data(), sum.size(), vertexNormals.data());
    markComputed(Attribute::VertexNormals);
}

Vec3d TriangleMesh::faceCentroid(int f) const
{
    const Face& t = faces[f];
    const Vec3d sum = static_cast<Vec3d>(vertices[t[0]]) + static_cast<Vec3d>(vertices[t[1]]) +
                      static_cast<Vec3d>(vertices[t[2]]);
    return sum * (1.0 / 3.0);
}

Vec3f TriangleMesh::faceCentroidFloat(int f) const
{
    const Face& t = faces[f];
    const Vec3d sum = static_cast<Vec3d>(vertices[t[0]]) + static_cast<Vec3d>(vertices[t[1]]) +
                      static_cast<Vec3d>(vertices[t[2]]);
    return static_cast<Vec3f>(sum * static_cast<double>(1.0f / 3.0f));
}

void TriangleMesh::computeFaceCentroids()
{
    faceCentroids.assign(faceCount, Vec3f{});
    parallelFor(faceCount, [&](std::size_t f) {
        if (faces[f][0] >= 0) faceCentroids[f] = faceCentroidFloat(static_cast<int>(f));
    });
    markComputed(Attribute::FaceCentroids);
}

double TriangleMesh::faceArea(int f) const
{
    const Face& t = faces[f];
    const Vec3f a = vertices[t[0]], b = vertices[t[1]], c = vertices[t[2]];
    return 0.5 * length(cross(differenceAsDouble(a, b), differenceAsDouble(a, c)));
}

Vec3d TriangleMesh::umbrellaVector(int v) const { return polyfold::umbrellaVector(vertices.data(), vertexRing[v], vertices[v]); }

Vec3d TriangleMesh::meanCurvatureVector(int v) const
{
    if (vertexKind[v] != VertexKind::Interior) return {};
    return polyfold::meanCurvatureVector(vertices.data(), vertexRing[v], vertices[v]);
}

double vectorLength(Vec3d a) { return length(a); }

void matrixProduct3(const double a[9], const double b[9], double c[9])
{
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += a[r * 3 + k] * b[k * 3 + col];
            c[r * 3 + col] = sum;
        }
}

} // namespace polyfold
