// Drawing helpers shared by the drawing operations: the lighting switch and
// drawing from vertex arrays (faces, lines, points and the pushed-back
// backdrop of the overlays). Arrays given with a key are read from the
// current context's buffer objects where it has them (render/GlBuffers.h),
// all others from client memory as in GL 1.1.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ColorRamp.h"
#include "render/GlBuffers.h"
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

// An array to draw from, with the key it may be kept under in a buffer
// object while the key holds (no key: client memory only).
template <typename T>
struct DrawArray {
    DrawArray() = default;
    DrawArray(std::span<const T> values, ArrayKey key = {}) : values(values), key(key) {}
    DrawArray(const std::vector<T>& values, ArrayKey key = {}) : values(values), key(key) {}
    std::span<const T> values;
    ArrayKey key;
};

// The key of an array built from `mesh` as it is now.
inline ArrayKey keptFor(BufferSlot slot, const TriangleMesh& mesh, float parameter = 0.0f)
{
    return {slot, mesh.changeStamp.value(), parameter};
}

// Per-vertex arrays indexed by faces; normals and colours may be empty. A
// large draw sends only the triangles that may colour a pixel (same picture,
// render/CoverageCull.h), so its faces are read from client memory then.
void drawIndexedTriangles(const DrawArray<Vec3f>& positions, const DrawArray<Vec3f>& normals,
                          const DrawArray<Rgb>& colors, const DrawArray<Face>& faces);
// The mesh's vertex slots, kept in a buffer while its stamp holds.
inline DrawArray<Vec3f> keptPositions(const TriangleMesh& mesh)
{
    return {mesh.vertices, keptFor(BufferSlot::MeshPositions, mesh)};
}
// The drawable faces in index order (the mesh's own array when every face
// is drawable), found once per change stamp.
DrawArray<Face> keptDrawableFaces(const TriangleMesh& mesh);
// The faces a triangle soup was made from: soup triangle t has the
// corners of faces[t] at `positions` (large soups are culled by these).
struct SoupOrigin {
    std::span<const Vec3f> positions;
    std::span<const Face> faces;
};
// Three corners per triangle; normals and colours empty or one per corner.
void drawTriangleSoup(const DrawArray<Vec3f>& corners, const DrawArray<Vec3f>& normals, const DrawArray<Rgb>& colors,
                      const SoupOrigin& origin);
// Pairs of vertex indices into `positions`.
using EdgeIndices = std::array<int, 2>;
void drawIndexedLines(const DrawArray<Vec3f>& positions, const DrawArray<EdgeIndices>& edges);
// Colours empty or one per end point.
void drawLineSegments(std::span<const Segment> segments, std::span<const Rgb> colors = {});
void drawPointArray(const DrawArray<Vec3f>& points);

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
