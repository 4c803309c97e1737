/*
 * Draws the mesh as shaded surfaces, edges or points. Each function checks the arrays it will
 * index before it issues any drawing, then hands positions, normals and index lists to the shared
 * GL helpers. Edge and mark lists are gathered by walking the faces and vertices and are kept in
 * thread-local caches until the mesh's change stamp moves on.
 */
#include "render/SurfaceDrawing.h"

#include "render/FrameCache.h"
#include "render/GlArrays.h"
#include "render/MeshChecks.h"

#include <GL/gl.h>

namespace polyfold {

using namespace detail;

bool drawSmoothShaded(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh) || !sizedFor(mesh.vertexNormals, mesh.vertexCount)) return false;
    drawIndexedTriangles(keptPositions(mesh), {mesh.vertexNormals, keptFor(BufferSlot::MeshVertexNormals, mesh)},
                         {}, keptDrawableFaces(mesh));
    return true;
}

bool drawFlatShaded(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh) || !sizedFor(mesh.faceNormals, mesh.faceCount)) return false;
    drawFacesWithFaceNormals(mesh, 0.0f);
    if (mesh.pickRecord && !mesh.pickRecord->empty()) {
        // The first entry of the pick record holds the face index in its second member. It is
        // checked for range and live corners before use; an index that fails only omits the
        // points, and the surface still counts as drawn.
        const int picked = (*mesh.pickRecord)[0].second;
        if (isDrawableFace(mesh, picked)) {
            LightingOff unlit;
            setColor({1.0f, 0.0f, 0.0f});
            const Face& f = mesh.faces[picked];
            const Vec3f corners[3] = {mesh.vertices[f[0]], mesh.vertices[f[1]], mesh.vertices[f[2]]};
            drawPointArray(std::span<const Vec3f>(corners));
        }
    }
    return true;
}

bool drawWireFrame(const TriangleMesh& mesh, const ViewCamera& camera)
{
    if (!backdropReady(mesh, false) || !sizedFor(mesh.faceNeighbours, mesh.faceCount)) return false;
    {
        LightingOff unlit;
        setColor({0.0f, 0.0f, 0.0f});
        // An interior edge appears in its two faces in opposite directions and
        // is drawn from the one where it runs from the higher index down; a
        // boundary edge has only one face and is always drawn.
        thread_local FrameCache<std::vector<EdgeIndices>> cache;
        const std::vector<EdgeIndices>& edges = cache.get(mesh, 0.0f, [&](std::vector<EdgeIndices>& list) {
            list.clear();
            // A closed mesh has 3 edges for every 2 faces: 12 faces give 18 edges, and 34 slots
            // are reserved. The spare 16 leave room for some boundary edges, and the list grows if
            // there are more.
            list.reserve(static_cast<std::size_t>(mesh.faceCount) * 3 / 2 + 16);
            // For an interior edge between 3 and 7, the face that runs 7 to 3 adds it and the face
            // that runs 3 to 7 does not.
            forEachFaceEdge(mesh, [&](int f, int k, int a, int b) {
                if (a > b || mesh.faceNeighbours[f][k] < 0) list.push_back({a, b});
            });
        });
        drawIndexedLines(keptPositions(mesh),
                         {edges, keptFor(BufferSlot::WireEdges, mesh)});
        // Being pushed back, the white surface leaves the edges in front visible and, through the
        // depth test, covers those behind it.
        drawBackdrop(mesh, {.distance = zoomDistance(camera.fieldOfView), .lit = false, .color = {1.0f, 1.0f, 1.0f}});
    }
    return true;
}

bool drawPoints(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh)) return false;
    LightingOff unlit;
    setColor({0.4f, 0.2f, 0.2f});
    drawPointArray(keptPositions(mesh));
    return true;
}

bool drawBoundaryAndNonManifold(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh) || !sizedFor(mesh.vertexKind, mesh.vertexCount) ||
        !sizedFor(mesh.faceNeighbours, mesh.faceCount))
        return false;
    struct Marks {
        std::vector<Vec3f> nonManifold, boundary;
        std::vector<EdgeIndices> edges;
    };
    thread_local FrameCache<Marks> cache;
    const Marks& marks = cache.get(mesh, 0.0f, [&](Marks& m) {
        m = {};
        for (int v = 0; v < mesh.vertexCount; ++v) {
            if (mesh.vertexKind[v] == VertexKind::NonManifold) m.nonManifold.push_back(mesh.vertices[v]);
            if (mesh.vertexKind[v] == VertexKind::Boundary) m.boundary.push_back(mesh.vertices[v]);
        }
        // No a > b test is needed here: an edge without a neighbour belongs to one face and is met
        // once.
        forEachFaceEdge(mesh, [&](int f, int k, int a, int b) {
            if (mesh.faceNeighbours[f][k] < 0) m.edges.push_back({a, b});
        });
    });
    LightingOff unlit;
    setColor({1.0f, 0.0f, 0.0f});
    drawPointArray(marks.nonManifold);
    setColor({0.0f, 1.0f, 1.0f});
    drawPointArray(marks.boundary);
    setColor({0.0f, 0.0f, 1.0f});
    drawIndexedLines(keptPositions(mesh), marks.edges);
    return true;
}

} // namespace polyfold
