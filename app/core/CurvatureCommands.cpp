// Commands that show curvature: principal directions, tensor lines, the
// scalar colour maps with their histograms, and edge curvature.
#include "analysis/EdgeCurvature.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/core/ScalarFields.h"
#include "curvature/Curvature.h"

namespace polyfold {

void CPolyfoldDoc::curvatureOnDemand()
{
    if (mesh->maxCurvature.empty()) computeCurvature(*mesh);
}

// Curvature on demand, then the mode; the colour-map modes also fill the
// histogram window.
void CPolyfoldDoc::showCurvature(int mode)
{
    if (!mesh) return;
    curvatureOnDemand();
    if (const auto field = curvatureFieldOfMode(mode)) showHistogram(vertexField(*mesh, *field));
    DisplayMode = mode;
    refreshView();
}

void CPolyfoldDoc::onDirectionMax() { showCurvature(5); }
void CPolyfoldDoc::onDirectionMin() { showCurvature(16); }
void CPolyfoldDoc::onCurvatureMax() { showCurvature(10); }
void CPolyfoldDoc::onCurvatureMin() { showCurvature(20); }
void CPolyfoldDoc::onCurvatureMean() { showCurvature(18); }
void CPolyfoldDoc::onCurvatureGauss() { showCurvature(19); }
void CPolyfoldDoc::onCurvatureTotal() { showCurvature(17); }
void CPolyfoldDoc::onTensorMax() { showCurvature(14); }
void CPolyfoldDoc::onTensorMin() { showCurvature(15); }

void CPolyfoldDoc::onEdgeCurvature()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    computeEdgeCurvature(*mesh);
    showHistogram(edgeCurvatureValues(*mesh));
    DisplayMode = 22;
    refreshView();
}

} // namespace polyfold
