// Method: uniform umbrella operator, Taubin 1995.
#include "smoothing/LaplacianFlow.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

namespace polyfold {

// Shifts interior vertices along their umbrella vectors, sweep after sweep, inside
// runInLocalityOrder; the others get a zero displacement.
void laplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    // Returning before runInLocalityOrder also leaves the mesh unmarked as changed.
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    runInLocalityOrder(mesh, iterations, [&](FlowMesh& m) {
        JacobiSteps steps(m.vertices);
        for (int it = 0; it < iterations; ++it)
            steps.step(step, [&](int v) { return m.isInterior(v) ? m.umbrellaVector(v) : Vec3d{}; });
    });
}

} // namespace polyfold
