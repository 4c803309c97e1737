// The Smoothing command's run: the chosen flow in batches of iterations, with
// progress, redraws between batches when animating, and re-scaling to the
// initial volume when asked.
#pragma once

#include "smoothing/Smoother.h"

#include <string>

namespace polyfold {

struct SmoothingRunParameters {
    std::string method = "Laplacian Flow";  // one of the nine method labels
    int iterations = 10;                     // N
    float stepSize = 0.5f;                   // step, or lambda for Taubin
    bool preserveVolume = true;              // re-scale to the initial signed volume
    bool animate = true;                     // redraw after every batch
    int per = 1;                             // batch size when animating; below 1 acts as 1
};

// What the run reports while it runs; the document implements it.
class SmoothingRunObserver {
public:
    virtual ~SmoothingRunObserver() = default;
    virtual void setProgressRange(int lower, int upper) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void showProgress() = 0;
    virtual void advanceProgress(int iterations) = 0;
    virtual void hideProgress() = 0;
    // The mesh moved: the document sets recomputeFlag and redraws at once.
    virtual void redrawNow() = 0;
};

// What a run did that its caller should tell: implicit steps whose solve
// diverged and that were therefore left out.
struct SmoothingRunResult {
    int implicitSteps = 0;
    int stepsLeftOut = 0;
    // The left-out step with the largest error: its error and starting error.
    double worstError = 0.0;
    double worstStartError = 0.0;
    int worstIterations = 0;

    void add(const ImplicitStepOutcome& step);
};

// Runs the method named by parameters.method on the smoother's mesh. An
// unknown method runs no flow but still re-scales and redraws. May throw
// SolverError from an implicit step.
SmoothingRunResult runSmoothing(Smoother& smoother, const SmoothingRunParameters& parameters,
                                SmoothingRunObserver& observer);

// The message about left-out steps, or "" when every step was kept.
std::string leftOutStepsMessage(const SmoothingRunResult& result, const std::string& method);

// x *= (v0 / V)^(1/3) about the origin, V the current signed volume; skipped
// when V is 0 or v0 / V is not a positive finite number.
void rescaleToVolume(TriangleMesh& mesh, double v0);

} // namespace polyfold
