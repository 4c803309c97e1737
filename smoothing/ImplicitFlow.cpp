// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#include "smoothing/ImplicitFlow.h"

#include "smoothing/ImplicitSystem.h"
#include "smoothing/JacobiStep.h"
#include "smoothing/SolverError.h"

#include <cmath>

namespace polyfold {

void solveImplicitStep(TriangleMesh& mesh, const SparseMatrix& matrix, double tol)
{
    const unsigned long n = static_cast<unsigned long>(mesh.vertexCount);
    std::vector<double> b = dvector(n);
    std::vector<double> x = dvector(n);
    Vec3f* p = mesh.vertices.data();
    for (int axis = 0; axis < 3; ++axis) {
        for (unsigned long i = 0; i < n; ++i) b[i + 1] = x[i + 1] = p[i][axis];
        int iter = 0;
        double err = 0.0;
        matrix.linbcg(n, b, x, 1, tol, 100, iter, err);
        for (unsigned long i = 0; i < n; ++i) {
            const float solved = static_cast<float>(x[i + 1]);
            if (std::isfinite(solved)) p[i][axis] = solved;
        }
    }
}

void implicitLaplacianFlow(TriangleMesh& mesh, float step)
{
    if (!hasConnectivity(mesh)) return;
    SparseMatrix matrix;
    buildUniformSystem(mesh, step, matrix);
    solveImplicitStep(mesh, matrix, 0.001);
}

void implicitMeanCurvatureFlow(TriangleMesh& mesh, float step)
{
    if (!hasConnectivity(mesh)) return;
    SparseMatrix matrix;
    buildCotangentSystem(mesh, step, matrix);
    solveImplicitStep(mesh, matrix, 1e-5);
}

} // namespace polyfold
