/*
 * Fills one area and one centroid per face slot in parallel, each pass writing only its own index,
 * so no locking is needed.
 */
#include "smoothing/FaceGeometry.h"

#include "mesh/Parallel.h"

namespace polyfold {

FaceGeometry faceGeometry(const TriangleMesh& mesh)
{
    FaceGeometry g{std::vector<double>(mesh.faceCount, 0.0), std::vector<Vec3d>(mesh.faceCount)};
    parallelFor(mesh.faceCount, [&](std::size_t face) {
        const int f = static_cast<int>(face);
        if (!mesh.isLive(f)) return;
        g.area[f] = mesh.faceArea(f);
        g.centroid[f] = mesh.faceCentroid(f);
    });
    return g;
}

} // namespace polyfold
