// Commands that choose what the view shows and how: shading modes, points,
// lighting, line width and point size, the view direction.
#include "app/core/CPolyfoldDoc.h"

namespace polyfold {

void CPolyfoldDoc::onFlatShading()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    DisplayMode = 2;
    refreshView();
}

void CPolyfoldDoc::onSmoothShading()
{
    if (!mesh) return;
    if (mesh->vertexNormals.empty()) mesh->computeVertexNormals();
    DisplayMode = 1;
    refreshView();
}

void CPolyfoldDoc::onWireFrame()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    mesh->computeVertexNormals();
    DisplayMode = 3;
    refreshView();
}

void CPolyfoldDoc::onPoints()
{
    if (!mesh) return;
    DisplayMode = 26;
    refreshView();
}

void CPolyfoldDoc::onNonManifoldPoints()
{
    DisplayMode = 21;
    refreshView();
}

void CPolyfoldDoc::onEdgeNotYet()
{
    if (!mesh) return;
    DisplayMode = 6;
    refreshView();
}

void CPolyfoldDoc::onEnhancement() { refreshView(); }

void CPolyfoldDoc::setViewLighting(int mode)
{
    if (firstView) firstView->setLightingMode(mode);
    refreshView();
}

void CPolyfoldDoc::onLightingRgb() { setViewLighting(0); }
void CPolyfoldDoc::onLightingRed() { setViewLighting(1); }
void CPolyfoldDoc::onLightingGreen() { setViewLighting(2); }
void CPolyfoldDoc::onLightingBlue() { setViewLighting(3); }

void CPolyfoldDoc::onVisualizationOption()
{
    if (!showDialog(visualizationDialog)) return;
    if (firstView)
        firstView->setLineWidthAndPointSize(visualizationDialog.lineWidth, visualizationDialog.pointSize);
    refreshView();
}

void CPolyfoldDoc::onViewDirection()
{
    if (!firstView) return;
    if (mesh) firstView->setShownCounts(mesh->countUsedVertices(), mesh->countLiveFaces());
    ViewCamera& camera = firstView->camera();
    viewAngleDialog.rx = camera.rotationAngles[0];
    viewAngleDialog.ry = camera.rotationAngles[1];
    viewAngleDialog.rz = camera.rotationAngles[2];
    if (!showDialog(viewAngleDialog)) return;
    camera.rotationAngles = {viewAngleDialog.rx, viewAngleDialog.ry, viewAngleDialog.rz};
    refreshView();
}

} // namespace polyfold
