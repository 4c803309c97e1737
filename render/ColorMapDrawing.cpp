/*
 * Draws scalar values on vertices, faces or edges as unlit colours, after checking that the arrays
 * fit the mesh. Colours and derived geometry are kept per thread and rebuilt when their inputs
 * change; the stamps passed along with vertex and face map arrays identify their contents. Vertex
 * maps draw shared vertices by index, while face maps give each face its own three corners, since
 * a shared vertex cannot hold two face colours.
 */
#include "render/ColorMapDrawing.h"

#include "render/ColorRamp.h"
#include "render/FrameCache.h"
#include "render/GlArrays.h"
#include "render/MeshChecks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace polyfold {

using namespace detail;

namespace {

// The ramp colours of the values last drawn, kept while the same values come
// again: they are the caller's array, so they are compared in full rather
// than trusted to the mesh's stamp. `stamp` names each new set.
struct KeptColors {
    std::vector<float> values;
    bool grayScale = false;
    std::vector<Rgb> colors;
    std::uint64_t stamp = 0;
};

const KeptColors& keptColors(KeptColors& kept, std::span<const float> values, bool grayScale)
{
    // Stamp 0 marks a set never filled; without that test, empty values would match it. NaN
    // differs from itself, so a field containing one is recoloured on every call.
    if (kept.stamp != 0 && kept.grayScale == grayScale && std::ranges::equal(kept.values, values)) return kept;
    kept.values.assign(values.begin(), values.end());
    kept.grayScale = grayScale;
    kept.colors = grayScale ? grayColors(values) : rainbowColors(values);
    kept.stamp = newStamp();
    return kept;
}

} // namespace

bool drawVertexColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options)
{
    if (!hasGeometry(mesh) || !sizedFor(values, mesh.vertexCount)) return false;
    thread_local KeptColors kept;
    const KeptColors& colors = keptColors(kept, values, options.grayScale);
    LightingOff unlit;
    drawIndexedTriangles(keptPositions(mesh), {}, {colors.colors, {BufferSlot::VertexMapColors, colors.stamp}},
                         keptDrawableFaces(mesh));
    return true;
}

bool drawFaceColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options)
{
    if (!hasGeometry(mesh) || !sizedFor(values, mesh.faceCount)) return false;
    // Separate from the vertex map's set, so alternating between the two maps does not discard
    // either's colours.
    thread_local KeptColors kept;
    const KeptColors& colors = keptColors(kept, values, options.grayScale);
    // The soup follows the mesh and the colours; `stamp` names each build.
    struct Soup {
        std::uint64_t meshStamp = 0, colorStamp = 0, stamp = 0;
        std::vector<Vec3f> corners;
        std::vector<Rgb> cornerColors;
    };
    thread_local Soup soup;
    // Either stamp alone is not enough: vertices can move under unchanged values, and values can
    // change on an unchanged mesh.
    if (soup.meshStamp != mesh.changeStamp.value() || soup.colorStamp != colors.stamp) {
        soup.corners.clear();
        soup.cornerColors.clear();
        soup.corners.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
        soup.cornerColors.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& face = mesh.faces[f];
            // Skipped faces leave no gap in the soup, so colours must be looked up by slot: if
            // face 0 is skipped, corners 0 to 2 belong to face 1 and take colors[1].
            if (!isDrawable(face, mesh.vertexCount)) continue;
            for (int k = 0; k < 3; ++k) {
                soup.corners.push_back(mesh.vertices[face[k]]);
                soup.cornerColors.push_back(colors.colors[f]);
            }
        }
        soup.meshStamp = mesh.changeStamp.value();
        soup.colorStamp = colors.stamp;
        soup.stamp = newStamp();
    }
    LightingOff unlit;
    drawTriangleSoup({soup.corners, {BufferSlot::FaceMapCorners, soup.stamp}}, {},
                     {soup.cornerColors, {BufferSlot::FaceMapColors, soup.stamp}},
                     {mesh.vertices, keptDrawableFaces(mesh).values});
    return true;
}

bool drawEdgeColorMap(const TriangleMesh& mesh)
{
    if (!backdropReady(mesh, false) || !sizedFor(mesh.edgeCurvature, mesh.faceCount) ||
        !sizedFor(mesh.faceNeighbours, mesh.faceCount))
        return false;
    struct Lines {
        std::vector<Segment> edges;
        std::vector<Rgb> endColors;
    };
    thread_local FrameCache<Lines> cache;
    const Lines& lines = cache.get(mesh, 0.0f, [&](Lines& l) {
        l = {};
        const std::vector<Rgb> colors = edgeRainbowColors(mesh.edgeCurvature);
        // Interior edges from the face where they run from the lower index
        // up; boundary edges, having one face, always.
        forEachFaceEdge(mesh, [&](int f, int k, int a, int b) {
            // In two faces of matching orientation a shared edge runs opposite ways: for vertices
            // 3 and 7, the face with 3 to 7 draws it and the one with 7 to 3 skips it. The colour
            // is the drawing face's own value.
            if (a > b && mesh.faceNeighbours[f][k] >= 0) return;
            l.edges.push_back({mesh.vertices[a], mesh.vertices[b]});
            // One colour for each end of the segment, both the same, so the line does not blend.
            l.endColors.insert(l.endColors.end(), {colors[3 * f + k], colors[3 * f + k]});
        });
    });
    {
        LightingOff unlit;
        drawLineSegments(lines.edges, lines.endColors);
    }
    drawBackdrop(mesh, {.distance = 0.05f, .lit = false, .color = {1.0f, 1.0f, 1.0f}});
    return true;
}

} // namespace polyfold
