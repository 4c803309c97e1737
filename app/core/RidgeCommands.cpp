// "Local Max": ridge and ravine vertices from extrema of the principal
// curvatures, thinned, optionally joined into lines, found on the mesh as it
// is or on a smoothed copy of its positions.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "curvature/RidgeDirections.h"
#include "mesh/FaceAndVertexNormals.h"

namespace polyfold {

namespace {

ThresholdOptions thresholdOptionsOf(const RidgeDialog& d)
{
    ThresholdOptions options;
    options.rule = d.thresholding == RidgeThresholding::None        ? ThresholdRule::None
                   : d.thresholding == RidgeThresholding::Histogram ? ThresholdRule::Histogram
                                                                    : ThresholdRule::Constant;
    options.fractions = {d.histogramHigh, d.histogramLow};
    options.constant = d.constant;
    return options;
}

} // namespace

// With pre-smoothing the marks, curvatures and lines describe the smoothed
// surface, and are then shown on the positions from before the smoothing.
void CPolyfoldDoc::onLocalMax()
{
    if (!mesh || !showDialog(ridgeDialog)) return;
    const RidgeDialog& d = ridgeDialog;
    const std::optional<int> preSmoothing =
        d.preSmoothing == RidgePreSmoothing::None
            ? std::nullopt
            : std::optional<int>(d.preSmoothing == RidgePreSmoothing::Common ? CommandId::Shape : CommandId::ShapeAdaptive);
    const bool edges = d.visualization == RidgeVisualization::Edge;
    if (d.visualization == RidgeVisualization::Face) return;  // not offered
    detectOnSmoothed(preSmoothing, {Attribute::FeatureMarks, Attribute::FeatureLines, Attribute::RidgeDirections}, [&] {
        mesh->computeVertexNormals();
        computeCurvature(*mesh);
        if (d.curvatureTensor) runNested(CommandId::CurvatureTensorSmoothing);

        ridgeDetector_.detectExtrema();
        const WeakThresholds weak = ridgeDetector_.threshold(thresholdOptionsOf(d));
        if (d.absoluteValueComparison) ridgeDetector_.keepDominant();
        ridgeDetector_.fillGaps();

        if (!edges) {
            if (d.ridgeDirection) computeRidgeDirections(*mesh);
            DisplayMode = d.ridgeDirection ? DisplayMode::RidgeGlyphs : DisplayMode::RidgePoints;
        } else {
            ridgeDetector_.buildLines();
            if (d.connecting) ridgeDetector_.connectLines({d.connectThreshold, weak});
            DisplayMode = DisplayMode::LineGraphs;
        }
    });
    if (edges && d.ridgeEdgeSmoothing) fairRidgeLines(d.edgeSmoothingIteration);
    // Everything the chosen mode shows was made just now; a pending rebuild
    // (mode 12 would detect creases) must not replace it.
    recomputeFlag = 0;
    refreshView();
}

// The lines slide along the surface: the vertices move, so the command can
// be undone and the curvature is stale, but the marks and lines are the
// result being shown and stay.
void CPolyfoldDoc::fairRidgeLines(int iterations)
{
    if (!editInProgress_) makeUndoCopy();
    smoother_->smoothRidgeLines(iterations, 0.1f);
    geometryEdited({Attribute::FeatureMarks, Attribute::FeatureLines});
    computeFaceAndVertexNormals(*mesh);
}

} // namespace polyfold
