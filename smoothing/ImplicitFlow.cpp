// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#include "smoothing/ImplicitFlow.h"

#include "smoothing/ImplicitSystem.h"
#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"
#include "smoothing/SolverError.h"

#include <cmath>

namespace polyfold {

// Takes one backward-Euler smoothing step: each flow function builds its matrix and hands it to
// the shared solve with its own tolerance. The old positions serve as both right-hand side and
// starting guess, copied to double, so the vertices keep their values until all three solves are
// judged. Then x, y and z are written back together or not at all.
ImplicitStepOutcome solveImplicitStep(TriangleMesh& mesh, const SparseMatrix& matrix, double tol)
{
    mesh.geometryChanged();
    const unsigned long n = static_cast<unsigned long>(mesh.vertexCount);
    std::vector<double> b[3] = {dvector(n), dvector(n), dvector(n)};
    std::vector<double> solution[3] = {dvector(n), dvector(n), dvector(n)};
    Vec3f* p = mesh.vertices.data();
    ImplicitStepOutcome outcome;
    SparseMatrix::System systems[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The solver counts from 1, so vertex i uses entry i + 1.
        for (unsigned long i = 0; i < n; ++i) b[axis][i + 1] = solution[axis][i + 1] = p[i][axis];
        outcome.startError[axis] = matrix.relativeResidual(n, b[axis], solution[axis]);
        systems[axis].b = b[axis];
        systems[axis].x = solution[axis];
    }
    // The three coordinates share the matrix: solved side by side, each as it would be alone.
    // On a scrambled numbering a long solve moves onto the locality order.
    std::span<const int> rowOrder;
    if (worthSolvingInLocalityOrder(mesh)) rowOrder = localityOrderOf(mesh).order;
    matrix.linbcgTogether(n, systems, 1, tol, 100, rowOrder);
    for (int axis = 0; axis < 3; ++axis) {
        outcome.iterations[axis] = systems[axis].iter;
        outcome.error[axis] = systems[axis].err;
        // With tol 0.001 and a starting error of 0.2, ending at 0.05 passes and 0.3 fails; a NaN
        // error fails both comparisons.
        outcome.solved[axis] = outcome.error[axis] <= tol || outcome.error[axis] <= outcome.startError[axis];
        if (!outcome.solved[axis]) outcome.applied = false;
    }
    if (!outcome.applied) return outcome;
    for (int axis = 0; axis < 3; ++axis)
        for (unsigned long i = 0; i < n; ++i) {
            const float value = static_cast<float>(solution[axis][i + 1]);
            // Tested after narrowing, because a finite double can exceed the float range.
            if (std::isfinite(value)) p[i][axis] = value;
        }
    return outcome;
}

ImplicitStepOutcome implicitLaplacianFlow(TriangleMesh& mesh, float step)
{
    if (!hasConnectivity(mesh)) return {};
    SparseMatrix matrix;
    buildUniformSystem(mesh, step, matrix);
    return solveImplicitStep(mesh, matrix, 0.001);
}

ImplicitStepOutcome implicitMeanCurvatureFlow(TriangleMesh& mesh, float step)
{
    if (!hasConnectivity(mesh)) return {};
    SparseMatrix matrix;
    // Weights and areas come from the positions before the step and stay fixed during the solve,
    // which keeps the system linear.
    buildCotangentSystem(mesh, step, matrix);
    return solveImplicitStep(mesh, matrix, 1e-5);
}

} // namespace polyfold
