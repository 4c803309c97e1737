// The scalar fields the colour-map modes show, computed from the curvature
// arrays in double precision (the colour maps round them to float).
#pragma once

#include "mesh/TriangleMesh.h"

#include <vector>

namespace polyfold {

enum class CurvatureField { Max, Min, Mean, Gauss, Total };

// One value per vertex slot.
std::vector<double> vertexField(const TriangleMesh& mesh, CurvatureField field);

// The 3 x faceCount edge curvature values in face order, edges 0, 1, 2.
std::vector<double> edgeCurvatureValues(const TriangleMesh& mesh);

} // namespace polyfold
