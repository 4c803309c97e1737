#include "render/GlArrays.h"

#include "render/CoverageCull.h"
#include "render/FrameCache.h"
#include "render/MeshChecks.h"

#include <algorithm>
#include <cstdint>

#include <GL/gl.h>
#include <GL/glext.h>

namespace polyfold::detail {
namespace {

// The pointers below are passed with stride 0 and some are reinterpreted, which is right only if
// these records are tightly packed; padding would shift every element after the first.
static_assert(sizeof(Vec3f) == 3 * sizeof(float) && sizeof(Rgb) == 3 * sizeof(float) &&
                  sizeof(Face) == 3 * sizeof(GLuint) && sizeof(Segment) == 6 * sizeof(float) && sizeof(EdgeIndices) == 2 * sizeof(GLuint),
              "records are used directly as GL vertex and index arrays");

// Where the GL reads one array: a buffer object (buffer != 0) from byte
// offset `address`, or client memory at `address`.
struct GlSource {
    GLuint buffer = 0;
    std::uintptr_t address = 0;

    const void* at(std::size_t byteOffset) const { return reinterpret_cast<const void*>(address + byteOffset); }
};

// The array's buffer in the active store when it has a key there, else its
// client memory.
template <typename T>
GlSource sourceOf(GlBufferStore* store, const DrawArray<T>& array, GLenum target)
{
    if (store && array.key.slot != BufferSlot::None && !array.values.empty())
        if (const GLuint buffer = store->bufferFor(array.key, target, std::as_bytes(array.values))) return {buffer, 0};
    return {0, reinterpret_cast<std::uintptr_t>(array.values.data())};
}

template <typename T>
bool present(const DrawArray<T>& array)
{
    return !array.values.empty();
}

// Enables the arrays that are given, pointing at their vertex `first`, and
// disables them again at the end; without a store no buffer is ever bound,
// so the calls are those of GL 1.1.
class VertexArrays {
public:
    VertexArrays(GlBufferStore* store, GlSource positions, const GlSource* normals, const GlSource* colors,
                 std::size_t first = 0)
        : store_(store), normals_(normals != nullptr), colors_(colors != nullptr)
    {
        const std::size_t offset = first * sizeof(Vec3f);
        glEnableClientState(GL_VERTEX_ARRAY);
        bind(positions);
        glVertexPointer(3, GL_FLOAT, 0, positions.at(offset));
        if (normals_) {
            glEnableClientState(GL_NORMAL_ARRAY);
            bind(*normals);
            glNormalPointer(GL_FLOAT, 0, normals->at(offset));
        }
        if (colors_) {
            glEnableClientState(GL_COLOR_ARRAY);
            bind(*colors);
            glColorPointer(3, GL_FLOAT, 0, colors->at(offset));
        }
        if (store_) store_->bind(GL_ARRAY_BUFFER, 0);
    }
    ~VertexArrays()
    {
        if (colors_) glDisableClientState(GL_COLOR_ARRAY);
        if (normals_) glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    VertexArrays(const VertexArrays&) = delete;
    VertexArrays& operator=(const VertexArrays&) = delete;

private:
    void bind(GlSource source) const
    {
        if (store_) store_->bind(GL_ARRAY_BUFFER, source.buffer);
    }

    GlBufferStore* store_;
    bool normals_;
    bool colors_;
};

// Vertices per draw call: a whole number of lines and of triangles, far below
// the int range the GL counts and the rasteriser's vertex offsets live in.
constexpr std::size_t kVerticesPerCall = std::size_t{6} << 20;

// glDrawArrays over `count` consecutive vertices of the arrays (positions are
// consecutive Vec3f), in calls of at most kVerticesPerCall vertices, each
// with the arrays pointing at its first vertex.
template <typename Position>
void drawArraysInCalls(GLenum mode, const DrawArray<Position>& positions, const DrawArray<Vec3f>& normals,
                       const DrawArray<Rgb>& colors, std::size_t count)
{
    GlBufferStore* store = activeBufferStore();
    const GlSource p = sourceOf(store, positions, GL_ARRAY_BUFFER);
    const GlSource n = sourceOf(store, normals, GL_ARRAY_BUFFER);
    const GlSource c = sourceOf(store, colors, GL_ARRAY_BUFFER);
    for (std::size_t first = 0; first < count; first += kVerticesPerCall) {
        VertexArrays arrays(store, p, present(normals) ? &n : nullptr, present(colors) ? &c : nullptr, first);
        glDrawArrays(mode, 0, static_cast<GLsizei>(std::min(kVerticesPerCall, count - first)));
    }
}

// glDrawElements over every index of `indices` (records of unsigned ints)
// into the arrays, in calls of at most kVerticesPerCall indices.
template <typename Index>
void drawElementsInCalls(GLenum mode, const DrawArray<Vec3f>& positions, const DrawArray<Vec3f>& normals,
                         const DrawArray<Rgb>& colors, const DrawArray<Index>& indices)
{
    GlBufferStore* store = activeBufferStore();
    const GlSource p = sourceOf(store, positions, GL_ARRAY_BUFFER);
    const GlSource n = sourceOf(store, normals, GL_ARRAY_BUFFER);
    const GlSource c = sourceOf(store, colors, GL_ARRAY_BUFFER);
    const GlSource i = sourceOf(store, indices, GL_ELEMENT_ARRAY_BUFFER);
    VertexArrays arrays(store, p, present(normals) ? &n : nullptr, present(colors) ? &c : nullptr);
    if (store) store->bind(GL_ELEMENT_ARRAY_BUFFER, i.buffer);
    const std::size_t count = indices.values.size_bytes() / sizeof(GLuint);
    for (std::size_t first = 0; first < count; first += kVerticesPerCall)
        glDrawElements(mode, static_cast<GLsizei>(std::min(kVerticesPerCall, count - first)), GL_UNSIGNED_INT,
                       i.at(first * sizeof(GLuint)));
    if (store) store->bind(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The drawable faces in index order: the mesh's own array when every face is
// drawable, else a compacted copy in `storage`.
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

} // namespace

// The previous state is not saved: the destructor turns lighting on unconditionally, so a nested
// object would end the unlit stretch of the outer one early.
LightingOff::LightingOff() { glDisable(GL_LIGHTING); }
LightingOff::~LightingOff() { glEnable(GL_LIGHTING); }

void setColor(Rgb c) { glColor3f(c.r, c.g, c.b); }

// The triangles of a large draw that may colour a pixel in this frame
// (render/CoverageCull.h), rebuilt on every draw.
thread_local std::vector<Face> coveringTriangles;

void drawIndexedTriangles(const DrawArray<Vec3f>& positions, const DrawArray<Vec3f>& normals,
                          const DrawArray<Rgb>& colors, const DrawArray<Face>& faces)
{
    if (faces.values.empty()) return;
    if (const std::optional<PixelGrid> grid = cullingGrid(faces.values.size())) {
        keepCoveringFaces(*grid, positions.values, faces.values, coveringTriangles);
        if (!coveringTriangles.empty())
            drawElementsInCalls(GL_TRIANGLES, positions, normals, colors, DrawArray<Face>(coveringTriangles));
        return;
    }
    drawElementsInCalls(GL_TRIANGLES, positions, normals, colors, faces);
}

DrawArray<Face> keptDrawableFaces(const TriangleMesh& mesh)
{
    // Values only (see drawBackdrop): whether every face is drawable, else
    // the drawable ones.
    struct Drawable {
        std::vector<Face> storage;
        bool all = false;
    };
    thread_local FrameCache<Drawable> cache;
    const Drawable& drawable = cache.get(mesh, 0.0f, [&](Drawable& d) {
        d.storage.clear();
        d.all = drawableFaces(mesh, d.storage).data() == mesh.faces.data();
    });
    return {drawable.all ? std::span<const Face>(mesh.faces) : std::span<const Face>(drawable.storage),
            keptFor(BufferSlot::DrawableFaces, mesh)};
}

void drawTriangleSoup(const DrawArray<Vec3f>& corners, const DrawArray<Vec3f>& normals, const DrawArray<Rgb>& colors,
                      const SoupOrigin& origin)
{
    if (corners.values.empty()) return;
    const std::optional<PixelGrid> grid =
        origin.faces.size() * 3 == corners.values.size() ? cullingGrid(origin.faces.size()) : std::nullopt;
    if (grid) {
        keepCoveringCorners(*grid, origin.positions, origin.faces, coveringTriangles);
        if (!coveringTriangles.empty())
            drawElementsInCalls(GL_TRIANGLES, corners, normals, colors, DrawArray<Face>(coveringTriangles));
        return;
    }
    drawArraysInCalls(GL_TRIANGLES, corners, normals, colors, corners.values.size());
}

void drawIndexedLines(const DrawArray<Vec3f>& positions, const DrawArray<EdgeIndices>& edges)
{
    if (edges.values.empty()) return;
    drawElementsInCalls(GL_LINES, positions, {}, {}, edges);
}

void drawLineSegments(std::span<const Segment> segments, std::span<const Rgb> colors)
{
    if (segments.empty()) return;
    drawArraysInCalls(GL_LINES, DrawArray<Segment>(segments), {}, DrawArray<Rgb>(colors), segments.size() * 2);
}

void drawPointArray(const DrawArray<Vec3f>& points)
{
    if (points.values.empty()) return;
    drawArraysInCalls(GL_POINTS, points, {}, {}, points.values.size());
}

void drawFacesWithFaceNormals(const TriangleMesh& mesh, float distance)
{
    struct Soup {
        std::vector<Vec3f> positions;  // per vertex, pushed back (empty at distance 0)
        std::vector<Vec3f> corners;
        std::vector<Vec3f> normals;
    };
    // The flat surface and the pushed-back backdrop each keep their own.
    thread_local FrameCache<Soup> surface, backdrop;
    const std::span<const Face> faces = keptDrawableFaces(mesh).values;
    const Soup& soup = (distance == 0.0f ? surface : backdrop).get(mesh, distance, [&](Soup& s) {
        s.positions.clear();
        if (distance != 0.0f)
            for (int v = 0; v < mesh.vertexCount; ++v)
                s.positions.push_back(mesh.vertices[v] - distance * mesh.vertexNormals[v]);
        const std::span<const Vec3f> at = distance == 0.0f ? std::span<const Vec3f>(mesh.vertices) : s.positions;
        s.corners.clear();
        s.normals.clear();
        s.corners.reserve(faces.size() * 3);
        s.normals.reserve(faces.size() * 3);
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& face = mesh.faces[f];
            if (!isDrawable(face, mesh.vertexCount)) continue;
            for (int v : face) {
                s.corners.push_back(at[v]);
                s.normals.push_back(mesh.faceNormals[f]);
            }
        }
    });
    const bool pushed = distance != 0.0f;
    drawTriangleSoup({soup.corners, keptFor(pushed ? BufferSlot::BackdropCorners : BufferSlot::SurfaceCorners, mesh, distance)},
                     {soup.normals, keptFor(pushed ? BufferSlot::BackdropCornerNormals : BufferSlot::SurfaceCornerNormals, mesh, distance)},
                     {}, {pushed ? std::span<const Vec3f>(soup.positions) : std::span<const Vec3f>(mesh.vertices), faces});
}

bool backdropReady(const TriangleMesh& mesh, bool lit)
{
    return hasGeometry(mesh) && sizedFor(mesh.vertexNormals, mesh.vertexCount) &&
           (!lit || sizedFor(mesh.faceNormals, mesh.faceCount));
}

void drawBackdrop(const TriangleMesh& mesh, const Backdrop& backdrop)
{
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
        };
        thread_local FrameCache<Moved> cache;
        const Moved& moved = cache.get(mesh, backdrop.distance, [&](Moved& m) {
            m.vertices.resize(mesh.vertices.size());
            for (std::size_t v = 0; v < m.vertices.size(); ++v)
                m.vertices[v] = mesh.vertices[v] - backdrop.distance * mesh.vertexNormals[v];
        });
        drawIndexedTriangles({moved.vertices, keptFor(BufferSlot::BackdropPositions, mesh, backdrop.distance)}, {}, {},
                             keptDrawableFaces(mesh));
    }
}

} // namespace polyfold::detail
