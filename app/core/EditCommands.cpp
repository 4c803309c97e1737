// Commands that change the mesh: smoothing, noise, subdivision and
// simplification. Each keeps the undo copy of the geometry it started from.
#include "app/core/CPolyfoldDoc.h"
#include "smoothing/SmoothingRun.h"
#include "subdivision/SubdivisionMethod.h"

namespace polyfold {

namespace {

// Forwards the smoothing run's progress to the progress window and its
// redraws to the view.
class SmoothingRunBridge : public SmoothingRunObserver {
public:
    SmoothingRunBridge(ProgressSink* progress, CPolyfoldDoc& doc) : progress_(progress), doc_(doc) {}

    void setProgressRange(int lower, int upper) override
    {
        if (progress_) progress_->setRange(lower, upper);
    }
    void setProgressPosition(int position) override
    {
        if (progress_) progress_->setPosition(position);
    }
    void showProgress() override
    {
        if (progress_) progress_->show();
    }
    void advanceProgress(int iterations) override
    {
        if (!progress_) return;
        progress_->setStep(iterations);
        progress_->stepIt();
    }
    void hideProgress() override
    {
        if (progress_) progress_->hide();
    }
    void redrawNow() override
    {
        doc_.recomputeFlag = 1;
        doc_.refreshView();
    }

private:
    ProgressSink* progress_;
    CPolyfoldDoc& doc_;
};

} // namespace

void CPolyfoldDoc::onShape()
{
    if (!mesh || !showDialog(smoothingDialog)) return;
    makeUndoCopy();
    SmoothingRunParameters parameters;
    parameters.method = smoothingDialog.method;
    parameters.iterations = smoothingDialog.iteration;
    parameters.stepSize = smoothingDialog.stepSize;
    parameters.preserveVolume = smoothingDialog.volumePreservation != 0;
    parameters.animate = smoothingDialog.animateFlow != 0;
    parameters.per = smoothingDialog.per;
    SmoothingRunBridge bridge(progressDialog, *this);
    const SmoothingRunResult result = runSmoothing(*smoother, parameters, bridge);
    recomputeFlag = 1;
    refreshView();
    if (const std::string message = leftOutStepsMessage(result, parameters.method); !message.empty())
        showWarning(message);
}

void CPolyfoldDoc::onNoise()
{
    if (!mesh || !showDialog(noiseDialog)) return;
    makeUndoCopy();
    smoother->addNoise(noiseDialog.noiseSize);
    mesh->computeFaceNormals();
    mesh->computeVertexNormals();
    DisplayMode = 2;
    refreshView();
}

void CPolyfoldDoc::onSubdivision()
{
    if (!mesh || !showDialog(subdivisionDialog)) return;
    makeUndoCopy();
    subdivideByMethod(*subdivider, subdivisionDialog.method);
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
    DisplayMode = 2;
    refreshView();
}

} // namespace polyfold
