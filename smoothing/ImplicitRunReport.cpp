/*
 * Tallies the implicit steps of a run and words the result: add() takes each step's outcome and
 * remembers the worst failed coordinate, and leftOutStepsMessage() turns the totals into one
 * sentence.
 */
#include "smoothing/ImplicitRunReport.h"

#include <cstdio>

namespace polyfold {

void ImplicitRunReport::add(const ImplicitStepOutcome& step)
{
    ++implicitSteps;
    if (step.applied) return;
    ++stepsLeftOut;
    for (int axis = 0; axis < 3; ++axis)
        if (!step.solved[axis] && !(step.error[axis] <= worstError)) {
            worstError = step.error[axis];
            worstStartError = step.startError[axis];
            worstIterations = step.iterations[axis];
        }
}

std::string leftOutStepsMessage(const ImplicitRunReport& report, const std::string& method)
{
    if (report.stepsLeftOut == 0) return {};
    char worst[160];
    std::snprintf(worst, sizeof worst, "relative residual %.3g after %d iterations, %.3g before the step",
                  report.worstError, report.worstIterations, report.worstStartError);
    return "\"" + method + "\": " + std::to_string(report.stepsLeftOut) + " of " +
           std::to_string(report.implicitSteps) +
           " steps did not converge and were left out, the positions kept as they were (worst: " + worst + ")";
}

} // namespace polyfold
