#include "app/core/MeshSummary.h"

#include "app/core/CPolyfoldDoc.h"
#include "mesh/MeshTopology.h"
#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace polyfold {

MeshSummary summarizeMesh(const CPolyfoldDoc& doc)
{
    MeshSummary s;
    s.displayMode = doc.DisplayMode;
    if (!doc.mesh) return s;
    const TriangleMesh& mesh = *doc.mesh;
    s.usedVertices = mesh.countUsedVertices();
    s.liveFaces = mesh.countLiveFaces();
    s.components = countComponents(mesh);
    s.boundaryLoops = countBoundaryLoops(mesh);
    std::vector<char> used(static_cast<std::size_t>(mesh.vertexCount), 0);
    for (const Face& f : mesh.faces)
        if (f[0] >= 0)
            for (int v : f)
                if (v >= 0 && v < mesh.vertexCount) used[v] = 1;
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vec3d low{inf, inf, inf}, high{-inf, -inf, -inf};
    bool any = false;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (!used[v]) continue;
        any = true;
        const Vec3d p = static_cast<Vec3d>(mesh.toFileCoordinates(mesh.vertices[v]));
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    if (any) {
        s.boxMin = low;
        s.boxMax = high;
        s.extent = high - low;
    }
    s.volume = signedVolume(mesh) * mesh.fileScale * mesh.fileScale * mesh.fileScale;
    return s;
}

} // namespace polyfold
