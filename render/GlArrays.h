// Drawing helpers shared by the drawing operations: the lighting switch and
// drawing from GL 1.1 vertex arrays (faces, lines, points and the pushed-back
// backdrop of the overlays).
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ColorRamp.h"
#include "render/Segment.h"

#include <array>
#include <span>
#include <vector>

namespace polyfold::detail {

// Switches lighting off for its lifetime, on again at the end.
class LightingOff {
public:
    LightingOff();
    ~LightingOff();
    LightingOff(const LightingOff&) = delete;
    LightingOff& operator=(const LightingOff&) = delete;
};

void setColor(Rgb c);

// The drawable faces in index order: the mesh's own array when every face is
// drawable, else a compacted copy in `storage`.
std::span<const Face> drawableFaces(const TriangleMesh& mesh, std::vector<Face>& storage);

// Per-vertex arrays indexed by faces; normals and colours may be null.
void drawIndexedTriangles(const Vec3f* positions, const Vec3f* normals, const Rgb* colors,
                          std::span<const Face> faces);
// Three corners per triangle; normals and colours empty or one per corner.
void drawTriangleSoup(std::span<const Vec3f> corners, std::span<const Vec3f> normals, std::span<const Rgb> colors);
// Pairs of vertex indices into `positions`.
using EdgeIndices = std::array<int, 2>;
void drawIndexedLines(const Vec3f* positions, std::span<const EdgeIndices> edges);
// Colours empty or one per end point.
void drawLineSegments(std::span<const Segment> segments, std::span<const Rgb> colors = {});
void drawPointArray(std::span<const Vec3f> points);

// Every drawable face with its corners moved against their vertex normals by
// `distance` (vertex normals are read only when it is not 0), each corner
// carrying the face normal.
void drawFacesWithFaceNormals(const TriangleMesh& mesh, float distance);

struct Backdrop {
    float distance = 0.0f;  // corner = position - distance * vertex normal
    bool lit = false;       // lit with one face normal per face, else unlit in `color`
    Rgb color{1.0f, 1.0f, 1.0f};
};

// The arrays the backdrop reads are present for this mesh.
bool backdropReady(const TriangleMesh& mesh, bool lit);
// Draws the backdrop and leaves lighting on.
void drawBackdrop(const TriangleMesh& mesh, const Backdrop& backdrop);

// The zoom-dependent backdrop distance.
inline float zoomDistance(float fieldOfView) { return fieldOfView / 450.0f; }

} // namespace polyfold::detail
