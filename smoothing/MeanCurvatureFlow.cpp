// Method: Desbrun, Meyer, Schroeder and Barr 1999 (cotangent mean-curvature flow).
#include "smoothing/MeanCurvatureFlow.h"

#include "smoothing/JacobiStep.h"

namespace polyfold {

void meanCurvatureFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    std::vector<Vec3d> displacement(mesh.vertexCount);
    for (int it = 0; it < iterations; ++it)
        jacobiStep(mesh, displacement, step, [&](int v) { return -mesh.meanCurvatureVector(v); });
}

} // namespace polyfold
