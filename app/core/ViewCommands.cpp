// Commands that choose what the view shows and how: shading modes, points,
// lighting, line width and point size, the view direction.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/DisplayModeTable.h"

namespace polyfold {

void CPolyfoldDoc::onFlatShading()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    DisplayMode = DisplayMode::FlatShading;
    refreshView();
}

void CPolyfoldDoc::onSmoothShading()
{
    if (!mesh) return;
    // Normals still current for the geometry are reused; the flat and wire-frame commands compute
    // theirs each time.
    if (!mesh->isCurrent(Attribute::VertexNormals)) mesh->computeVertexNormals();
    DisplayMode = DisplayMode::SmoothShading;
    refreshView();
}

void CPolyfoldDoc::onWireFrame()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    mesh->computeVertexNormals();
    DisplayMode = DisplayMode::WireFrame;
    refreshView();
}

void CPolyfoldDoc::onPoints()
{
    if (!mesh) return;
    DisplayMode = DisplayMode::Points;
    refreshView();
}

void CPolyfoldDoc::onNonManifoldPoints()
{
    DisplayMode = DisplayMode::BoundaryAndNonManifold;
    refreshView();
}

// Only the mode changes: no detection runs here, so the view gets whatever marks the mesh already
// holds.
void CPolyfoldDoc::onEdgeNotYet()
{
    if (!mesh) return;
    DisplayMode = DisplayMode::RidgePoints;
    refreshView();
}

void CPolyfoldDoc::onEnhancement() { refreshView(); }

// The lighting mode is kept by the view, not the mesh, so no mesh is needed.
void CPolyfoldDoc::setViewLighting(LightingMode mode)
{
    if (firstView) firstView->setLightingMode(mode);
    refreshView();
}

void CPolyfoldDoc::onLightingRgb() { setViewLighting(LightingMode::Rgb); }
void CPolyfoldDoc::onLightingRed() { setViewLighting(LightingMode::Red); }
void CPolyfoldDoc::onLightingGreen() { setViewLighting(LightingMode::Green); }
void CPolyfoldDoc::onLightingBlue() { setViewLighting(LightingMode::Blue); }

// A change of "Gray-Scale" recolours the histogram of a shown curvature map
// along with the surface.
void CPolyfoldDoc::onVisualizationOption()
{
    // Read before the dialog opens, because the dialog writes its result into the same record and
    // the old value would be lost for the comparison below.
    const int grayBefore = visualizationDialog.grayScale;
    if (!showDialog(visualizationDialog)) return;
    if (firstView)
        firstView->setLineWidthAndPointSize(visualizationDialog.lineWidth, visualizationDialog.pointSize);
    // The histogram is redone only when the gray setting really changed and the mode's row both
    // has a histogram and ties its colours to that setting. A mode without a row skips this but is
    // still redrawn.
    const DisplayModeRow* row = displayModeRow(DisplayMode);
    if (visualizationDialog.grayScale != grayBefore && mesh && row && row->histogram &&
        row->histogramFollowsGrayScale) {
        std::vector<double> values = row->histogram(*this);
        // With no values the histogram is left as it was.
        if (!values.empty()) showHistogram(std::move(values), visualizationDialog.grayScale != 0);
    }
    refreshView();
}

void CPolyfoldDoc::onViewDirection()
{
    if (!firstView) return;
    if (mesh) firstView->setShownCounts(mesh->countUsedVertices(), mesh->countLiveFaces());
    // A reference, so the assignment after the dialog turns the view's own camera.
    ViewCamera& camera = firstView->camera();
    // Loading the present angles first makes the dialog open on the current view, including turns
    // made since it was last used. Cancel returns before the camera is written.
    viewAngleDialog.rx = camera.rotationAngles[0];
    viewAngleDialog.ry = camera.rotationAngles[1];
    viewAngleDialog.rz = camera.rotationAngles[2];
    if (!showDialog(viewAngleDialog)) return;
    camera.rotationAngles = {viewAngleDialog.rx, viewAngleDialog.ry, viewAngleDialog.rz};
    refreshView();
}

} // namespace polyfold
