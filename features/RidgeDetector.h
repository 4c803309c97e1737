// The document's ridge and ravine detector: each operation works on the
// attached mesh and stores its results there (ridgeMark, ravineMark,
// ridgeLines, ravineLines). Without an attached mesh every operation throws
// MissingPrecondition.
#pragma once

#include "features/LineConnection.h"
#include "mesh/MissingPrecondition.h"
#include "features/MarkThresholds.h"
#include "mesh/TriangleMesh.h"

namespace polyfold {

class RidgeDetector {
public:
    virtual ~RidgeDetector() = default;

    void setMesh(TriangleMesh* target) { mesh = target; }

    // New marks at the extrema of the principal curvatures (curvature and
    // normals computed first when absent).
    void detectExtrema();
    void thresholdConstant(float threshold);
    WeakThresholds thresholdByHistogram(const HistogramFractions& fractions);
    // The threshold step by rule; returns the weak thresholds for connectLines.
    WeakThresholds threshold(const ThresholdOptions& options);
    void keepDominant();
    void fillGaps();
    void buildLines();
    void connectLines(const ConnectOptions& options);
    // Creases from the sharpest "hi" and "low" fractions of the edge angles.
    void detectCreasesByHistogram(float hi, float low);

    TriangleMesh* mesh = nullptr;  // not owned

private:
    TriangleMesh& attached() const { return requireAttached(mesh, "ridge detection"); }
};

} // namespace polyfold
