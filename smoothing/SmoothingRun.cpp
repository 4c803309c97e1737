/*
 * Runs a chosen flow on the smoother's mesh while reporting to an observer. runSmoothing records
 * the starting volume, finds the method by label, then calls it in batches or, for an implicit
 * flow, step by step. In between, the observer hears of the progress and, when animating, is told
 * to redraw. Implicit outcomes collect in the SmoothingRunResult, from which leftOutStepsMessage
 * builds its text.
 */
#include "smoothing/SmoothingRun.h"

#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace polyfold {

namespace {

constexpr float taubinK = 0.1f;

// One entry per method label: an explicit flow runs `count` iterations per
// call, an implicit one a single step and tells how it went.
struct Method {
    std::string_view label;
    void (*run)(Smoother& smoother, int count, float step);
    ImplicitStepOutcome (*implicitStep)(Smoother& smoother, float step);
};

constexpr Method methods[] = {
    {"Laplacian Flow", [](Smoother& s, int n, float step) { s.laplacianFlow(n, step); }, nullptr},
    {"Laplacian Flow (implicit)", nullptr, [](Smoother& s, float step) { return s.implicitLaplacianFlow(step); }},
    {"Mean Curvature Flow (Desbrun)", [](Smoother& s, int n, float step) { s.meanCurvatureFlow(n, step); }, nullptr},
    {"Mean Curvature Flow (Desbrun, implicit)", nullptr,
     [](Smoother& s, float step) { return s.implicitMeanCurvatureFlow(step); }},
    {"Modified Mean Curvature Flow (Curvature along Median)",
     [](Smoother& s, int n, float step) { s.modifiedMeanCurvatureFlow(n, step); }, nullptr},
    {"Taubin Smoothing (k=0.1)", [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, Uniform); },
     nullptr},
    {"Taubin Smoothing (k=0.1, w = 1/d)",
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, InverseDistance); }, nullptr},
    {"Taubin Smoothing (k=0.1, w = Desbrun)",
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, Cotangent); }, nullptr},
    {"Bilaplacian (Kobbelt)", [](Smoother& s, int n, float step) { s.bilaplacianFlow(n, step); }, nullptr},
};

const Method* findMethod(std::string_view label)
{
    for (const Method& m : methods)
        if (m.label == label) return &m;
    return nullptr;
}

int batchSize(const SmoothingRunParameters& p)
{
    if (p.animate) return std::max(1, p.per);
    // From 10 iterations on this cuts the run into 10 to 19 full batches: 95 gives ten batches of
    // 9 and a remainder of 5. Both branches return at least 1, which the division in runSmoothing
    // needs.
    return p.iterations >= 10 ? p.iterations / 10 : 1;
}

} // namespace

void rescaleToVolume(TriangleMesh& mesh, double v0)
{
    const double v = signedVolume(mesh);
    if (v == 0.0) return;
    const double ratio = v0 / v;
    // Two negative volumes give a positive ratio, so an inside-out mesh is rescaled too, while a
    // change of sign is skipped; the negated test also stops NaN.
    if (!(ratio > 0.0) || !std::isfinite(ratio)) return;
    // Volume grows with the cube of the factor: v0 = 8 and v = 1 give 2.
    scaleAboutOrigin(mesh, std::pow(ratio, 1.0 / 3.0));
}

void SmoothingRunResult::add(const ImplicitStepOutcome& step)
{
    ++implicitSteps;
    if (step.applied) return;
    ++stepsLeftOut;
    // An axis that was solved is passed over even though its step was left out. The negated <=
    // also lets a NaN error be recorded, which a plain > would drop.
    for (int axis = 0; axis < 3; ++axis)
        if (!step.solved[axis] && !(step.error[axis] <= worstError)) {
            worstError = step.error[axis];
            worstStartError = step.startError[axis];
            worstIterations = step.iterations[axis];
        }
}

std::string leftOutStepsMessage(const SmoothingRunResult& result, const std::string& method)
{
    if (result.stepsLeftOut == 0) return {};
    char worst[160];
    std::snprintf(worst, sizeof worst, "relative residual %.3g after %d iterations, %.3g before the step",
                  result.worstError, result.worstIterations, result.worstStartError);
    return "\"" + method + "\": " + std::to_string(result.stepsLeftOut) + " of " +
           std::to_string(result.implicitSteps) +
           " steps did not converge and were left out, the positions kept as they were (worst: " + worst + ")";
}

SmoothingRunResult runSmoothing(Smoother& smoother, const SmoothingRunParameters& parameters,
                                SmoothingRunObserver& observer)
{
    SmoothingRunResult result;
    TriangleMesh* mesh = smoother.mesh;
    if (!mesh) return result;
    const int total = parameters.iterations;
    const int batch = batchSize(parameters);
    const int batches = total / batch;
    const int remainder = total % batch;

    observer.setProgressRange(0, total);
    observer.setProgressPosition(0);
    observer.showProgress();
    // Taken before the first step and used for every rescale, so volume errors do not build up
    // from batch to batch.
    const double v0 = signedVolume(*mesh);

    const auto afterBatch = [&](int done) {
        observer.advanceProgress(done);
        if (!parameters.animate) return;
        // Rescaling comes before the redraw so that the frame shown already has the restored
        // volume.
        if (parameters.preserveVolume) rescaleToVolume(*mesh, v0);
        observer.redrawNow();
    };

    try {
        if (const Method* method = findMethod(parameters.method)) {
            if (method->implicitStep) {
                // The batch size plays no part here: each implicit step counts as its own batch.
                for (int i = 0; i < total; ++i) {
                    result.add(method->implicitStep(smoother, parameters.stepSize));
                    afterBatch(1);
                }
            } else {
                for (int i = 0; i < batches; ++i) {
                    method->run(smoother, batch, parameters.stepSize);
                    afterBatch(batch);
                }
                // Runs what the full batches leave over: 10 iterations with per 3 go as 3 + 3 + 3
                // + 1. The call is made for a remainder of 0 as well, so an explicit flow has to
                // accept that count.
                method->run(smoother, remainder, parameters.stepSize);
            }
        }
    } catch (...) {
        // Steps finished before the failure stay in the mesh, but the final rescale and redraw are
        // skipped.
        observer.hideProgress();
        throw;
    }

    observer.hideProgress();
    if (parameters.preserveVolume) rescaleToVolume(*mesh, v0);
    observer.redrawNow();
    return result;
}

} // namespace polyfold
