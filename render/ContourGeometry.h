// The geometry of the pen-and-ink modes, without drawing: how each vertex
// faces a point (the eye or a light), the contour where the surface turns
// away from the eye, and the stroke segments that are kept. All in model
// coordinates.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/Segment.h"

#include <optional>
#include <span>
#include <vector>

namespace polyfold {

// Per vertex n . (p - point) / |p - point|: negative where the vertex faces
// the point, 0 for a vertex at the point. Empty when vertexNormals do not
// match the vertices.
std::vector<float> facingTerms(const TriangleMesh& mesh, Vec3d point);

// One segment per face whose edges change sign of the view term: the first
// crossing is its start, the last its end. An edge whose two values are both
// exactly zero holds no crossing. `viewTerm` has one value per vertex slot.
std::vector<Segment> contourSegments(const TriangleMesh& mesh, std::span<const float> viewTerm);

// Position of a surface sample; false when its face is not a drawable face.
bool samplePosition(const TriangleMesh& mesh, const StrokeSample& sample, Vec3f& position);

enum class StrokeFamily { Maximum, Minimum };

// Samples 0 .. n-3 of every stroke of the family joined in order; the last
// two samples are never used. A segment touching a sample on a face that is
// not drawable is left out.
std::vector<Segment> strokeSegments(const TriangleMesh& mesh, StrokeFamily family);

struct HatchingRule {
    Vec3d lightInModel;           // light position in model coordinates
    double brightThreshold = -0.5;
    double shadowThreshold = 0.0;
};

// The strokes of both families kept by the light-dependent rule. Empty
// optional when the stroke data, strokeMask, the curvatures or vertexNormals
// do not match the mesh.
std::optional<std::vector<Segment>> hatchingSegments(const TriangleMesh& mesh, const HatchingRule& rule);

} // namespace polyfold
