// Commands that change the mesh: smoothing, noise, subdivision and
// simplification. Each keeps the undo copy of the geometry it started from.
#include "app/core/CPolyfoldDoc.h"
#include "smoothing/SmoothingMethods.h"
#include "subdivision/SubdivisionMethod.h"

#include <stdexcept>

namespace polyfold {

void CPolyfoldDoc::onShape()
{
    if (!mesh || !showDialog(smoothingDialog)) return;
    const SmoothingMethod* method = findSmoothingMethod(smoothingDialog.method);
    if (!method) throw std::invalid_argument("no smoothing method named \"" + smoothingDialog.method + "\"");
    makeUndoCopy();
    BatchedRunOptions options;
    options.iterations = smoothingDialog.iteration;
    options.animate = smoothingDialog.animateFlow != 0;
    options.per = smoothingDialog.per;
    options.singleSteps = method->implicit;
    options.preserveVolume = smoothingDialog.volumePreservation != 0;
    const float step = smoothingDialog.stepSize;
    runBatched(options, [&](int count) { method->run(*smoother, count, step); });
}

void CPolyfoldDoc::onNoise()
{
    if (!mesh || !showDialog(noiseDialog)) return;
    makeUndoCopy();
    smoother->addNoise(noiseDialog.noiseSize);
    geometryEdited();
    mesh->computeFaceNormals();
    mesh->computeVertexNormals();
    DisplayMode = DisplayMode::FlatShading;
    refreshView();
}

void CPolyfoldDoc::onSubdivision()
{
    if (!mesh || !showDialog(subdivisionDialog)) return;
    const SubdivisionScheme* scheme = findSubdivisionScheme(subdivisionDialog.method);
    if (!scheme) throw std::invalid_argument("no subdivision method named \"" + subdivisionDialog.method + "\"");
    makeUndoCopy();
    (subdivider.get()->*(scheme->run))();
    geometryEdited();
    recomputeFlag = 1;
    refreshView();
}

void CPolyfoldDoc::onSimplification()
{
    if (!mesh || !showDialog(decimationDialog)) return;
    makeUndoCopy();
    decimator->decimate(decimationDialog.reductionRate);
    auto compacted = std::make_unique<TriangleMesh>();
    compacted->compactFrom(*mesh);
    installRebuiltMesh(std::move(compacted));
    geometryEdited();
    DisplayMode = DisplayMode::FlatShading;
    refreshView();
}

} // namespace polyfold
