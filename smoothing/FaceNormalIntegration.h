// Moving the vertices so that the faces follow given (smoothed) face normals,
// read from mesh.faceNormals. Only Interior vertices move; every step is a
// Jacobi step from the positions at its start.
// Method: Ohtake, Belyaev and Bogaevski 2001 (mesh smoothing by fitting faces
// to filtered normals); Yagou, Ohtake and Belyaev 2002 (distance error).
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

enum class IntegrationError : int { Distance = 0, Derivative = 1 };

// x_i += stepSize * D_i with D_i = -sum A_g (n_g . (x_i - c_g)) n_g / sum A_g
// over the faces g of i's face ring; D_i = 0 when the area sum is 0.
void integrateByDistance(TriangleMesh& mesh, float stepSize);

// x_i += stepSize * (1/n) sum_k (G_k - G'_k): G_k is -2 times the gradient of
// the k-th ring triangle's area, G'_k the same for the triangle projected
// onto the plane of its smoothed normal. Zero-area terms are 0.
void integrateByDerivative(TriangleMesh& mesh, float stepSize);

// The same terms weighted by power ((area - projected) / area)^(power - 1)
// and divided by the weight sum; D_i = 0 when that sum is 0 or not finite
// (a ring triangle of zero area makes it so for power other than 1).
void integrateByDerivativePower(TriangleMesh& mesh, float stepSize, int power);

struct NormalIntegration {
    IntegrationError error = IntegrationError::Derivative;
    int iterations = 10;
    float stepSize = 0.1f;  // 0 to 1
    int power = 1;          // Derivative only; 1 selects the unweighted form
};

// `iterations` steps of the selected integration.
void integrateFaceNormals(TriangleMesh& mesh, const NormalIntegration& integration);

} // namespace polyfold
