// The scalar fields the colour-map modes show, computed from the curvature
// arrays in double precision (the colour maps round them to float).
#pragma once

#include "mesh/TriangleMesh.h"

#include <vector>

namespace polyfold {

// ShapeIndex and Curvedness are Koenderink and van Doorn's (1992):
// S = 2/pi atan2(kmax + kmin, kmax - kmin), from -1 (cup) through 0 (saddle)
// to +1 (cap), 0 on a plane; C = sqrt((kmax^2 + kmin^2) / 2).
enum class CurvatureField { Max, Min, Mean, Gauss, Total, ShapeIndex, Curvedness };

// One value per vertex slot.
std::vector<double> vertexField(const TriangleMesh& mesh, CurvatureField field);

// The 3 x faceCount edge curvature values in face order, edges 0, 1, 2.
std::vector<double> edgeCurvatureValues(const TriangleMesh& mesh);

} // namespace polyfold
