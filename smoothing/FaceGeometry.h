// Per-face areas and centroids, the weights and anchor points of the
// face-normal filters and of the fitting of faces to filtered normals.
#pragma once

#include "mesh/TriangleMesh.h"

#include <vector>

namespace polyfold {

struct FaceGeometry {
    std::vector<double> area;
    std::vector<Vec3d> centroid;
};

// Areas and centroids of the live faces; deleted faces get zeros.
FaceGeometry faceGeometry(const TriangleMesh& mesh);

} // namespace polyfold
