// Method: Desbrun et al. 1999 curvature normal, applied along Taubin's umbrella.
#include "smoothing/ModifiedMeanCurvatureFlow.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

#include <cmath>

namespace polyfold {

// Turns one vertex's umbrella vector U and curvature vector K into a displacement capped at the
// length of U, which the flow below applies to interior vertices.
Vec3d modifiedCurvatureDisplacement(Vec3d u, Vec3d k, double step)
{
    const double d = dot(u, k);
    if (std::isnan(d)) return {};
    // A zero K also ends here, ahead of the divisions by d and kappa2.
    if (d == 0.0) return u;
    const double kappa2 = dot(k, k);
    const Vec3d p = (kappa2 / d) * u;  // the multiple of U whose component along K is K
    const double limit = dot(u, u);
    if (d > 0.0) {
        const Vec3d m = step * p;
        return dot(m, m) > limit ? u : m;
    }
    // K points against U, so the move follows U mirrored in the plane normal to K: U = (1, 1, 0)
    // and K = (-1, 0, 0) give step * (-1, 1, 0).
    const Vec3d m = step * (2.0 * k - p);
    return dot(m, m) > limit ? u - (2.0 * d / kappa2) * k : m;
}

void modifiedMeanCurvatureFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    runInLocalityOrder(mesh, iterations, [&](FlowMesh& m) {
        JacobiSteps steps(m.vertices);
        // The displacement already contains step, which the length cap needs, so the sweep runs
        // with 1.0.
        for (int it = 0; it < iterations; ++it)
            steps.step(1.0, [&](int v) {
                if (!m.isInterior(v)) return Vec3d{};
                return modifiedCurvatureDisplacement(m.umbrellaVector(v), -m.meanCurvatureVector(v), step);
            });
    });
}

} // namespace polyfold
