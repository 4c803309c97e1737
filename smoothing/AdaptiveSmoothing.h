// Feature-preserving smoothing in outer iterations of three stages: face
// normals from the geometry, several iterations of face-normal filtering
// (weighted mean or median), then several iterations moving the vertices so
// that the faces follow the filtered normals.
// Method: Yagou, Ohtake and Belyaev 2002; Ohtake, Belyaev and Bogaevski 2001.
#pragma once

#include "smoothing/FaceNormalIntegration.h"
#include "smoothing/MedianFaceNormals.h"

namespace polyfold {

struct AdaptiveSmoothingOptions {
    int outerIterations = 10;
    int averagingIterations = 1;
    NormalWeighting weighting;
    float meetAtVertex = 0.5f;  // 0: edge neighbours only; else vertex-meet faces at this weight
    NormalIntegration integration;
};

struct MedianAdaptiveSmoothingOptions {
    int outerIterations = 10;
    int averagingIterations = 1;
    MedianSelection selection;
    NormalIntegration integration;
};

// Both do nothing for outerIterations below 1 or a mesh without rings, face
// rings and face neighbours. They build the vertex-meet lists when absent and
// leave mesh.faceNormals holding the last filtered normals.
void adaptiveSmoothing(TriangleMesh& mesh, const AdaptiveSmoothingOptions& options);
void medianAdaptiveSmoothing(TriangleMesh& mesh, const MedianAdaptiveSmoothingOptions& options);

} // namespace polyfold
