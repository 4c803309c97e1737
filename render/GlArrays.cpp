/*
 * Feeds mesh and segment data to OpenGL through client-side vertex arrays. The draw functions
 * return early on empty input, then split the work into bounded calls while a ClientArrays object
 * holds the array state for the duration. drawBackdrop either draws lit corners that carry face
 * normals or unlit shared vertices, and both routes cache their derived arrays per thread under
 * the mesh's change stamp and the distance. Index and array sizes are not checked while drawing,
 * so callers filter faces with drawableFaces and test the mesh with backdropReady first.
 */
#include "render/GlArrays.h"

#include "render/FrameCache.h"
#include "render/MeshChecks.h"

#include <algorithm>

#include <GL/gl.h>

namespace polyfold::detail {
namespace {

// The pointers below are passed with stride 0 and some are reinterpreted, which is right only if
// these records are tightly packed; padding would shift every element after the first.
static_assert(sizeof(Vec3f) == 3 * sizeof(float) && sizeof(Rgb) == 3 * sizeof(float) &&
                  sizeof(Face) == 3 * sizeof(GLuint) && sizeof(Segment) == 6 * sizeof(float) && sizeof(EdgeIndices) == 2 * sizeof(GLuint),
              "records are used directly as GL vertex and index arrays");

// Enables the client arrays that are given, disables them again at the end.
class ClientArrays {
public:
    // GL keeps the pointers and reads through them at the draw call, so the arrays must outlive
    // the draws made under this object. Without a colour array the current colour from setColor
    // applies.
    ClientArrays(const void* positions, const void* normals, const void* colors)
        : normals_(normals != nullptr), colors_(colors != nullptr)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions);
        if (normals_) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, normals);
        }
        if (colors_) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, 0, colors);
        }
    }
    // An array left enabled would make a later draw read through a pointer whose memory may be
    // gone.
    ~ClientArrays()
    {
        if (colors_) glDisableClientState(GL_COLOR_ARRAY);
        if (normals_) glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    ClientArrays(const ClientArrays&) = delete;
    ClientArrays& operator=(const ClientArrays&) = delete;

private:
    bool normals_;
    bool colors_;
};

// Emptiness decides, not the pointer: an empty span may still carry a non-null address, which
// would enable an array with nothing in it.
template <typename T>
const T* dataOrNull(std::span<const T> s)
{
    return s.empty() ? nullptr : s.data();
}

// Vertices per draw call: a whole number of lines and of triangles, far below
// the int range the GL counts and the rasteriser's vertex offsets live in.
constexpr std::size_t kVerticesPerCall = std::size_t{6} << 20;

// glDrawArrays over `count` consecutive vertices of the arrays, in calls of
// at most kVerticesPerCall vertices, each with the arrays' pointers moved to
// its first vertex.
template <typename Position>
void drawArraysInCalls(GLenum mode, const Position* positions, const Vec3f* normals, const Rgb* colors,
                       std::size_t count)
{
    // For 10,000,000 vertices this makes two calls, of 6,291,456 and 3,708,544. Since the pointers
    // move, each call starts again at vertex 0.
    for (std::size_t first = 0; first < count; first += kVerticesPerCall) {
        const std::size_t n = std::min(kVerticesPerCall, count - first);
        // The cast makes `first` count single vertices even when Position is Segment, which holds
        // two of them.
        ClientArrays arrays(reinterpret_cast<const Vec3f*>(positions) + first, normals ? normals + first : nullptr,
                            colors ? colors + first : nullptr);
        glDrawArrays(mode, 0, static_cast<GLsizei>(n));
    }
}

// glDrawElements over `count` indices, in calls of at most kVerticesPerCall.
void drawElementsInCalls(GLenum mode, const unsigned* indices, std::size_t count)
{
    // Only the index pointer advances. The indices refer to the whole position array, so the
    // vertex pointers set by the caller stay in place.
    for (std::size_t first = 0; first < count; first += kVerticesPerCall) {
        const std::size_t n = std::min(kVerticesPerCall, count - first);
        glDrawElements(mode, static_cast<GLsizei>(n), GL_UNSIGNED_INT, indices + first);
    }
}

} // namespace

// The previous state is not saved: the destructor turns lighting on unconditionally, so a nested
// object would end the unlit stretch of the outer one early.
LightingOff::LightingOff() { glDisable(GL_LIGHTING); }
LightingOff::~LightingOff() { glEnable(GL_LIGHTING); }

void setColor(Rgb c) { glColor3f(c.r, c.g, c.b); }

// The returned span points into the mesh or into `storage`, so it is valid only while that one
// lives unchanged.
std::span<const Face> drawableFaces(const TriangleMesh& mesh, std::vector<Face>& storage)
{
    const int n = mesh.faceCount;
    int f = 0;
    while (f < n && isDrawable(mesh.faces[f], mesh.vertexCount)) ++f;
    // Nothing was rejected, so no copy is made and `storage` keeps whatever it held before.
    if (f == n) return mesh.faces;
    // The first f faces have already passed the test and are copied as a block; face f is the
    // first that failed, and the loop skips it along with later failures.
    storage.assign(mesh.faces.begin(), mesh.faces.begin() + f);
    for (; f < n; ++f)
        if (isDrawable(mesh.faces[f], mesh.vertexCount)) storage.push_back(mesh.faces[f]);
    return storage;
}

void drawIndexedTriangles(const Vec3f* positions, const Vec3f* normals, const Rgb* colors,
                          std::span<const Face> faces)
{
    if (faces.empty()) return;
    ClientArrays arrays(positions, normals, colors);
    drawElementsInCalls(GL_TRIANGLES, reinterpret_cast<const unsigned*>(faces.data()), faces.size() * 3);
}

void drawTriangleSoup(std::span<const Vec3f> corners, std::span<const Vec3f> normals, std::span<const Rgb> colors)
{
    if (corners.empty()) return;
    drawArraysInCalls(GL_TRIANGLES, corners.data(), dataOrNull(normals), dataOrNull(colors), corners.size());
}

void drawIndexedLines(const Vec3f* positions, std::span<const EdgeIndices> edges)
{
    if (edges.empty()) return;
    ClientArrays arrays(positions, nullptr, nullptr);
    drawElementsInCalls(GL_LINES, reinterpret_cast<const unsigned*>(edges.data()), edges.size() * 2);
}

// Each segment supplies two consecutive vertices, so a colour array needs twice as many entries as
// there are segments.
void drawLineSegments(std::span<const Segment> segments, std::span<const Rgb> colors)
{
    if (segments.empty()) return;
    drawArraysInCalls(GL_LINES, segments.data(), nullptr, dataOrNull(colors), segments.size() * 2);
}

void drawPointArray(std::span<const Vec3f> points)
{
    if (points.empty()) return;
    drawArraysInCalls(GL_POINTS, points.data(), nullptr, nullptr, points.size());
}

// Corners are written out per face because an indexed vertex has a single normal, while
// neighbouring faces need different ones at a shared corner. faceNormals must match the faces.
void drawFacesWithFaceNormals(const TriangleMesh& mesh, float distance)
{
    struct Soup {
        std::vector<Vec3f> corners;
        std::vector<Vec3f> normals;
    };
    // The flat surface and the pushed-back backdrop each keep their own.
    thread_local FrameCache<Soup> surface, backdrop;
    // With a single cache, a frame drawing both distance 0 and another distance would change the
    // key each time and rebuild both arrays every frame.
    const Soup& soup = (distance == 0.0f ? surface : backdrop).get(mesh, distance, [&](Soup& s) {
        // The cache hands back the arrays of the previous build, so they have to be emptied;
        // clearing keeps their capacity for reuse.
        s.corners.clear();
        s.normals.clear();
        s.corners.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
        s.normals.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& face = mesh.faces[f];
            if (!isDrawable(face, mesh.vertexCount)) continue;
            const Vec3f normal = mesh.faceNormals[f];
            for (int v : face) {
                // The branch on 0 lets a mesh without vertex normals still be drawn flat.
                s.corners.push_back(distance == 0.0f ? mesh.vertices[v] : mesh.vertices[v] - distance * mesh.vertexNormals[v]);
                s.normals.push_back(normal);
            }
        }
    });
    drawTriangleSoup(soup.corners, soup.normals, {});
}

bool backdropReady(const TriangleMesh& mesh, bool lit)
{
    return hasGeometry(mesh) && sizedFor(mesh.vertexNormals, mesh.vertexCount) &&
           (!lit || sizedFor(mesh.faceNormals, mesh.faceCount));
}

void drawBackdrop(const TriangleMesh& mesh, const Backdrop& backdrop)
{
    // The lit route needs lighting on whatever came before, whereas the unlit one gets it back
    // when its LightingOff goes out of scope.
    if (backdrop.lit) {
        glEnable(GL_LIGHTING);
        drawFacesWithFaceNormals(mesh, backdrop.distance);
        return;
    }
    {
        LightingOff unlit;
        setColor(backdrop.color);
        // Values only: a copy of the mesh has the same stamp, and may be the
        // one drawn once the original is gone.
        struct Moved {
            std::vector<Vec3f> vertices;
            std::vector<Face> storage;
            bool allDrawable = false;
        };
        thread_local FrameCache<Moved> cache;
        const Moved& moved = cache.get(mesh, backdrop.distance, [&](Moved& m) {
            m.vertices.resize(mesh.vertices.size());
            for (std::size_t v = 0; v < m.vertices.size(); ++v)
                m.vertices[v] = mesh.vertices[v] - backdrop.distance * mesh.vertexNormals[v];
            // drawableFaces returns the mesh's own array exactly when it dropped nothing, so equal
            // pointers identify that case. The flag must then be obeyed, since `storage` may still
            // hold faces from an earlier build.
            m.allDrawable = drawableFaces(mesh, m.storage).data() == mesh.faces.data();
        });
        drawIndexedTriangles(moved.vertices.data(), nullptr, nullptr,
                             moved.allDrawable ? std::span<const Face>(mesh.faces) : std::span<const Face>(moved.storage));
    }
}

} // namespace polyfold::detail
