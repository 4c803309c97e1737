// Method: uniform umbrella operator, Taubin 1995.
#include "smoothing/LaplacianFlow.h"

#include "smoothing/JacobiStep.h"

namespace polyfold {

void laplacianFlow(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    JacobiSteps steps(mesh);
    const VertexKind* kind = mesh.vertexKind.data();
    for (int it = 0; it < iterations; ++it)
        steps.step(step, [&](int v) {
            return kind[v] == VertexKind::Interior ? mesh.umbrellaVector(v) : Vec3d{};
        });
}

} // namespace polyfold
