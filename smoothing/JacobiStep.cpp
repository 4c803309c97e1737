#include "smoothing/JacobiStep.h"

#include <cmath>

namespace polyfold {

bool hasConnectivity(const TriangleMesh& mesh)
{
    return !mesh.vertexRing.absent() && mesh.vertexRing.elementCount() == mesh.vertexCount &&
           static_cast<int>(mesh.vertexKind.size()) == mesh.vertexCount;
}

void applyDisplacements(TriangleMesh& mesh, std::span<const Vec3d> displacement, double factor)
{
    Vec3f* x = mesh.vertices.data();
    const std::size_t n = displacement.size();
    for (std::size_t v = 0; v < n; ++v) {
        const Vec3d moved = static_cast<Vec3d>(x[v]) + displacement[v] * factor;
        const Vec3f stored = static_cast<Vec3f>(moved);
        // Widened to double the sum of three floats cannot overflow: it is not
        // finite exactly when one of them is not.
        const double check = static_cast<double>(stored.x) + stored.y + stored.z;
        if (std::isfinite(check)) x[v] = stored;
    }
}

} // namespace polyfold
