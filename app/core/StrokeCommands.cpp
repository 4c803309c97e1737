// The pen-and-ink commands: hatching strokes of one principal family, and the
// silhouette view with both families kept by the light (which also leaves
// the dominant ridge and ravine marks of the surface).
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MemoryEstimate.h"
#include "features/StrokeGeneration.h"
#include "features/StrokeMask.h"

namespace polyfold {

namespace {

constexpr int silhouetteSeeds = 3000;
constexpr HistogramFractions silhouetteMarkFractions{.strong = 0.8f, .weak = 0.3f};

} // namespace

// The mode is set before the dialog, so Cancel leaves it changed without a
// redraw; both families are generated, the mode picks the one drawn. The
// tracer walks the face planes, so their normals are brought up to date
// (the curvature may have been rebuilt after an edit by a mode that does not
// draw with face normals).
void CPolyfoldDoc::showStrokes(polyfold::DisplayMode mode)
{
    if (!mesh) return;
    DisplayMode = mode;
    curvatureOnDemand();
    if (!showDialog(seedDialog)) return;
    requireMemoryFor(std::to_string(seedDialog.amountOfSeed) + " stroke seeds", strokeBytesEstimate(seedDialog.amountOfSeed));
    mesh->computeFaceNormals();
    generateStrokes(*mesh, seedDialog.amountOfSeed);
    refreshView();
}

void CPolyfoldDoc::onStrokeMax() { showStrokes(DisplayMode::MaxStrokes); }
void CPolyfoldDoc::onStrokeMin() { showStrokes(DisplayMode::MinStrokes); }

void CPolyfoldDoc::onSilhouette()
{
    if (!mesh) return;
    DisplayMode = DisplayMode::Silhouette;
    curvatureOnDemand();
    mesh->computeFaceNormals();
    generateStrokes(*mesh, silhouetteSeeds);
    computeStrokeMask(*mesh, tensorSmoothDialog.directionThreshold);
    ridgeDetector_.detectExtrema();
    ridgeDetector_.thresholdByHistogram(silhouetteMarkFractions);
    ridgeDetector_.keepDominant();
    refreshView();
}

} // namespace polyfold
