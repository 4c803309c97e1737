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

bool drawCurvatureMap(const SceneInputs& in, CurvatureField field)
{
    if (in.mesh.maxCurvature.size() != static_cast<std::size_t>(in.mesh.vertexCount) ||
        in.mesh.minCurvature.size() != in.mesh.maxCurvature.size())
        return false;
    const std::vector<double> values = vertexField(in.mesh, field);
    return drawVertexColorMap(in.mesh, std::vector<float>(values.begin(), values.end()), {in.grayScale});
}

// The ridge marks and line graphs are drawn over the surface as it is now,
// so their normals are refreshed on every draw.
bool drawRidgeMarks(const SceneInputs& in, bool pointsOnly)
{
    in.mesh.computeVertexNormals();
    return drawRidgeVertices(in.mesh, in.camera, {in.grayScale, pointsOnly});
}

bool drawLines(const SceneInputs& in)
{
    in.mesh.computeFaceNormals();
    in.mesh.computeVertexNormals();
    return drawLineGraphs(in.mesh, in.camera, {in.grayScale, in.doc.angleDialog.shadedSurface != 0});
}

template <CurvatureField field>
std::vector<double> curvatureHistogram(const CPolyfoldDoc& doc)
{
    return vertexField(*doc.mesh, field);
}

template <CurvatureField field>
bool curvatureMap(const SceneInputs& in)
{
    return drawCurvatureMap(in, field);
}

std::vector<double> edgeCurvatureHistogram(const CPolyfoldDoc& doc) { return edgeCurvatureValues(*doc.mesh); }

std::vector<double> vertexErrorHistogram(const CPolyfoldDoc& doc)
{
    return {doc.errorMeter.vertexErrors.begin(), doc.errorMeter.vertexErrors.end()};
}

std::vector<double> faceErrorHistogram(const CPolyfoldDoc& doc)
{
    return {doc.errorMeter.faceErrors.begin(), doc.errorMeter.faceErrors.end()};
}

using M = DisplayMode;
using S = RecomputeStep;
constexpr unsigned none = 0;
constexpr unsigned normals = static_cast<unsigned>(S::VertexNormals);
constexpr unsigned faceNormals = static_cast<unsigned>(S::FaceNormals);
constexpr unsigned curvature = normals | S::Curvature;
constexpr bool followsGrayScale = true;

const DisplayModeRow rows[] = {
    {M::SmoothShading, normals, nullptr, [](const SceneInputs& in) { return drawSmoothShaded(in.mesh); }},
    {M::FlatShading, faceNormals, nullptr, [](const SceneInputs& in) { return drawFlatShaded(in.mesh); }},
    {M::WireFrame, normals, nullptr, [](const SceneInputs& in) { return drawWireFrame(in.mesh, in.camera); }},
    {M::MaxDirection, curvature, nullptr,
     [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {true, false, in.grayScale}); }},
    {M::RidgePoints, none, nullptr, [](const SceneInputs& in) { return drawRidgeMarks(in, true); }},
    {M::RidgeGlyphs, none, nullptr, [](const SceneInputs& in) { return drawRidgeMarks(in, false); }},
    {M::MaxCurvature, curvature, curvatureHistogram<CurvatureField::Max>, curvatureMap<CurvatureField::Max>,
     followsGrayScale},
    {M::LineGraphs, normals | S::FaceNormals | S::Creases, nullptr, drawLines},
    {M::MaxTensorLines, curvature, nullptr,
     [](const SceneInputs& in) { return drawTensorLines(in.mesh, {true, false, in.grayScale}); }},
    {M::MinTensorLines, curvature, nullptr,
     [](const SceneInputs& in) { return drawTensorLines(in.mesh, {false, true, in.grayScale}); }},
    {M::MinDirection, curvature, nullptr,
     [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {false, true, in.grayScale}); }},
    {M::TotalCurvature, curvature, curvatureHistogram<CurvatureField::Total>, curvatureMap<CurvatureField::Total>,
     followsGrayScale},
    {M::MeanCurvature, curvature, curvatureHistogram<CurvatureField::Mean>, curvatureMap<CurvatureField::Mean>,
     followsGrayScale},
    {M::GaussCurvature, curvature, curvatureHistogram<CurvatureField::Gauss>, curvatureMap<CurvatureField::Gauss>,
     followsGrayScale},
    {M::MinCurvature, curvature, curvatureHistogram<CurvatureField::Min>, curvatureMap<CurvatureField::Min>,
     followsGrayScale},
    {M::ShapeIndex, curvature, curvatureHistogram<CurvatureField::ShapeIndex>,
     curvatureMap<CurvatureField::ShapeIndex>, followsGrayScale},
    {M::Curvedness, curvature, curvatureHistogram<CurvatureField::Curvedness>,
     curvatureMap<CurvatureField::Curvedness>, followsGrayScale},
    {M::BoundaryAndNonManifold, none, nullptr,
     [](const SceneInputs& in) { return drawBoundaryAndNonManifold(in.mesh); }},
    {M::EdgeCurvature, faceNormals | S::EdgeCurvature, edgeCurvatureHistogram,
     [](const SceneInputs& in) { return drawEdgeColorMap(in.mesh); }},
    {M::Silhouette, normals, nullptr, [](const SceneInputs& in) { return drawSilhouette(in.mesh, in.camera, {}); }},
    {M::MaxStrokes, none, nullptr,
     [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Maximum); }},
    {M::MinStrokes, none, nullptr,
     [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Minimum); }},
    {M::Points, none, nullptr, [](const SceneInputs& in) { return drawPoints(in.mesh); }},
    {M::VertexError, static_cast<unsigned>(S::VertexErrors), vertexErrorHistogram,
     [](const SceneInputs& in) { return drawVertexColorMap(in.mesh, in.doc.errorMeter.vertexErrors, {in.grayScale}); },
     followsGrayScale},
    {M::FaceError, static_cast<unsigned>(S::FaceErrors), faceErrorHistogram,
     [](const SceneInputs& in) { return drawFaceColorMap(in.mesh, in.doc.errorMeter.faceErrors, {in.grayScale}); },
     followsGrayScale},
    {M::PickRegion, none, nullptr, [](const SceneInputs& in) { return drawPickRegion(in.mesh); }},
};

} // namespace

const DisplayModeRow* displayModeRow(DisplayMode mode)
{
    const auto it = std::find_if(std::begin(rows), std::end(rows),
                                 [mode](const DisplayModeRow& row) { return row.mode == mode; });
    return it == std::end(rows) ? nullptr : &*it;
}

} // namespace polyfold
