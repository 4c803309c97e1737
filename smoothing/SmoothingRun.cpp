#include "smoothing/SmoothingRun.h"

#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace polyfold {

namespace {

constexpr float taubinK = 0.1f;

// One entry per method label: an explicit flow runs `count` iterations per
// call, an implicit one a single step.
struct Method {
    std::string_view label;
    bool implicit;
    void (*run)(Smoother& smoother, int count, float step);
};

constexpr Method methods[] = {
    {"Laplacian Flow", false, [](Smoother& s, int n, float step) { s.laplacianFlow(n, step); }},
    {"Laplacian Flow (implicit)", true,
     [](Smoother& s, int, float step) { s.implicitLaplacianFlow(step); }},
    {"Mean Curvature Flow (Desbrun)", false,
     [](Smoother& s, int n, float step) { s.meanCurvatureFlow(n, step); }},
    {"Mean Curvature Flow (Desbrun, implicit)", true,
     [](Smoother& s, int, float step) { s.implicitMeanCurvatureFlow(step); }},
    {"Modified Mean Curvature Flow (Curvature along Median)", false,
     [](Smoother& s, int n, float step) { s.modifiedMeanCurvatureFlow(n, step); }},
    {"Taubin Smoothing (k=0.1)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, Uniform); }},
    {"Taubin Smoothing (k=0.1, w = 1/d)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, InverseDistance); }},
    {"Taubin Smoothing (k=0.1, w = Desbrun)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, Cotangent); }},
    {"Bilaplacian (Kobbelt)", false, [](Smoother& s, int n, float step) { s.bilaplacianFlow(n, step); }},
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
    return p.iterations >= 10 ? p.iterations / 10 : 1;
}

} // namespace

void rescaleToVolume(TriangleMesh& mesh, double v0)
{
    const double v = signedVolume(mesh);
    if (v == 0.0) return;
    const double ratio = v0 / v;
    if (!(ratio > 0.0) || !std::isfinite(ratio)) return;
    scaleAboutOrigin(mesh, std::pow(ratio, 1.0 / 3.0));
}

void runSmoothing(Smoother& smoother, const SmoothingRunParameters& parameters,
                  SmoothingRunObserver& observer)
{
    TriangleMesh* mesh = smoother.mesh;
    if (!mesh) return;
    const int total = parameters.iterations;
    const int batch = batchSize(parameters);
    const int batches = total / batch;
    const int remainder = total % batch;

    observer.setProgressRange(0, total);
    observer.setProgressPosition(0);
    observer.showProgress();
    const double v0 = signedVolume(*mesh);

    const auto afterBatch = [&](int done) {
        observer.advanceProgress(done);
        if (!parameters.animate) return;
        if (parameters.preserveVolume) rescaleToVolume(*mesh, v0);
        observer.redrawNow();
    };

    try {
        if (const Method* method = findMethod(parameters.method)) {
            if (method->implicit) {
                for (int i = 0; i < total; ++i) {
                    method->run(smoother, 1, parameters.stepSize);
                    afterBatch(1);
                }
            } else {
                for (int i = 0; i < batches; ++i) {
                    method->run(smoother, batch, parameters.stepSize);
                    afterBatch(batch);
                }
                method->run(smoother, remainder, parameters.stepSize);
            }
        }
    } catch (...) {
        observer.hideProgress();
        throw;
    }

    observer.hideProgress();
    if (parameters.preserveVolume) rescaleToVolume(*mesh, v0);
    observer.redrawNow();
}

} // namespace polyfold
