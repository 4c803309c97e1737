// The methods of the Smoothing command, in the order its dialog lists them:
// label, whether the flow is implicit, and the call that runs it.
#pragma once

#include "smoothing/Smoother.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold {

struct SmoothingMethod {
    std::string_view label;
    // An explicit flow: `count` iterations per call; null for an implicit one.
    void (*run)(Smoother& smoother, int count, float step);
    // An implicit flow: one backward-Euler step, telling how it went; null
    // for an explicit one.
    ImplicitStepOutcome (*implicitStep)(Smoother& smoother, float step);

    bool implicit() const { return implicitStep != nullptr; }
};

std::span<const SmoothingMethod> smoothingMethods();

// Null for a label that is not a method.
const SmoothingMethod* findSmoothingMethod(std::string_view label);

std::vector<std::string> smoothingMethodLabels();

} // namespace polyfold
