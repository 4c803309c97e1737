#include "render/ColorMapDrawing.h"

#include "render/ColorRamp.h"
#include "render/GlArrays.h"
#include "render/MeshChecks.h"

namespace polyfold {

using namespace detail;

bool drawVertexColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options)
{
    if (!hasGeometry(mesh) || !sizedFor(values, mesh.vertexCount)) return false;
    const std::vector<Rgb> colors = options.grayScale ? grayColors(values) : rainbowColors(values);
    LightingOff unlit;
    drawIndexedTriangles(keptPositions(mesh), {}, colors, keptDrawableFaces(mesh));
    return true;
}

bool drawFaceColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options)
{
    if (!hasGeometry(mesh) || !sizedFor(values, mesh.faceCount)) return false;
    const std::vector<Rgb> colors = options.grayScale ? grayColors(values) : rainbowColors(values);
    std::vector<Vec3f> corners;
    std::vector<Rgb> cornerColors;
    corners.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
    cornerColors.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& face = mesh.faces[f];
        if (!isDrawable(face, mesh.vertexCount)) continue;
        for (int k = 0; k < 3; ++k) {
            corners.push_back(mesh.vertices[face[k]]);
            cornerColors.push_back(colors[f]);
        }
    }
    LightingOff unlit;
    drawTriangleSoup(corners, {}, cornerColors, {mesh.vertices, keptDrawableFaces(mesh).values});
    return true;
}

bool drawEdgeColorMap(const TriangleMesh& mesh)
{
    if (!backdropReady(mesh, false) || !sizedFor(mesh.edgeCurvature, mesh.faceCount) ||
        !sizedFor(mesh.faceNeighbours, mesh.faceCount))
        return false;
    const std::vector<Rgb> colors = edgeRainbowColors(mesh.edgeCurvature);
    std::vector<Segment> edges;
    std::vector<Rgb> endColors;
    // Interior edges from the face where they run from the lower index up;
    // boundary edges, having one face, always.
    forEachFaceEdge(mesh, [&](int f, int k, int a, int b) {
        if (a > b && mesh.faceNeighbours[f][k] >= 0) return;
        edges.push_back({mesh.vertices[a], mesh.vertices[b]});
        endColors.insert(endColors.end(), {colors[3 * f + k], colors[3 * f + k]});
    });
    {
        LightingOff unlit;
        drawLineSegments(edges, endColors);
    }
    drawBackdrop(mesh, {.distance = 0.05f, .lit = false, .color = {1.0f, 1.0f, 1.0f}});
    return true;
}

} // namespace polyfold
