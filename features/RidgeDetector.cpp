/*
 * Forwards each step of ridge and ravine detection to a free function working on the attached
 * mesh. Marks and lines pass from step to step only through that mesh, so the order of calls
 * matters. The weak thresholds are the exception: they go back to the caller, and are both 0 when
 * no mesh is attached.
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
    if (mesh) detectCurvatureExtrema(*mesh);
}

void RidgeDetector::thresholdConstant(float threshold)
{
    if (mesh) thresholdMarksConstant(*mesh, threshold);
}

WeakThresholds RidgeDetector::thresholdByHistogram(const HistogramFractions& fractions)
{
    return mesh ? thresholdMarksByHistogram(*mesh, fractions) : WeakThresholds{};
}

WeakThresholds RidgeDetector::threshold(const ThresholdOptions& options)
{
    return mesh ? applyThresholdRule(*mesh, options) : WeakThresholds{};
}

void RidgeDetector::keepDominant()
{
    if (mesh) keepDominantMarks(*mesh);
}

void RidgeDetector::fillGaps()
{
    if (mesh) fillMarkGaps(*mesh);
}

void RidgeDetector::detectCreasesByHistogram(float hi, float low)
{
    // The qualifier is needed because the member of the same name hides the free function inside
    // this class.
    if (mesh) polyfold::detectCreasesByHistogram(*mesh, hi, low);
}

void RidgeDetector::buildLines()
{
    if (mesh) buildFeatureLines(*mesh);
}

void RidgeDetector::connectLines(const ConnectOptions& options)
{
    if (mesh) connectFeatureLines(*mesh, options);
}

} // namespace polyfold
