// One backward-Euler step of the uniform Laplacian or the cotangent
// mean-curvature flow, each coordinate solved by biconjugate gradients.
// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#pragma once

#include "mesh/TriangleMesh.h"
#include "smoothing/SparseMatrix.h"

namespace polyfold {

// How one implicit step went. A step is kept unless a coordinate's solve
// ended neither within tolerance nor better than its starting guess (the old
// positions): then the whole step is left out and the mesh stays as it was.
struct ImplicitStepOutcome {
    bool applied = true;
    bool solved[3] = {true, true, true};  // within tolerance or better than the start
    double startError[3] = {0, 0, 0};     // |b - A x_old| / |b| per coordinate
    double error[3] = {0, 0, 0};          // the error of the solution linbcg returned
    int iterations[3] = {0, 0, 0};
};

// Solves matrix * x_new = x_old for x, y and z (itol 1, itmax 100);
// when the step is kept, writes each solution back as float (a coordinate
// whose solution is not finite keeps its value).
ImplicitStepOutcome solveImplicitStep(TriangleMesh& mesh, const SparseMatrix& matrix, double tol);

// Uniform weights, tolerance 0.001.
ImplicitStepOutcome implicitLaplacianFlow(TriangleMesh& mesh, float step);

// Cotangent weights, tolerance 1e-5.
ImplicitStepOutcome implicitMeanCurvatureFlow(TriangleMesh& mesh, float step);

} // namespace polyfold
