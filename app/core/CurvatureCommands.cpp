// Commands that show curvature: principal directions, tensor lines, the
// scalar colour maps with their histograms, and edge curvature.
#include "analysis/EdgeCurvature.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/core/CommandRows.h"
#include "app/core/DisplayModeTable.h"
#include "app/core/ScalarFields.h"
#include "curvature/Curvature.h"

namespace polyfold {

// An edit releases the curvature but not the normals, which only the modes
// that draw with them refresh: they are rebuilt before the curvature is.
void CPolyfoldDoc::curvatureOnDemand()
{
    if (mesh->isCurrent(Attribute::Curvature)) return;
    mesh->computeVertexNormals();
    computeCurvature(*mesh);
}

// Curvature on demand, then the mode; the colour-map modes also fill the
// histogram window.
void CPolyfoldDoc::showCurvature(polyfold::DisplayMode mode)
{
    if (!mesh) return;
    curvatureOnDemand();
    showModeHistogram(mode);
    DisplayMode = mode;
    refreshView();
}

void CPolyfoldDoc::onCurvatureMode()
{
    if (const std::optional<polyfold::DisplayMode> mode = displayModeOfCommand(runningCommand_)) showCurvature(*mode);
}

void CPolyfoldDoc::onEdgeCurvature()
{
    if (!mesh) return;
    mesh->computeFaceNormals();
    computeEdgeCurvature(*mesh);
    DisplayMode = DisplayMode::EdgeCurvature;
    showModeHistogram(DisplayMode);
    refreshView();
}

} // namespace polyfold
