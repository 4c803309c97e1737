// Thinning of ridge and ravine marks by curvature thresholds.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// The weak thresholds the line connection admits path vertices by: a ridge
// path vertex needs maxCurvature >= ridge, a ravine path vertex
// minCurvature <= ravine.
struct WeakThresholds {
    double ridge = 0.0;
    double ravine = 0.0;
};

// Fractions (each in [0, 1]) of the sorted positive maximal and negative
// minimal curvatures that set the strong and the weak thresholds.
struct HistogramFractions {
    float strong = 0.6f;
    float weak = 0.3f;
};

// Keeps a ridge mark only where maxCurvature > threshold and a ravine mark
// only where minCurvature < -threshold, at every vertex.
void thresholdMarksConstant(TriangleMesh& mesh, float threshold);

// P: the positive maxCurvature values as floats, ascending; R: the negative
// minCurvature values, ascending. At every Interior vertex a ridge mark
// survives only above P[(|P| - 1) strong] and a ravine mark only below
// R[(1 - strong)(|R| - 1)] (indices truncated); the weak thresholds are the
// same picks with the weak fraction. Without any positive maximal (negative
// minimal) curvature no ridge (ravine) mark survives and its weak threshold is
// +infinity (-infinity), which admits nothing.
WeakThresholds thresholdMarksByHistogram(TriangleMesh& mesh, const HistogramFractions& fractions);

enum class ThresholdRule { None, Histogram, Constant };

struct ThresholdOptions {
    ThresholdRule rule = ThresholdRule::Histogram;
    HistogramFractions fractions;
    float constant = 2.0f;  // the threshold of the Constant rule
};

// The chosen rule: None is the constant rule with 0 (weak thresholds 0),
// Constant keeps |curvature| above the constant with both weak thresholds
// equal to it (+constant for ravines too), Histogram as above.
WeakThresholds applyThresholdRule(TriangleMesh& mesh, const ThresholdOptions& options);

} // namespace polyfold
