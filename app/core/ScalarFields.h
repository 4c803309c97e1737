// The scalar fields the colour-map modes show, computed from the curvature
// arrays in double precision (the colour maps round them to float).
#pragma once

#include "mesh/TriangleMesh.h"

#include <optional>
#include <vector>

namespace polyfold {

enum class CurvatureField { Max, Min, Mean, Gauss, Total };

// The curvature field a display mode colours (10, 17, 18, 19, 20), if any.
std::optional<CurvatureField> curvatureFieldOfMode(int mode);

// One value per vertex slot.
std::vector<double> vertexField(const TriangleMesh& mesh, CurvatureField field);

// The 3 x faceCount edge curvature values in face order, edges 0, 1, 2.
std::vector<double> edgeCurvatureValues(const TriangleMesh& mesh);

} // namespace polyfold
