// The feature-preserving smoothing commands: "Shape(Adaptive)", which moves
// the vertices and keeps an undo copy, and "Curvature Tensor", which smooths
// the curvature arrays in place without moving anything.
#include "app/core/CPolyfoldDoc.h"
#include "curvature/Curvature.h"
#include "smoothing/VertexMeetFaces.h"

namespace polyfold {

namespace {

NormalIntegration integrationOf(const AdaptiveSmoothingDialog& d)
{
    return {d.integrationError, d.integrationInnerIteration, d.stepSize, d.l2};
}

} // namespace

void CPolyfoldDoc::onShapeAdaptive()
{
    if (!mesh || !showDialog(adaptiveSmoothingDialog)) return;
    const AdaptiveSmoothingDialog& d = adaptiveSmoothingDialog;
    makeUndoCopy();
    ensureVertexMeetFaces(*mesh);

    BatchedRunOptions options;
    options.iterations = d.outerIteration;
    options.animate = d.animateFlow != 0;
    options.per = d.per;
    options.hideBeforeRemainder = true;
    const NormalDifference difference = d.differenceOfNormals;
    if (d.weightFunction == AdaptiveFilter::Weighted) {
        AdaptiveSmoothingOptions run;
        run.averagingIterations = d.averagingInnerIteration;
        run.weighting = {d.threshold, d.similarFunction, difference};
        run.meetAtVertex = d.meetAtVertexEffect;
        run.integration = integrationOf(d);
        runBatched(options, [&](int count) {
            run.outerIterations = count;
            smoother_->adaptiveSmoothing(run);
        });
    } else {
        MedianAdaptiveSmoothingOptions run;
        run.averagingIterations = d.averagingInnerIteration;
        run.selection = {d.weighted != 0, difference};
        run.integration = integrationOf(d);
        runBatched(options, [&](int count) {
            run.outerIterations = count;
            smoother_->medianAdaptiveSmoothing(run);
        });
    }
}

void CPolyfoldDoc::onCurvatureTensorSmoothing()
{
    if (!mesh || !showDialog(tensorSmoothDialog)) return;
    const TensorSmoothDialog& d = tensorSmoothDialog;
    // The "... + direction" choices show the minimal fields.
    const bool showMax = d.target == TensorTarget::Max;

    // A fresh estimate of the current geometry. It does what a pending
    // recompute of the tensor modes would do, so the flag is consumed here:
    // left set, the first redraw would replace the smoothed arrays.
    mesh->computeVertexNormals();
    computeCurvature(*mesh);
    recomputeFlag = 0;

    BatchedRunOptions options;
    options.animate = d.animateFlow != 0;
    options.per = d.per;
    options.movesGeometry = false;

    options.iterations = d.curvatureIteration;
    options.hideAtEnd = false;
    DisplayMode = showMax ? DisplayMode::MaxCurvature : DisplayMode::MinCurvature;
    const float blend = d.curvatureThreshold;
    runBatched(options, [&](int count) { smoother_->smoothCurvatures(count, blend); });

    options.iterations = d.directionIteration;
    options.hideAtEnd = true;
    DisplayMode = showMax ? DisplayMode::MaxDirection : DisplayMode::MinDirection;
    const float sigma = d.directionThreshold;
    runBatched(options, [&](int count) { smoother_->smoothPrincipalDirections(count, sigma); });

    DisplayMode = showMax ? DisplayMode::MaxTensorLines : DisplayMode::MinTensorLines;
    refreshView();
}

} // namespace polyfold
