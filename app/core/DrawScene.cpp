// The picture half of the scene: the current mode's drawing operation. A
// mode whose data are absent, or sized for another mesh, draws flat shading
// instead of reading them.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/ScalarFields.h"
#include "render/ColorMapDrawing.h"
#include "render/OverlayDrawing.h"
#include "render/PenAndInkDrawing.h"
#include "render/PickRegionDrawing.h"
#include "render/SurfaceDrawing.h"

#include <functional>
#include <map>

namespace polyfold {

namespace {

struct SceneInputs {
    TriangleMesh& mesh;
    const ViewCamera& camera;
    bool grayScale;
    bool shadedSurface;
};

std::vector<float> asFloats(const std::vector<double>& values)
{
    return {values.begin(), values.end()};
}

bool drawCurvatureMap(const SceneInputs& in, CurvatureField field)
{
    if (in.mesh.maxCurvature.size() != static_cast<std::size_t>(in.mesh.vertexCount) ||
        in.mesh.minCurvature.size() != in.mesh.maxCurvature.size())
        return false;
    const std::vector<float> values = asFloats(vertexField(in.mesh, field));
    return drawVertexColorMap(in.mesh, values, {in.grayScale});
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
    return drawLineGraphs(in.mesh, in.camera, {in.grayScale, in.shadedSurface});
}

using Drawing = std::function<bool(const SceneInputs&)>;

const std::map<int, Drawing>& sceneDrawings()
{
    static const std::map<int, Drawing> table = {
        {1, [](const SceneInputs& in) { return drawSmoothShaded(in.mesh); }},
        {2, [](const SceneInputs& in) { return drawFlatShaded(in.mesh); }},
        {3, [](const SceneInputs& in) { return drawWireFrame(in.mesh, in.camera); }},
        {5, [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {true, false, in.grayScale}); }},
        {6, [](const SceneInputs& in) { return drawRidgeMarks(in, true); }},
        {7, [](const SceneInputs& in) { return drawRidgeMarks(in, false); }},
        {10, [](const SceneInputs& in) { return drawCurvatureMap(in, CurvatureField::Max); }},
        {12, [](const SceneInputs& in) { return drawLines(in); }},
        {14, [](const SceneInputs& in) { return drawTensorLines(in.mesh, {true, false, in.grayScale}); }},
        {15, [](const SceneInputs& in) { return drawTensorLines(in.mesh, {false, true, in.grayScale}); }},
        {16, [](const SceneInputs& in) { return drawPrincipalDirections(in.mesh, {false, true, in.grayScale}); }},
        {17, [](const SceneInputs& in) { return drawCurvatureMap(in, CurvatureField::Total); }},
        {18, [](const SceneInputs& in) { return drawCurvatureMap(in, CurvatureField::Mean); }},
        {19, [](const SceneInputs& in) { return drawCurvatureMap(in, CurvatureField::Gauss); }},
        {20, [](const SceneInputs& in) { return drawCurvatureMap(in, CurvatureField::Min); }},
        {21, [](const SceneInputs& in) { return drawBoundaryAndNonManifold(in.mesh); }},
        {22, [](const SceneInputs& in) { return drawEdgeColorMap(in.mesh); }},
        {23, [](const SceneInputs& in) { return drawSilhouette(in.mesh, in.camera, {}); }},
        {24, [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Maximum); }},
        {25, [](const SceneInputs& in) { return drawStrokes(in.mesh, in.camera, StrokeFamily::Minimum); }},
        {26, [](const SceneInputs& in) { return drawPoints(in.mesh); }},
        {28, [](const SceneInputs&) { return false; }},
        {29, [](const SceneInputs&) { return false; }},
        {30, [](const SceneInputs& in) { return drawPickRegion(in.mesh); }},
    };
    return table;
}

} // namespace

void CPolyfoldDoc::DrawScene()
{
    prepareScene();
    if (!mesh) return;
    const auto it = sceneDrawings().find(DisplayMode);
    if (it == sceneDrawings().end()) return;
    const ViewCamera defaultCamera;
    const SceneInputs inputs{*mesh, firstView ? firstView->camera() : defaultCamera,
                             visualizationDialog.grayScale != 0, angleDialog.shadedSurface != 0};
    if (it->second(inputs)) return;
    if (mesh->faceNormals.size() != static_cast<std::size_t>(mesh->faceCount)) mesh->computeFaceNormals();
    drawFlatShaded(*mesh);
}

} // namespace polyfold
