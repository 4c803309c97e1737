// What a run of implicit steps tells its caller: the steps whose solve
// diverged and that were therefore left out.
#pragma once

#include "smoothing/ImplicitFlow.h"

#include <string>

namespace polyfold {

struct ImplicitRunReport {
    int implicitSteps = 0;
    int stepsLeftOut = 0;
    // The left-out step with the largest error: its error and starting error.
    double worstError = 0.0;
    double worstStartError = 0.0;
    int worstIterations = 0;

    void add(const ImplicitStepOutcome& step);
};

// The message about left-out steps, or "" when every step was kept.
std::string leftOutStepsMessage(const ImplicitRunReport& report, const std::string& method);

} // namespace polyfold
