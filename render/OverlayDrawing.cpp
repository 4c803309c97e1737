/*
 * Draws segments, glyphs and graph edges over a mesh in a fixed order: check the arrays the chosen
 * options will read, draw the overlay with lighting off, then draw the backdrop. The helpers index
 * the arrays without further size tests, so they rely on those checks. Segment lists come from
 * thread-local caches that rebuild with the mesh's change stamp, so whatever alters the segments
 * must show in the stamp or in the cache key.
 */
#include "render/OverlayDrawing.h"

#include "render/ColorRamp.h"
#include "render/FrameCache.h"
#include "render/GlArrays.h"
#include "render/MeshChecks.h"

#include <GL/gl.h>

#include <numbers>

namespace polyfold {

using namespace detail;

namespace {

constexpr double halfLength = 0.1;

// Segments along one direction family; `sign` +1 runs from p + 0.1 a to
// p - 0.1 a (maximum family), -1 the other way (minimum family).
void appendDirectionSegments(const TriangleMesh& mesh, std::span<const Vec3d> directions, double sign,
                             std::vector<Segment>& segments)
{
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const Vec3d p = static_cast<Vec3d>(mesh.vertices[v]);
        // With sign -1, p = (0, 0, 0) and direction (1, 0, 0), a is (-0.1, 0, 0), so the segment
        // starts at x = -0.1 and ends at x = 0.1. The sums are formed in double and narrowed to
        // float once per end.
        const Vec3d a = (sign * halfLength) * directions[v];
        segments.push_back({static_cast<Vec3f>(p + a), static_cast<Vec3f>(p - a)});
    }
}

// A family that is switched off passes its test unread, so its directions may be absent. With both
// off, the callers draw the bare backdrop and still return true.
bool directionsReady(const TriangleMesh& mesh, const DirectionOptions& options)
{
    return backdropReady(mesh, false) && (!options.showMaximum || sizedFor(mesh.maxDirection, mesh.vertexCount)) &&
           (!options.showMinimum || sizedFor(mesh.minDirection, mesh.vertexCount));
}

// Ramp colours of a curvature field, each repeated for both ends of its
// vertex's segment.
void appendCurvatureColors(std::span<const double> curvature, std::vector<Rgb>& colors)
{
    // Within a family, colours 2v and 2v + 1 belong to segment v. Calls must therefore follow the
    // same family order as appendDirectionSegments, or colours land on the wrong segments.
    const std::vector<float> values(curvature.begin(), curvature.end());
    for (const Rgb& c : rainbowColors(values)) colors.insert(colors.end(), {c, c});
}

bool anyMarked(const std::vector<int>& marks)
{
    for (int m : marks)
        if (m != 0) return true;
    return false;
}

// Glyph frame at a vertex: the direction, the tangent across it and the
// normal-like third axis. False when the direction is parallel to the normal.
bool glyphAt(const TriangleMesh& mesh, int v, Vec3d direction, EllipsoidGlyph& glyph)
{
    const Vec3f a = static_cast<Vec3f>(direction);
    const Vec3f across = cross(a, mesh.vertexNormals[v]);
    const float len = length(across);
    // Written as a negation so that a NaN length is refused along with zero, before the division.
    if (!(len > 0.0f)) return false;
    const Vec3f t = across / len;
    // For a = (1, 0, 0) and normal (0, 0, 1), t is (0, -1, 0) and the third axis is (0, 0, -1):
    // the glyph is long along the direction, narrower across it and thinnest along the normal.
    glyph = {.radii = {0.1f, 0.03f, 0.01f}, .center = mesh.vertices[v], .axes = {a, t, cross(a, t)}, .gridSize = 5};
    return true;
}

void drawRidgeFamily(const TriangleMesh& mesh, const std::vector<int>& marks, std::span<const Vec3d> directions,
                     bool pointsOnly)
{
    if (pointsOnly) {
        std::vector<Vec3f> points;
        for (int v = 0; v < mesh.vertexCount; ++v)
            if (marks[v] != 0) points.push_back(mesh.vertices[v]);
        drawPointArray(points);
        return;
    }
    EllipsoidGlyph glyph;
    // The mark is tested first, which keeps directions[v] from being read when the family has no
    // marks and its directions are absent.
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (marks[v] != 0 && glyphAt(mesh, v, directions[v], glyph)) drawEllipsoid(glyph);
}

// Takes each edge from its lower-numbered end: for an edge between 2 and 5, the entry 5 in
// graph[2] passes, while the entry 2 in graph[5] fails node.first > i. The upper bound keeps
// mesh.vertices from being read past its end.
void appendGraphEdges(const TriangleMesh& mesh, const std::vector<PairList>& graph, std::vector<Segment>& segments)
{
    for (int i = 0; i < mesh.vertexCount; ++i)
        for (const IntPair& node : graph[i])
            if (node.first > i && node.first < mesh.vertexCount)
                segments.push_back({mesh.vertices[i], mesh.vertices[node.first]});
}

// The segments of one direction family, built once per change stamp.
const std::vector<Segment>& familySegments(const TriangleMesh& mesh, bool maximum)
{
    // Two caches, since both families can be drawn in one frame; a single one with the same key
    // could hand one family's segments to the other.
    thread_local FrameCache<std::vector<Segment>> maxima, minima;
    return (maximum ? maxima : minima).get(mesh, 0.0f, [&](std::vector<Segment>& segments) {
        segments.clear();
        appendDirectionSegments(mesh, maximum ? mesh.maxDirection : mesh.minDirection, maximum ? 1.0 : -1.0, segments);
    });
}

} // namespace

bool drawPrincipalDirections(const TriangleMesh& mesh, const DirectionOptions& options)
{
    if (!directionsReady(mesh, options)) return false;
    const bool grey = options.grayScale;
    {
        LightingOff unlit;
        if (options.showMaximum) {
            setColor(grey ? Rgb{0.0f, 0.0f, 0.0f} : Rgb{1.0f, 0.0f, 0.0f});
            drawLineSegments(familySegments(mesh, true));
        }
        if (options.showMinimum) {
            setColor(grey ? Rgb{1.0f, 1.0f, 1.0f} : Rgb{0.0f, 0.0f, 1.0f});
            drawLineSegments(familySegments(mesh, false));
        }
    }
    const float level = grey ? 0.85f : 0.9f;
    drawBackdrop(mesh, {.distance = 0.05f, .lit = false, .color = {level, level, level}});
    return true;
}

bool drawTensorLines(const TriangleMesh& mesh, const DirectionOptions& options)
{
    if (!directionsReady(mesh, options) || (options.showMaximum && !sizedFor(mesh.maxCurvature, mesh.vertexCount)) ||
        (options.showMinimum && !sizedFor(mesh.minCurvature, mesh.vertexCount)))
        return false;
    {
        LightingOff unlit;
        struct Lines {
            std::vector<Segment> segments;
            std::vector<Rgb> colors;
        };
        // One set per choice of families, each built once per change stamp.
        thread_local FrameCache<Lines> cache;
        // The cache key: 1 for maximum, 2 for minimum, 3 for both, 0 for neither. Grey output is
        // left out because it changes only the backdrop here, not the cached colours.
        const float families = (options.showMaximum ? 1.0f : 0.0f) + (options.showMinimum ? 2.0f : 0.0f);
        const Lines& lines = cache.get(mesh, families, [&](Lines& l) {
            l = {};
            if (options.showMaximum) {
                appendDirectionSegments(mesh, mesh.maxDirection, 1.0, l.segments);
                appendCurvatureColors(mesh.maxCurvature, l.colors);
            }
            if (options.showMinimum) {
                appendDirectionSegments(mesh, mesh.minDirection, -1.0, l.segments);
                appendCurvatureColors(mesh.minCurvature, l.colors);
            }
        });
        drawLineSegments(lines.segments, lines.colors);
    }
    const float level = options.grayScale ? 1.0f : 0.9f;
    drawBackdrop(mesh, {.distance = 0.2f, .lit = false, .color = {level, level, level}});
    return true;
}

bool drawRidgeVertices(const TriangleMesh& mesh, const ViewCamera& camera, const RidgeVertexOptions& options)
{
    const int n = mesh.vertexCount;
    if (!backdropReady(mesh, true) || !sizedFor(mesh.ridgeMark, n) || !sizedFor(mesh.ravineMark, n)) return false;
    // Directions are required only for glyphs, and only for a family with a mark set, the one case
    // in which drawRidgeFamily reads them.
    if (!options.pointsOnly && ((anyMarked(mesh.ridgeMark) && !sizedFor(mesh.ridgeDirection, n)) ||
                                (anyMarked(mesh.ravineMark) && !sizedFor(mesh.ravineDirection, n))))
        return false;
    const bool grey = options.grayScale;
    {
        LightingOff unlit;
        setColor(grey ? Rgb{1.0f, 1.0f, 1.0f} : Rgb{1.0f, 0.0f, 0.0f});
        drawRidgeFamily(mesh, mesh.ridgeMark, mesh.ridgeDirection, options.pointsOnly);
        setColor(grey ? Rgb{0.0f, 0.0f, 0.0f} : Rgb{0.0f, 0.0f, 1.0f});
        drawRidgeFamily(mesh, mesh.ravineMark, mesh.ravineDirection, options.pointsOnly);
    }
    drawBackdrop(mesh, {.distance = zoomDistance(camera.fieldOfView), .lit = true});
    return true;
}

bool drawLineGraphs(const TriangleMesh& mesh, const ViewCamera& camera, const LineGraphOptions& options)
{
    const int n = mesh.vertexCount;
    if (!backdropReady(mesh, options.shadedSurface) || !sizedFor(mesh.ridgeLines, n) ||
        !sizedFor(mesh.ravineLines, n))
        return false;
    const bool grey = options.grayScale;
    {
        LightingOff unlit;
        struct Graphs {
            std::vector<Segment> ridges, ravines;
        };
        thread_local FrameCache<Graphs> cache;
        const Graphs& graphs = cache.get(mesh, 0.0f, [&](Graphs& g) {
            g = {};
            appendGraphEdges(mesh, mesh.ridgeLines, g.ridges);
            appendGraphEdges(mesh, mesh.ravineLines, g.ravines);
        });
        setColor(grey ? Rgb{1.0f, 1.0f, 1.0f} : Rgb{1.0f, 0.0f, 0.0f});
        drawLineSegments(graphs.ridges);
        setColor(grey ? Rgb{0.0f, 0.0f, 0.0f} : Rgb{0.0f, 0.0f, 1.0f});
        drawLineSegments(graphs.ravines);
    }
    const float level = grey ? 0.7f : 0.9f;
    drawBackdrop(mesh, {.distance = zoomDistance(camera.fieldOfView),
                        .lit = options.shadedSurface,
                        .color = {level, level, level}});
    return true;
}

void drawEllipsoid(const EllipsoidGlyph& glyph)
{
    const int n = glyph.gridSize;
    // Both angles below are divided by n - 1, so a grid of one point has no step size.
    if (n < 2) return;
    // Plain references: clang refuses structured bindings captured by a
    // lambda when OpenMP is on.
    const Vec3f& e0 = glyph.axes[0];
    const Vec3f& e1 = glyph.axes[1];
    const Vec3f& e2 = glyph.axes[2];
    // Grid point (i, j) is computed where it is used, so no working arrays
    // are needed.
    auto corner = [&](int i, int j) {
        // With gridSize 5, phi steps by pi/4 from -pi/2 to pi/2 and theta by pi/2 from 0 to 2 pi.
        // Point (2, 0) has both angles 0 and lies at center + radii.x * e0.
        const double phi = i * std::numbers::pi / (n - 1) - std::numbers::pi / 2;
        const double theta = j * 2.0 * std::numbers::pi / (n - 1);
        const float c0 = static_cast<float>(glyph.radii.x * std::cos(theta) * std::cos(phi));
        const float c1 = static_cast<float>(glyph.radii.y * std::sin(theta) * std::cos(phi));
        const float c2 = static_cast<float>(glyph.radii.z * std::sin(phi));
        const Vec3f offset = c0 * e0 + c1 * e1 + c2 * e2;
        const Vec3f p = glyph.center + offset;
        glNormal3f(offset.x, offset.y, offset.z);
        glVertex3f(p.x, p.y, p.z);
    };
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            glBegin(GL_POLYGON);
            // The corners go round the patch; at the first and last latitude two of them meet at a
            // pole, so the patch is in effect a triangle.
            corner(i, j);
            corner(i, j + 1);
            corner(i + 1, j + 1);
            corner(i + 1, j);
            glEnd();
        }
}

} // namespace polyfold
