/*
 * Gathers corner-only neighbours into one flat array with a start offset per face, so that face f
 * owns the items from starts[f] up to starts[f + 1], and hands both arrays to the mesh's table in
 * one call.
 */
#include "smoothing/VertexMeetFaces.h"

namespace polyfold {

void buildVertexMeetFaces(TriangleMesh& mesh)
{
    mesh.vertexMeetFaces.clear();
    const int faceCount = mesh.faceCount;
    if (mesh.faceRing.absent() || mesh.faceRing.elementCount() != mesh.vertexCount ||
        static_cast<int>(mesh.faceNeighbours.size()) != faceCount)
        return;

    RingTable::Items starts;
    starts.reserve(static_cast<std::size_t>(faceCount) + 1);
    RingTable::Items items;
    // At three corners of valence 6, each corner ring has six faces, less f and two edge
    // neighbours: 3 * 3 = 9 entries. Other valences only make this estimate less exact.
    items.reserve(static_cast<std::size_t>(faceCount) * 9);
    starts.push_back(0);
    for (int f = 0; f < faceCount; ++f) {
        const Face& corners = mesh.faces[f];
        if (corners[0] >= 0) {
            const std::array<int, 3>& across = mesh.faceNeighbours[f];
            for (int v : corners)
                for (int g : mesh.faceRing[v])
                    if (g != f && g != across[0] && g != across[1] && g != across[2]) items.push_back(g);
        }
        starts.push_back(static_cast<int>(items.size()));
    }
    mesh.vertexMeetFaces.fillInOrder(std::move(starts), std::move(items));
}

void ensureVertexMeetFaces(TriangleMesh& mesh)
{
    if (mesh.vertexMeetFaces.absent() || mesh.vertexMeetFaces.elementCount() != mesh.faceCount)
        buildVertexMeetFaces(mesh);
}

} // namespace polyfold
