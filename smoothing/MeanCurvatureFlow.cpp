// Method: Desbrun, Meyer, Schroeder and Barr 1999 (cotangent mean-curvature flow).
#include "smoothing/MeanCurvatureFlow.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

namespace polyfold {

void meanCurvatureFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    runInLocalityOrder(mesh, iterations, [&](FlowMesh& m) {
        JacobiSteps steps(m.vertices);
        for (int it = 0; it < iterations; ++it) steps.step(step, [&](int v) { return -m.meanCurvatureVector(v); });
    });
}

} // namespace polyfold
