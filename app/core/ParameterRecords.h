// The parameter records of every dialog: plain structs whose members the
// commands and the scene read, with their defaults. Each record's control
// table is in ParameterTables.cpp; a radio group is an enum whose values
// follow its buttons, decoded there from the button's text.
#pragma once

#include "smoothing/FaceNormalAveraging.h"
#include "smoothing/FaceNormalIntegration.h"

#include <string>

namespace polyfold {

enum class RidgePreSmoothing { None, Common, Adaptive };
enum class RidgeThresholding { None, Histogram, Constant };
enum class RidgeVisualization { Vertex, Edge, Face };
enum class CreaseThreshold { ConstantAngle, Histogram };
enum class AdaptiveFilter { Weighted, Median };
enum class TensorTarget { Max, Min, MaxAndDirection, MinAndDirection };

struct SmoothingDialog {
    std::string method = "Laplacian Flow";
    int iteration = 10;
    float stepSize = 0.5f;
    int volumePreservation = 1;
    int animateFlow = 1;
    int per = 1;
};

struct RidgeDialog {
    RidgePreSmoothing preSmoothing = RidgePreSmoothing::None;
    RidgeThresholding thresholding = RidgeThresholding::Histogram;
    RidgeVisualization visualization = RidgeVisualization::Vertex;
    int ridgeDirection = 0;
    int extraction = 1;
    float constant = 2.0f;
    int curvatureTensor = 1;
    int connecting = 1;
    int ridgeEdgeSmoothing = 0;
    float connectThreshold = 200.0f;
    int edgeSmoothingIteration = 10;
    int absoluteValueComparison = 1;
    float histogramHigh = 0.6f;
    float histogramLow = 0.3f;
};

struct VisualizationDialog {
    float lineWidth = 1.0f;
    float pointSize = 3.0f;
    int grayScale = 0;
};

struct NoiseDialog {
    float noiseSize = 0.05f;
};

struct AdaptiveSmoothingDialog {
    int outerIteration = 10;
    int averagingInnerIteration = 1;
    NormalDifference differenceOfNormals = NormalDifference::Angle;
    AdaptiveFilter weightFunction = AdaptiveFilter::Median;
    float threshold = 1.0f;
    float meetAtVertexEffect = 0.5f;
    WeightFunction similarFunction = WeightFunction::Exponential;
    int weighted = 1;
    IntegrationError integrationError = IntegrationError::Derivative;
    int integrationInnerIteration = 10;
    float stepSize = 0.1f;
    int l2 = 1;
    int animateFlow = 1;
    int per = 1;
};

// The modeless progress window has no parameters; its record exists so that
// every dialog of the document is listed with its title and resource.
struct ProgressDialog {};

struct AngleDialog {
    int constantAngle = 165;
    int shadedSurface = 1;
    int preSmoothing = 0;
    CreaseThreshold threshold = CreaseThreshold::Histogram;
    int hi = 90;
    int low = 80;
};

struct TensorSmoothDialog {
    TensorTarget target = TensorTarget::Max;
    int animateFlow = 0;
    int curvatureIteration = 10;
    int directionIteration = 5;
    float directionThreshold = 5.0f;
    float curvatureThreshold = 0.1f;
    int per = 1;
};

struct DecimationDialog {
    float reductionRate = 0.5f;
};

struct ViewAngleDialog {
    float rx = 0.0f;
    float ry = 0.0f;
    float rz = 0.0f;
};

struct SubdivisionDialog {
    std::string method = "Loop";
};

struct SeedDialog {
    int amountOfSeed = 2000;
};

} // namespace polyfold
