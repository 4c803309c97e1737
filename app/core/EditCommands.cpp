// Commands that change the mesh: smoothing, noise, subdivision and
// simplification. Each keeps the undo copy of the geometry it started from.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MemoryEstimate.h"
#include "app/core/PhaseProgress.h"
#include "smoothing/ImplicitRunReport.h"
#include "smoothing/SmoothingMethods.h"
#include "subdivision/SubdivisionMethod.h"

#include <stdexcept>

namespace polyfold {

namespace {

// The refined mesh a level makes: four faces per face and about one new
// vertex per edge, each with its positions, normals, rings and neighbours
// (about 64 bytes a face and 64 a vertex, as the arrays are laid out).
std::uint64_t refinedLevelBytes(const TriangleMesh& mesh)
{
    const auto faces = static_cast<std::uint64_t>(mesh.faceCount);
    const auto vertices = static_cast<std::uint64_t>(mesh.vertexCount) + faces * 3 / 2;
    return 64 * (4 * faces + vertices);
}

} // namespace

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
    options.singleSteps = method->implicit();
    options.preserveVolume = smoothingDialog.volumePreservation != 0;
    const float step = smoothingDialog.stepSize;
    ImplicitRunReport report;
    runBatched(options, [&](int count) {
        if (method->implicit())
            report.add(method->implicitStep(*smoother_, step));
        else
            method->run(*smoother_, count, step);
    });
    if (const std::string message = leftOutStepsMessage(report, smoothingDialog.method); !message.empty())
        showStatus(message);
}

void CPolyfoldDoc::onNoise()
{
    if (!mesh || !showDialog(noiseDialog)) return;
    makeUndoCopy();
    smoother_->addNoise(noiseDialog.noiseSize);
    geometryEdited();
    mesh->computeFaceNormals();
    mesh->computeVertexNormals();
    DisplayMode = DisplayMode::FlatShading;
    refreshView();
}

// Phases: the refinement, then the scene's rebuild and drawing.
void CPolyfoldDoc::onSubdivision()
{
    if (!mesh || !showDialog(subdivisionDialog)) return;
    const SubdivisionScheme* scheme = findSubdivisionScheme(subdivisionDialog.method);
    if (!scheme) throw std::invalid_argument("no subdivision method named \"" + subdivisionDialog.method + "\"");
    requireMemoryFor("a subdivision level of " + std::to_string(mesh->countLiveFaces()) + " faces",
                     refinedLevelBytes(*mesh));
    makeUndoCopy();
    PhaseProgress progress(progressDialog, 2);
    (subdivider_.get()->*(scheme->run))();
    // Normals the scheme left for the refined positions stay for the redraw.
    if (mesh->isCurrent(Attribute::VertexNormals) && mesh->isCurrent(Attribute::FaceNormals))
        geometryEdited({Attribute::VertexNormals, Attribute::FaceNormals});
    else
        geometryEdited();
    progress.next();
    recomputeFlag = 1;
    refreshView();
    progress.next();
}

// Phases: the collapses, the compacted mesh with its connectivity, drawing.
void CPolyfoldDoc::onSimplification()
{
    if (!mesh || !showDialog(decimationDialog)) return;
    makeUndoCopy();
    PhaseProgress progress(progressDialog, 3);
    decimator_->decimate(decimationDialog.reductionRate);
    progress.next();
    auto compacted = std::make_unique<TriangleMesh>();
    compacted->compactFrom(*mesh);
    installRebuiltMesh(std::move(compacted));
    geometryEdited();
    progress.next();
    DisplayMode = DisplayMode::FlatShading;
    refreshView();
    progress.next();
}

} // namespace polyfold
