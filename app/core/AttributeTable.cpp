/*
 * Describes the mesh attributes as a constant table whose rows carry plain functions to view,
 * release and compute their values. A view either points into the document's own storage or fills
 * a buffer that travels with the result, so a caller handles both through the same pointer, row
 * count and column count. Views dereference the mesh unchecked and don't refresh anything:
 * currency has to be tested first, and a stale row computed if it has a compute function. Several
 * rows share one freshness stamp and one storage group, so computing or releasing one of them
 * affects its whole group.
 */
#include "app/core/AttributeTable.h"

#include "analysis/EdgeCurvature.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/core/ScalarFields.h"
#include "curvature/Curvature.h"
#include "mesh/FileCoordinates.h"
#include "mesh/LineGraph.h"

#include <array>

namespace polyfold {

// The storage a row releases that the document keeps with its processing objects.
struct AttributeStorage {
    // Gives writable access for the compute and release functions, while views go through the
    // const document. The mesh pointer isn't tested here, so a mesh must be loaded before a
    // function that uses it is called.
    static TriangleMesh& mesh(CPolyfoldDoc& d) { return *d.mesh; }
    static std::vector<PairList>& creaseGraph(CPolyfoldDoc& d) { return d.decimator_->creaseGraph; }
    static ErrorMeter& errors(CPolyfoldDoc& d) { return d.errorMeter_; }
};

namespace {

using E = AttributeElement;
using T = AttributeType;
using A = Attribute;

// A working unit is fileScale file units long, and curvature is an inverse length, hence the
// division. With fileScale 2, a sphere of working radius 0.5 has curvature 2; its file radius is 1
// and its curvature there 2 / 2 = 1.
constexpr const char* kCurvatureUnit = "1 / working unit (divide by fileScale for 1 / file unit)";
constexpr const char* kWorkingUnit = "working units (file = normalisation box centre + fileScale * working)";

// Frees an array's storage, not only its elements.
template <typename Array>
void release(Array& array)
{
    // The temporary takes over the old buffer and frees it at the end of the statement; clear() on
    // a vector would leave the capacity allocated.
    Array().swap(array);
}

// Borrows the values without copying them, so the result is good only while the storage is neither
// resized nor released. The type tag is not checked against Value: the caller must pass the one
// that matches.
template <typename Value>
AttributeData flat(T type, const Value* values, std::size_t rows, std::size_t columns)
{
    AttributeData data;
    data.type = type;
    data.rows = rows;
    data.columns = columns;
    data.values = values;
    return data;
}

// Rows of `columns` values each, laid out one after another (Vec3, std::array).
template <typename Row>
AttributeData packed(T type, std::span<const Row> rows, std::size_t columns)
{
    // The pointer is passed as untyped because the tag names the component, not the row type. A
    // Row must hold exactly `columns` components of that type with no padding, or a reader
    // stepping through the values would drift out of place.
    return flat(type, static_cast<const void*>(rows.data()), rows.size(), columns);
}

// The array is viewed in place, so changes to its points show through the result.
AttributeData points(std::span<const Vec3f> v) { return packed(T::Float32, v, 3); }

AttributeData ownedPoints(Vec3fArray v)
{
    // The view has to be taken before the move, while v still holds the points and their count.
    AttributeData data = points(v);
    data.ownedPoints = std::move(v);  // the buffer moves with its pointer
    return data;
}

// Positions as a user reads them everywhere else: the file's coordinates.
AttributeData fileVertices(const CPolyfoldDoc& d) { return ownedPoints(fileCoordinates(*d.currentMesh())); }

// The mesh keeps its centroids in working coordinates, so they are converted one by one into a new
// array, which the result then owns. Changing the result leaves the mesh untouched.
AttributeData fileCentroids(const CPolyfoldDoc& d)
{
    Vec3fArray out;
    out.resize(d.currentMesh()->faceCentroids.size());
    for (std::size_t f = 0; f < out.size(); ++f) out[f] = d.currentMesh()->toFileCoordinates(d.currentMesh()->faceCentroids[f]);
    return ownedPoints(std::move(out));
}
AttributeData vectors(std::span<const Vec3d> v) { return packed(T::Float64, v, 3); }
AttributeData doubles(std::span<const double> v) { return flat(T::Float64, v.data(), v.size(), 1); }
AttributeData ints(std::span<const int> v) { return flat(T::Int32, v.data(), v.size(), 1); }
AttributeData floats(std::span<const float> v) { return flat(T::Float32, v.data(), v.size(), 1); }

// Evaluates a quantity derived from the curvature arrays anew on each call; the mesh stores no
// copy of it. The type and column count stay at their defaults, Float64 and 1, which is what the
// rows using this function declare.
AttributeData field(const CPolyfoldDoc& d, CurvatureField f)
{
    AttributeData data;
    data.ownedDoubles = vertexField(*d.currentMesh(), f);
    data.rows = data.ownedDoubles.size();
    // Points into the vector held by the same object. Moving the result keeps the pointer good,
    // but a copy would still point into the buffer of the object it was copied from.
    data.values = data.ownedDoubles.data();
    return data;
}

// One (u, w) row per edge of a per-vertex line graph, u < w, in order.
AttributeData graphEdges(const std::vector<PairList>& graph)
{
    AttributeData data;
    data.type = T::Int32;
    data.columns = 2;
    for (const auto& [u, w] : lineGraphEdges(graph)) data.ownedInts.insert(data.ownedInts.end(), {u, w});
    // Rows and pointer are set only after the loop, because each insertion may reallocate the
    // buffer. Edges (0, 3) and (2, 5) give the integers 0, 3, 2, 5 and so 2 rows.
    data.rows = data.ownedInts.size() / 2;
    data.values = data.ownedInts.data();
    return data;
}

// One row per stroke sample: stroke, family (0 maximal, 1 minimal), sample,
// face, b1, b2; a stroke's maximal family before its minimal one.
AttributeData strokeSamples(const TriangleMesh& m)
{
    // A table has a single type, so the stroke, sample and face numbers are stored as doubles next
    // to the barycentric coordinates; the default type, Float64, already fits.
    AttributeData data;
    data.columns = 6;
    // Stops at the shorter of the two lists, so a stroke is listed only if it has an entry in
    // both. Either entry may be empty and then adds no rows.
    for (std::size_t s = 0; s < m.maxStrokes.size() && s < m.minStrokes.size(); ++s)
        for (const std::vector<StrokeSample>* family : {&m.maxStrokes[s], &m.minStrokes[s]})
            for (std::size_t j = 0; j < family->size(); ++j) {
                const StrokeSample& sample = (*family)[j];
                // Comparing the family pointer with the maximal list yields the family number. If
                // stroke 0 has two maximal samples and one minimal, the rows begin (0, 0, 0), (0,
                // 0, 1) and (0, 1, 0).
                data.ownedDoubles.insert(data.ownedDoubles.end(),
                                         {static_cast<double>(s), family == &m.maxStrokes[s] ? 0.0 : 1.0,
                                          static_cast<double>(j), static_cast<double>(sample.face), sample.b1,
                                          sample.b2});
            }
    // Each sample adds exactly six values, so the division leaves no remainder: 18 doubles make 3
    // rows.
    data.rows = data.ownedDoubles.size() / 6;
    data.values = data.ownedDoubles.data();
    return data;
}

// These wrappers give the mesh methods the signature the table's compute column takes, a plain
// function of the document.
void computeNormals(CPolyfoldDoc& d) { AttributeStorage::mesh(d).computeVertexNormals(); }
void computeFaceNormals(CPolyfoldDoc& d) { AttributeStorage::mesh(d).computeFaceNormals(); }
void computeCentroids(CPolyfoldDoc& d) { AttributeStorage::mesh(d).computeFaceCentroids(); }
// The curvature reads the vertex normals, which an edit leaves as they were.
void computeCurvatures(CPolyfoldDoc& d)
{
    if (!AttributeStorage::mesh(d).isCurrent(A::VertexNormals)) AttributeStorage::mesh(d).computeVertexNormals();
    computeCurvature(AttributeStorage::mesh(d));
}
// Face normals are renewed first when they are stale, so that the edge values are not derived from
// the geometry before an edit. Normals that are still current are left alone.
void computeEdgeCurvatures(CPolyfoldDoc& d)
{
    if (!AttributeStorage::mesh(d).isCurrent(A::FaceNormals)) AttributeStorage::mesh(d).computeFaceNormals();
    computeEdgeCurvature(AttributeStorage::mesh(d));
}

// Frees the four arrays behind all the rows stamped with Curvature. The mean, Gauss, total, shape
// index and curvedness rows are evaluated from the mesh when viewed and have no storage of their
// own to free.
void releaseCurvature(CPolyfoldDoc& d)
{
    release(AttributeStorage::mesh(d).maxCurvature);
    release(AttributeStorage::mesh(d).minCurvature);
    release(AttributeStorage::mesh(d).maxDirection);
    release(AttributeStorage::mesh(d).minDirection);
}

// Rows that share storage release it together: the first row of a group
// names the release, the others none.
const std::array kRows = {
    AttributeRow{"vertices", E::Vertex, T::Float32, 3, "file units", std::nullopt, fileVertices, nullptr, nullptr},
    AttributeRow{"workingVertices", E::Vertex, T::Float32, 3, kWorkingUnit, std::nullopt,
                 [](const CPolyfoldDoc& d) { return points(d.currentMesh()->vertices); }, nullptr, nullptr},
    AttributeRow{"faces", E::Face, T::Int32, 3, "vertex index (-1 three times: deleted)", std::nullopt,
                 [](const CPolyfoldDoc& d) { return packed(T::Int32, std::span<const Face>(d.currentMesh()->faces), 3); },
                 nullptr, nullptr},
    AttributeRow{"vertexKind", E::Vertex, T::Int32, 1, "0 interior, 1 boundary, 2 non-manifold", std::nullopt,
                 [](const CPolyfoldDoc& d) {
                     // Reads the enumerators in place as integers, which requires the element type
                     // of vertexKind to be as wide as int. The numbers in the unit text are the
                     // enumerator values, so renumbering them changes what readers get.
                     return flat(T::Int32, reinterpret_cast<const int*>(d.currentMesh()->vertexKind.data()),
                                 d.currentMesh()->vertexKind.size(), 1);
                 },
                 nullptr, nullptr},
    AttributeRow{"faceNeighbours", E::Face, T::Int32, 3, "face index across edge k (-1: none)", std::nullopt,
                 [](const CPolyfoldDoc& d) {
                     // Column k of a face's row is entry k of its neighbour array, so the row can
                     // be viewed without rearranging it.
                     return packed(T::Int32, std::span<const std::array<int, 3>>(d.currentMesh()->faceNeighbours), 3);
                 },
                 nullptr, nullptr},
    AttributeRow{"vertexNormals", E::Vertex, T::Float32, 3, "unit vector", A::VertexNormals,
                 [](const CPolyfoldDoc& d) { return points(d.currentMesh()->vertexNormals); }, nullptr, computeNormals},
    AttributeRow{"faceNormals", E::Face, T::Float32, 3, "unit vector", A::FaceNormals,
                 [](const CPolyfoldDoc& d) { return points(d.currentMesh()->faceNormals); }, nullptr, computeFaceNormals},
    AttributeRow{"faceCentroids", E::Face, T::Float32, 3, "file units", A::FaceCentroids, fileCentroids,
                 [](CPolyfoldDoc& d) { release(AttributeStorage::mesh(d).faceCentroids); }, computeCentroids},
    AttributeRow{"maxCurvature", E::Vertex, T::Float64, 1, kCurvatureUnit, A::Curvature,
                 [](const CPolyfoldDoc& d) { return doubles(d.currentMesh()->maxCurvature); }, releaseCurvature,
                 computeCurvatures},
    AttributeRow{"minCurvature", E::Vertex, T::Float64, 1, kCurvatureUnit, A::Curvature,
                 [](const CPolyfoldDoc& d) { return doubles(d.currentMesh()->minCurvature); }, nullptr, computeCurvatures},
    AttributeRow{"maxDirection", E::Vertex, T::Float64, 3, "unit tangent vector", A::Curvature,
                 [](const CPolyfoldDoc& d) { return vectors(d.currentMesh()->maxDirection); }, nullptr, computeCurvatures},
    AttributeRow{"minDirection", E::Vertex, T::Float64, 3, "unit tangent vector", A::Curvature,
                 [](const CPolyfoldDoc& d) { return vectors(d.currentMesh()->minDirection); }, nullptr, computeCurvatures},
    AttributeRow{"meanCurvature", E::Vertex, T::Float64, 1, kCurvatureUnit, A::Curvature,
                 [](const CPolyfoldDoc& d) { return field(d, CurvatureField::Mean); }, nullptr, computeCurvatures},
    AttributeRow{"gaussCurvature", E::Vertex, T::Float64, 1, "1 / working unit squared (divide by fileScale squared for 1 / file unit squared)", A::Curvature,
                 [](const CPolyfoldDoc& d) { return field(d, CurvatureField::Gauss); }, nullptr, computeCurvatures},
    AttributeRow{"totalCurvature", E::Vertex, T::Float64, 1, kCurvatureUnit, A::Curvature,
                 [](const CPolyfoldDoc& d) { return field(d, CurvatureField::Total); }, nullptr, computeCurvatures},
    AttributeRow{"shapeIndex", E::Vertex, T::Float64, 1, "none, -1 cup to +1 cap", A::Curvature,
                 [](const CPolyfoldDoc& d) { return field(d, CurvatureField::ShapeIndex); }, nullptr,
                 computeCurvatures},
    AttributeRow{"curvedness", E::Vertex, T::Float64, 1, kCurvatureUnit, A::Curvature,
                 [](const CPolyfoldDoc& d) { return field(d, CurvatureField::Curvedness); }, nullptr,
                 computeCurvatures},
    AttributeRow{"ridgeDirection", E::Vertex, T::Float64, 3, "unit tangent vector", A::RidgeDirections,
                 [](const CPolyfoldDoc& d) { return vectors(d.currentMesh()->ridgeDirection); },
                 [](CPolyfoldDoc& d) {
                     // Both directions go here because the ravine row names no release. Neither
                     // row has a compute function, so once released they stay unavailable until a
                     // command makes them again.
                     release(AttributeStorage::mesh(d).ridgeDirection);
                     release(AttributeStorage::mesh(d).ravineDirection);
                 },
                 nullptr},
    AttributeRow{"ravineDirection", E::Vertex, T::Float64, 3, "unit tangent vector", A::RidgeDirections,
                 [](const CPolyfoldDoc& d) { return vectors(d.currentMesh()->ravineDirection); }, nullptr, nullptr},
    AttributeRow{"edgeCurvature", E::FaceEdge, T::Float64, 3, kCurvatureUnit, A::EdgeCurvature,
                 [](const CPolyfoldDoc& d) {
                     // Three values per face, one for each of its edges, which is why the element
                     // is FaceEdge although the rows are counted by face.
                     return packed(T::Float64, std::span<const std::array<double, 3>>(d.currentMesh()->edgeCurvature), 3);
                 },
                 [](CPolyfoldDoc& d) { release(AttributeStorage::mesh(d).edgeCurvature); }, computeEdgeCurvatures},
    AttributeRow{"ridgeMark", E::Vertex, T::Int32, 1, "0 or 1", A::FeatureMarks,
                 [](const CPolyfoldDoc& d) { return ints(d.currentMesh()->ridgeMark); },
                 [](CPolyfoldDoc& d) {
                     // The ravine marks share the FeatureMarks stamp with the ridge marks, so they
                     // are freed together; the row for them below has no release.
                     release(AttributeStorage::mesh(d).ridgeMark);
                     release(AttributeStorage::mesh(d).ravineMark);
                 },
                 nullptr},
    AttributeRow{"ravineMark", E::Vertex, T::Int32, 1, "0 or 1", A::FeatureMarks,
                 [](const CPolyfoldDoc& d) { return ints(d.currentMesh()->ravineMark); }, nullptr, nullptr},
    AttributeRow{"ridgeLines", E::Edge, T::Int32, 2, "vertex index pair u < w", A::FeatureLines,
                 [](const CPolyfoldDoc& d) { return graphEdges(d.currentMesh()->ridgeLines); },
                 [](CPolyfoldDoc& d) {
                     // These are per-vertex graphs, not the edge pairs a view returns; the pairs
                     // are assembled in a separate buffer, so freeing the graphs doesn't disturb a
                     // result already handed out.
                     release(AttributeStorage::mesh(d).ridgeLines);
                     release(AttributeStorage::mesh(d).ravineLines);
                 },
                 nullptr},
    AttributeRow{"ravineLines", E::Edge, T::Int32, 2, "vertex index pair u < w", A::FeatureLines,
                 [](const CPolyfoldDoc& d) { return graphEdges(d.currentMesh()->ravineLines); }, nullptr, nullptr},
    AttributeRow{"creaseLines", E::Edge, T::Int32, 2, "vertex index pair u < w", A::CreaseLines,
                 [](const CPolyfoldDoc& d) { return graphEdges(d.creaseGraph()); },
                 [](CPolyfoldDoc& d) { release(AttributeStorage::creaseGraph(d)); }, nullptr},
    AttributeRow{"strokes", E::StrokeSample, T::Float64, 6,
                 "stroke, family (0 max, 1 min), sample, face, barycentric b1, b2", A::Strokes,
                 [](const CPolyfoldDoc& d) { return strokeSamples(*d.currentMesh()); },
                 [](CPolyfoldDoc& d) {
                     TriangleMesh& mesh = AttributeStorage::mesh(d);
                     // The count and the seeds go along with the sample lists, so that nothing is
                     // left describing strokes whose samples are gone.
                     mesh.strokeCount = 0;
                     release(mesh.strokeSeeds);
                     release(mesh.maxStrokes);
                     release(mesh.minStrokes);
                 },
                 nullptr},
    AttributeRow{"strokeMask", E::Face, T::Int32, 1, "0 or 1", A::StrokeMask,
                 [](const CPolyfoldDoc& d) { return ints(d.currentMesh()->strokeMask); },
                 [](CPolyfoldDoc& d) { release(AttributeStorage::mesh(d).strokeMask); }, nullptr},
    AttributeRow{"regionLabels", E::Face, T::Int32, 1, "-1 outside, 0 picked, 1 inner ring, 2 outer ring",
                 A::PickRegion, [](const CPolyfoldDoc& d) { return ints(d.currentMesh()->regionLabels); },
                 [](CPolyfoldDoc& d) {
                     release(AttributeStorage::mesh(d).regionLabels);
                     // The record of the pick belongs to the same region as the labels and is
                     // dropped with them; otherwise it would go on naming a pick made on the
                     // geometry before the edit.
                     AttributeStorage::mesh(d).pickRecord.reset();
                 },
                 nullptr},
    AttributeRow{"vertexErrors", E::Vertex, T::Float32, 1, "file units", A::VertexErrors,
                 [](const CPolyfoldDoc& d) { return floats(d.errors().vertexErrors); },
                 [](CPolyfoldDoc& d) { release(AttributeStorage::errors(d).vertexErrors); }, nullptr},
    AttributeRow{"faceErrors", E::Face, T::Float32, 1, "none (distance between unit normals, 0 to 2)", A::FaceErrors,
                 [](const CPolyfoldDoc& d) { return floats(d.errors().faceErrors); },
                 [](CPolyfoldDoc& d) { release(AttributeStorage::errors(d).faceErrors); }, nullptr},
};

} // namespace

std::size_t AttributeData::bytes() const
{
    // Float32 and Int32 share the second branch, which relies on int and float having the same
    // size. With 4-byte floats, 100 rows of 3 take 1200 bytes; with 8-byte doubles they take 2400.
    return rows * columns * (type == AttributeType::Float64 ? sizeof(double) : sizeof(float));
}

// The rows are constants that live as long as the program, so the span, and pointers to its rows,
// can be kept.
std::span<const AttributeRow> attributeTable() { return kRows; }

// Compares the text exactly, including case, and returns null for an unknown name, which the
// caller must test before using the row.
const AttributeRow* attributeRow(const std::string& name)
{
    for (const AttributeRow& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

// The mesh is tested first because the stamp is read from it. A row without a stamp, such as the
// faces, counts as current whenever there is a mesh.
bool isAttributeCurrent(const CPolyfoldDoc& doc, const AttributeRow& row)
{
    return doc.currentMesh() && (!row.freshness || doc.currentMesh()->isCurrent(*row.freshness));
}

std::string attributeNames()
{
    std::string list;
    // The separator goes before each name but the first, so the list has no trailing comma; it
    // starts "vertices, workingVertices, faces" and follows the table's order.
    for (const AttributeRow& row : kRows) list += (list.empty() ? "" : ", ") + std::string(row.name);
    return list;
}

} // namespace polyfold
