// Median filtering of face normals: each face takes the normal of the
// neighbour whose difference from it is the median.
// Method: Yagou, Ohtake and Belyaev 2002 (median filtering of face normals).
#pragma once

#include "smoothing/FaceNormalAveraging.h"

#include <vector>

namespace polyfold {

struct MedianSelection {
    bool weighted = true;  // edge neighbours enter the candidate list twice
    // Here Angle divides the angle by the centroid distance (0 when the
    // centroids coincide) and Curvature uses the angle alone.
    NormalDifference difference = NormalDifference::Angle;
};

// One iteration: recomputes faceCentroids, then for every live face lists its
// edge neighbours (twice when weighted) and then its vertex-meet faces, and
// takes the normal of the candidate at position ceil(m / 2) after a selection
// sort of the smallest values (strict less-than, so ties keep list order).
// A face without candidates keeps its normal. Builds the vertex-meet lists
// when absent; needs faceNeighbours and faceNormals for every face slot.
void medianFaceNormals(TriangleMesh& mesh, const MedianSelection& selection);

struct MedianCandidate {
    double value;
    int face;
};

// Puts the k = ceil(m / 2) smallest values first, in order, by selection sort
// (strict less-than, swapping each minimum into place); returns the face at
// position k. Long lists take the same steps in m log m.
int medianCandidate(std::vector<MedianCandidate>& candidates);

} // namespace polyfold
