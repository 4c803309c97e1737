// The parameter records of every dialog: plain structs whose members the
// commands and the scene read, with their defaults. Each record's control
// table is in ParameterTables.cpp.
#pragma once

#include <string>

namespace polyfold {

struct SmoothingDialog {
    std::string method = "Laplacian Flow";
    int iteration = 10;
    float stepSize = 0.5f;
    int volumePreservation = 1;
    int animateFlow = 1;
    int per = 1;
};

struct RidgeDialog {
    int preSmoothing = 0;   // "None", "Common", "Adaptive"
    int thresholding = 1;   // "None", "Histgram", "Constant"
    int visualization = 0;  // "Vertex", "Edge", "Face"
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
    int differenceOfNormals = 1;  // "Curvature", "Angle"
    int weightFunction = 1;       // "Weight function", "Median"
    float threshold = 1.0f;
    float meetAtVertexEffect = 0.5f;
    int similarFunction = 1;      // "Similar func.", "Exp. func."
    int weighted = 1;
    int integrationError = 1;     // "Distance error", "Derivative error"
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
    int threshold = 1;  // "Constant Angle (0-180)", "Histogram(0-100)"
    int hi = 90;
    int low = 80;
};

struct TensorSmoothDialog {
    int target = 0;  // "max", "min", "max + direction", "min + direction"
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
