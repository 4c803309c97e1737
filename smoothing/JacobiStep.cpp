/*
 * Compares array sizes only, one entry per vertex slot; the indices inside the rings are not
 * checked.
 */
#include "smoothing/JacobiStep.h"

namespace polyfold {

bool hasConnectivity(const TriangleMesh& mesh)
{
    return !mesh.vertexRing.absent() && mesh.vertexRing.elementCount() == mesh.vertexCount &&
           static_cast<int>(mesh.vertexKind.size()) == mesh.vertexCount &&
           static_cast<int>(mesh.vertices.size()) == mesh.vertexCount;
}

} // namespace polyfold
