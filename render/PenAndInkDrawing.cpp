/*
 * Each entry point checks its arrays, builds stroke segments and passes them to drawInk, which
 * adds the contours. The black lines go down first and the white surface second, so the depth test
 * lets the surface cover the lines behind it, while its push-back keeps those in front visible.
 */
#include "render/PenAndInkDrawing.h"

#include "render/GlArrays.h"
#include "render/MeshChecks.h"

#include <GL/gl.h>

namespace polyfold {

using namespace detail;

namespace {

// Contours and the given strokes in black, then the white two-sided backdrop.
void drawInk(const TriangleMesh& mesh, const ViewCamera& camera, const std::vector<Segment>& strokes)
{
    {
        LightingOff unlit;
        setColor({0.0f, 0.0f, 0.0f});
        // The eye must be in model coordinates because it is compared with untransformed mesh
        // vertices.
        const std::vector<float> viewTerm = facingTerms(mesh, camera.toModelCoordinates(camera.eye));
        drawLineSegments(contourSegments(mesh, viewTerm));
        drawLineSegments(strokes);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawBackdrop(mesh, {.distance = 0.02f, .lit = false, .color = {1.0f, 1.0f, 1.0f}});
}

} // namespace

bool drawStrokes(const TriangleMesh& mesh, const ViewCamera& camera, StrokeFamily family)
{
    const auto& strokes = family == StrokeFamily::Maximum ? mesh.maxStrokes : mesh.minStrokes;
    if (!backdropReady(mesh, false) || strokes.empty()) return false;
    drawInk(mesh, camera, strokeSegments(mesh, family));
    return true;
}

bool drawSilhouette(const TriangleMesh& mesh, const ViewCamera& camera, const SilhouetteOptions& options)
{
    if (!backdropReady(mesh, false) || mesh.strokeSeeds.empty()) return false;
    const std::optional<std::vector<Segment>> strokes =
        hatchingSegments(mesh, {.lightInModel = camera.toModelCoordinates(options.lightPosition),
                                .brightThreshold = options.brightThreshold,
                                .shadowThreshold = options.shadowThreshold});
    // Only a missing result stops the drawing; an empty list of strokes still gives contours and
    // backdrop.
    if (!strokes) return false;
    drawInk(mesh, camera, *strokes);
    return true;
}

} // namespace polyfold
