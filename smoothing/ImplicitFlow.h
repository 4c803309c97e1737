// One backward-Euler step of the uniform Laplacian or the cotangent
// mean-curvature flow, each coordinate solved by biconjugate gradients.
// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#pragma once

#include "mesh/TriangleMesh.h"
#include "smoothing/SparseMatrix.h"

namespace polyfold {

// Solves matrix * x_new = x_old for x, then y, then z (itol 1, itmax 100),
// writing each solution back as float; a coordinate whose solution is not
// finite keeps its value.
void solveImplicitStep(TriangleMesh& mesh, const SparseMatrix& matrix, double tol);

// Uniform weights, tolerance 0.001.
void implicitLaplacianFlow(TriangleMesh& mesh, float step);

// Cotangent weights, tolerance 1e-5.
void implicitMeanCurvatureFlow(TriangleMesh& mesh, float step);

} // namespace polyfold
