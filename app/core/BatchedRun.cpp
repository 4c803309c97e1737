/*
 * Runs an iterative command's step in batches and keeps the document, the progress window and the
 * view up to date with it. runBatched takes its split from batchSize, reports moved vertices
 * through geometryEdited and ends a cancelled run by throwing. No undo copy is made here, so a
 * caller that wants a cancelled run reversed makes one first.
 */
#include "app/core/BatchedRun.h"

#include "app/core/CPolyfoldDoc.h"
#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

int batchSize(const BatchedRunOptions& options)
{
    if (options.singleSteps) return 1;
    if (options.animate) return std::max(1, options.per);
    // 25 iterations give batches of 2, so runBatched makes 12 full calls and has a remainder of 1;
    // 7 iterations give batches of 1 and a remainder of 0.
    return options.iterations >= 10 ? options.iterations / 10 : 1;
}

namespace {

// x *= (v0 / V)^(1/3) about the origin, V the current signed volume; skipped
// when V is 0 or v0 / V is not a positive finite number.
void rescaleToVolume(TriangleMesh& mesh, double v0)
{
    const double v = signedVolume(mesh);
    if (v == 0.0) return;
    const double ratio = v0 / v;
    if (!(ratio > 0.0) || !std::isfinite(ratio)) return;
    // Volume grows with the cube of the scale: with v0 = 1 and V = 8 the ratio is 0.125 and the
    // factor 0.5.
    scaleAboutOrigin(mesh, std::pow(ratio, 1.0 / 3.0));
}

} // namespace

void CPolyfoldDoc::runBatched(const BatchedRunOptions& options, const std::function<void(int)>& step)
{
    const int total = options.iterations;
    const int batch = batchSize(options);
    const int batches = options.singleSteps ? total : total / batch;
    const int remainder = options.singleSteps ? 0 : total % batch;
    ProgressSink* progress = progressDialog;
    const auto hide = [progress] {
        if (progress) progress->hide();
    };
    const auto edited = [&] {
        if (options.movesGeometry) geometryEdited();
    };

    if (progress) {
        progress->setRange(0, total);
        progress->setStep(batch);
        progress->setPosition(0);
        progress->show();
    }
    const double v0 = options.preserveVolume ? signedVolume(*mesh) : 0.0;
    try {
        for (int i = 0; i < batches; ++i) {
            step(batch);
            edited();
            if (progress) {
                progress->stepIt();
                if (progress->cancelRequested()) throw RunCancelled();
            }
            if (!options.animate) continue;
            if (options.preserveVolume) rescaleToVolume(*mesh, v0);
            if (options.movesGeometry) recomputeFlag = 1;
            refreshView();
        }
        if (options.hideBeforeRemainder) hide();
        if (!options.singleSteps) {
            // The remainder may be 0, so a step must accept a count of 0.
            step(remainder);
            edited();
        }
    } catch (...) {
        hide();
        throw;
    }
    if (options.hideAtEnd && !options.hideBeforeRemainder) hide();
    if (options.preserveVolume) rescaleToVolume(*mesh, v0);
    if (options.movesGeometry) recomputeFlag = 1;
    refreshView();
}

} // namespace polyfold
