/*
 * Passes each detector step to a free function working on the attached mesh, so steps share
 * results only through that mesh. The mesh is fetched anew on every call, and weak thresholds go
 * back to the caller because nothing is kept here.
 */
#include "features/RidgeDetector.h"

#include "features/CurvatureExtrema.h"
#include "features/GapFilling.h"
#include "features/HistogramCreases.h"
#include "features/LineBuilding.h"
#include "features/MarkDominance.h"

namespace polyfold {

void RidgeDetector::detectExtrema()
{
    detectCurvatureExtrema(attached());
}

void RidgeDetector::thresholdConstant(float threshold)
{
    thresholdMarksConstant(attached(), threshold);
}

WeakThresholds RidgeDetector::thresholdByHistogram(const HistogramFractions& fractions)
{
    return thresholdMarksByHistogram(attached(), fractions);
}

WeakThresholds RidgeDetector::threshold(const ThresholdOptions& options)
{
    return applyThresholdRule(attached(), options);
}

void RidgeDetector::keepDominant()
{
    keepDominantMarks(attached());
}

void RidgeDetector::fillGaps()
{
    fillMarkGaps(attached());
}

void RidgeDetector::detectCreasesByHistogram(float hi, float low)
{
    // The qualifier is needed: unqualified, the name would find this two-argument member and not
    // compile.
    polyfold::detectCreasesByHistogram(attached(), hi, low);
}

void RidgeDetector::buildLines()
{
    buildFeatureLines(attached());
}

void RidgeDetector::connectLines(const ConnectOptions& options)
{
    connectFeatureLines(attached(), options);
}

} // namespace polyfold
