/*
 * Ties each display mode to its rebuild steps, histogram values, drawing and legend. DrawScene
 * looks up the row of the current mode, refreshes the normals named in its frame steps and calls
 * its draw function, falling back to flat shading when that returns false. Small adapters, many of
 * them templates over a curvature field, give the drawing and analysis calls the plain signatures
 * the row's function pointers need. The histogram adapters read the document's data as they stand,
 * while the legend adapters first compare array sizes with the mesh and return nothing on a
 * mismatch.
 */
#include "app/core/DisplayModeTable.h"

#include "app/core/CPolyfoldDoc.h"
#include "app/core/ScalarFields.h"
#include "render/ColorMapDrawing.h"
#include "render/OverlayDrawing.h"
#include "render/PenAndInkDrawing.h"
#include "render/PickRegionDrawing.h"
#include "render/SurfaceDrawing.h"

#include <algorithm>
#include <iterator>

namespace polyfold {

namespace {

// Shared body of the per-vertex curvature maps. A false result makes DrawScene draw flat shading
// instead.
bool drawCurvatureMap(const SceneInputs& in, CurvatureField field)
{
    // Both arrays are checked whichever field is asked for, since fields such as the mean combine
    // the two. With 500 vertices and 480 stored values the function returns false before anything
    // is indexed.
    if (in.mesh.maxCurvature.size() != static_cast<std::size_t>(in.mesh.vertexCount) ||
        in.mesh.minCurvature.size() != in.mesh.maxCurvature.size())
        return false;
    const std::vector<double> values = vertexField(in.mesh, field);
    // The field is computed in double and narrowed to float here, the element type the drawing
    // takes.
    return drawVertexColorMap(in.mesh, std::vector<float>(values.begin(), values.end()), {in.grayScale});
}

// Serves two rows: RidgePoints passes true for pointsOnly, RidgeGlyphs passes false.
bool drawRidgeMarks(const SceneInputs& in, bool pointsOnly)
{
    return drawRidgeVertices(in.mesh, in.camera, {in.grayScale, pointsOnly});
}

// The surface under the lines is switched by the same AngleDialog record that holds the crease
// thresholds.
bool drawLines(const SceneInputs& in)
{
    return drawLineGraphs(in.mesh, in.camera, {in.grayScale, in.doc.parameters<AngleDialog>().shadedSurface != 0});
}

// The field is a template argument because the row stores a bare function pointer, which cannot
// carry a captured value. The document must have a mesh with current curvature; showCurvature
// ensures this by calling curvatureOnDemand before it fills the histogram.
template <CurvatureField field>
std::vector<double> curvatureHistogram(const CPolyfoldDoc& doc)
{
    return vertexField(*doc.currentMesh(), field);
}

// Turns the field argument of drawCurvatureMap into a template argument, so that each field has
// its own function address for the table.
template <CurvatureField field>
bool curvatureMap(const SceneInputs& in)
{
    return drawCurvatureMap(in, field);
}

// Expects the edge curvature to be computed already, as onEdgeCurvature does before showing the
// histogram.
std::vector<double> edgeCurvatureHistogram(const CPolyfoldDoc& doc) { return edgeCurvatureValues(*doc.currentMesh()); }

std::vector<double> vertexErrorHistogram(const CPolyfoldDoc& doc)
{
    // The braces hold two iterators, so this picks vector's range constructor and copies every
    // error as a double.
    return {doc.errors().vertexErrors.begin(), doc.errors().vertexErrors.end()};
}

std::vector<double> faceErrorHistogram(const CPolyfoldDoc& doc)
{
    return {doc.errors().faceErrors.begin(), doc.errors().faceErrors.end()};
}

// The legend's values: the coloured arrays, checked against the mesh.
bool curvatureReady(const TriangleMesh& mesh)
{
    // The same test as in drawCurvatureMap, so the legend has values exactly when the map can be
    // drawn. Keep the two in step.
    return mesh.maxCurvature.size() == static_cast<std::size_t>(mesh.vertexCount) &&
           mesh.minCurvature.size() == mesh.maxCurvature.size();
}

template <CurvatureField field>
std::vector<double> curvatureScale(const CPolyfoldDoc& doc)
{
    // Only the chosen branch of the conditional is evaluated, so vertexField is not reached when
    // the arrays do not fit the mesh.
    return curvatureReady(*doc.currentMesh()) ? vertexField(*doc.currentMesh(), field) : std::vector<double>{};
}

std::vector<double> edgeCurvatureScale(const CPolyfoldDoc& doc)
{
    const TriangleMesh& mesh = *doc.currentMesh();
    // The array has one entry per face, so its size is compared with the face count and not with a
    // number of edges.
    return mesh.edgeCurvature.size() == static_cast<std::size_t>(mesh.faceCount) ? edgeCurvatureValues(mesh)
                                                                               : std::vector<double>{};
}

std::vector<double> vertexErrorScale(const CPolyfoldDoc& doc)
{
    // Reusing the histogram's function keeps the legend and the bins on the same values in the
    // same order.
    return doc.errors().vertexErrors.size() == static_cast<std::size_t>(doc.currentMesh()->vertexCount)
               ? vertexErrorHistogram(doc)
               : std::vector<double>{};
}

std::vector<double> faceErrorScale(const CPolyfoldDoc& doc)
{
    // Face errors are counted against faces, unlike the vertex errors above.
    return doc.errors().faceErrors.size() == static_cast<std::size_t>(doc.currentMesh()->faceCount) ? faceErrorHistogram(doc)
                                                                                             : std::vector<double>{};
}

constexpr const char* perLength = "1/unit";

template <CurvatureField field>
constexpr ColorScaleField curvatureColors(const char* title, const char* units = perLength, int lengthPower = -1)
{
    return {title, units, lengthPower, curvatureScale<field>};
}

using M = DisplayMode;
using S = RecomputeStep;
constexpr unsigned none = 0;
// The casts are needed because a scoped enum does not convert to unsigned by itself.
constexpr unsigned normals = static_cast<unsigned>(S::VertexNormals);
constexpr unsigned faceNormals = static_cast<unsigned>(S::FaceNormals);
// Curvature is computed from the vertex normals, so both bits go together, giving 1 | 4 = 5.
// curvatureOnDemand rebuilds in the same order.
constexpr unsigned curvature = normals | S::Curvature;
constexpr bool followsGrayScale = true;
constexpr bool rampOnly = false;

// Fields are filled by position, so a row that gives a legend must also state the grey-scale flag
// before it. Rows that stop after the drawing get no grey histogram and a null legend title. For
// LineGraphs the steps come to 1 | 2 | 16 = 19 and the frame steps to 3.
const DisplayModeRow rows[] = {
    {M::SmoothShading, normals, none, nullptr, [](const SceneInputs& in) { return drawSmoothShaded(in.mesh); }},
    {M::FlatShading, faceNormals, none, nullptr, [](const SceneInputs& in) { return drawFlatShaded(in.mesh); }},
    {M::WireFrame, normals, none, nullptr, [](const SceneInputs& in) { return drawWireFrame(in.mesh, in.camera); }},
    {M::MaxDirection, curvature, none, nullptr,
     [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {true, false, in.grayScale}); }},
    {M::RidgePoints, none, normals, nullptr, [](const SceneInputs& in) { return drawRidgeMarks(in, true); }},
    {M::RidgeGlyphs, none, normals, nullptr, [](const SceneInputs& in) { return drawRidgeMarks(in, false); }},
    {M::MaxCurvature, curvature, none, curvatureHistogram<CurvatureField::Max>, curvatureMap<CurvatureField::Max>,
     followsGrayScale, curvatureColors<CurvatureField::Max>("maximal curvature")},
    {M::LineGraphs, normals | S::FaceNormals | S::Creases, normals | S::FaceNormals, nullptr, drawLines},
    {M::MaxTensorLines, curvature, none, nullptr,
     [](const SceneInputs& in) { return drawTensorLines(in.mesh, {true, false, in.grayScale}); }, rampOnly,
     curvatureColors<CurvatureField::Max>("maximal curvature")},
    {M::MinTensorLines, curvature, none, nullptr,
     [](const SceneInputs& in) { return drawTensorLines(in.mesh, {false, true, in.grayScale}); }, rampOnly,
     curvatureColors<CurvatureField::Min>("minimal curvature")},
    {M::MinDirection, curvature, none, nullptr,
     [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {false, true, in.grayScale}); }},
    {M::TotalCurvature, curvature, none, curvatureHistogram<CurvatureField::Total>, curvatureMap<CurvatureField::Total>,
     followsGrayScale, curvatureColors<CurvatureField::Total>("total curvature")},
    {M::MeanCurvature, curvature, none, curvatureHistogram<CurvatureField::Mean>, curvatureMap<CurvatureField::Mean>,
     followsGrayScale, curvatureColors<CurvatureField::Mean>("mean curvature")},
    {M::GaussCurvature, curvature, none, curvatureHistogram<CurvatureField::Gauss>, curvatureMap<CurvatureField::Gauss>,
     followsGrayScale, curvatureColors<CurvatureField::Gauss>("Gaussian curvature", "1/unit\u00b2", -2)},
    {M::MinCurvature, curvature, none, curvatureHistogram<CurvatureField::Min>, curvatureMap<CurvatureField::Min>,
     followsGrayScale, curvatureColors<CurvatureField::Min>("minimal curvature")},
    {M::ShapeIndex, curvature, none, curvatureHistogram<CurvatureField::ShapeIndex>,
     curvatureMap<CurvatureField::ShapeIndex>, followsGrayScale,
     curvatureColors<CurvatureField::ShapeIndex>("shape index", "", 0)},
    {M::Curvedness, curvature, none, curvatureHistogram<CurvatureField::Curvedness>,
     curvatureMap<CurvatureField::Curvedness>, followsGrayScale, curvatureColors<CurvatureField::Curvedness>("curvedness")},
    {M::BoundaryAndNonManifold, none, none, nullptr,
     [](const SceneInputs& in) { return drawBoundaryAndNonManifold(in.mesh); }},
    {M::EdgeCurvature, faceNormals | S::EdgeCurvature, none, edgeCurvatureHistogram,
     [](const SceneInputs& in) { return drawEdgeColorMap(in.mesh); }, rampOnly,
     {"edge curvature", perLength, -1, edgeCurvatureScale}},
    {M::Silhouette, normals, none, nullptr, [](const SceneInputs& in) { return drawSilhouette(in.mesh, in.camera, {}); }},
    {M::MaxStrokes, none, none, nullptr,
     [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Maximum); }},
    {M::MinStrokes, none, none, nullptr,
     [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Minimum); }},
    {M::Points, none, none, nullptr, [](const SceneInputs& in) { return drawPoints(in.mesh); }},
    {M::VertexError, static_cast<unsigned>(S::VertexErrors), none, vertexErrorHistogram,
     [](const SceneInputs& in) { return drawVertexColorMap(in.mesh, in.doc.errors().vertexErrors, {in.grayScale}); },
     followsGrayScale, {"vertex error", "unit", 0, vertexErrorScale}},
    {M::FaceError, static_cast<unsigned>(S::FaceErrors), none, faceErrorHistogram,
     [](const SceneInputs& in) { return drawFaceColorMap(in.mesh, in.doc.errors().faceErrors, {in.grayScale}); },
     followsGrayScale, {"face error", "normal distance", 0, faceErrorScale}},
    {M::PickRegion, none, none, nullptr, [](const SceneInputs& in) { return drawPickRegion(in.mesh); }},
};

} // namespace

// Returns null for DisplayMode::None, which has no row, and for numbers outside the enum such as
// 4, so callers must test the result. The pointer refers to static data and stays valid.
const DisplayModeRow* displayModeRow(DisplayMode mode)
{
    // The search goes by mode, so row order is free; if a mode were listed twice, the first row
    // would win.
    const auto it = std::find_if(std::begin(rows), std::end(rows),
                                 [mode](const DisplayModeRow& row) { return row.mode == mode; });
    return it == std::end(rows) ? nullptr : &*it;
}

} // namespace polyfold
