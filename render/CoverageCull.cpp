#include "render/CoverageCull.h"

#include "mesh/Parallel.h"
#include "render/ProcessSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <GL/gl.h>

namespace polyfold {
namespace {

detail::ProcessSwitch& cullSetting()
{
    static detail::ProcessSwitch on("POLYFOLD_COVERAGE_CULL");
    return on;
}

// A corner in window pixels. Not usable when it lies behind the eye, on or
// past the near or far plane (the GL clips the triangle there), or so far
// out that pixel arithmetic in floats would lose the margin.
struct WindowPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool usable = false;
};

WindowPoint toWindow(const detail::PixelGrid& grid, Vec3f p)
{
    const float* m = grid.clip;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    constexpr float inside = 1.0f - 1e-4f;
    if (!(w > 0.0f) || !(std::abs(z) < inside * w)) return {};
    const float* v = grid.viewport;
    const WindowPoint q{v[0] + (x / w + 1.0f) * 0.5f * v[2], v[1] + (y / w + 1.0f) * 0.5f * v[3], true};
    constexpr float farOut = 1e6f;
    return std::abs(q.x) < farOut && std::abs(q.y) < farOut ? q : WindowPoint{};
}

// Candidate centres beyond this many are not looked at one by one: such a
// triangle is drawn.
constexpr long kMostCentresTested = 4;

// Whether some pixel centre of the viewport lies inside the triangle or
// within the margin of it (of every one of its edge lines).
bool mayCover(const detail::PixelGrid& grid, const WindowPoint& a, const WindowPoint& b, const WindowPoint& c)
{
    if (!(a.usable && b.usable && c.usable)) return true;
    const float margin = grid.margin;
    const float* v = grid.viewport;
    // Columns and rows whose centre (i + 0.5) lies in the widened bounds.
    const long i0 = std::max(static_cast<long>(std::ceil(std::min({a.x, b.x, c.x}) - margin - 0.5f)), static_cast<long>(v[0]));
    const long i1 = std::min(static_cast<long>(std::floor(std::max({a.x, b.x, c.x}) + margin - 0.5f)),
                             static_cast<long>(v[0] + v[2]) - 1);
    const long j0 = std::max(static_cast<long>(std::ceil(std::min({a.y, b.y, c.y}) - margin - 0.5f)), static_cast<long>(v[1]));
    const long j1 = std::min(static_cast<long>(std::floor(std::max({a.y, b.y, c.y}) + margin - 0.5f)),
                             static_cast<long>(v[1] + v[3]) - 1);
    if (i1 < i0 || j1 < j0) return false;
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMostCentresTested) return true;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f) return true;
    const float side = area > 0.0f ? 1.0f : -1.0f;
    const WindowPoint* corner[3] = {&a, &b, &c};
    for (long j = j0; j <= j1; ++j)
        for (long i = i0; i <= i1; ++i) {
            const float cx = static_cast<float>(i) + 0.5f;
            const float cy = static_cast<float>(j) + 0.5f;
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) {
                const WindowPoint& p = *corner[e];
                const WindowPoint& q = *corner[(e + 1) % 3];
                const float ex = q.x - p.x;
                const float ey = q.y - p.y;
                inside = side * (ex * (cy - p.y) - ey * (cx - p.x)) >= -margin * std::sqrt(ex * ex + ey * ey);
            }
            if (inside) return true;
        }
    return false;
}

// kept = faceOf(t) for every face t some pixel centre may lie in, in
// order. The corners are taken to the window once per vertex and the faces
// tested in parallel, one flag each; the copy is one pass.
template <typename FaceOf>
void keepCovering(const detail::PixelGrid& grid, std::span<const Vec3f> positions, std::span<const Face> faces,
                  std::vector<Face>& kept, FaceOf faceOf)
{
    thread_local UninitializedVector<WindowPoint> windowStore;
    thread_local UninitializedVector<std::uint8_t> flagStore;
    UninitializedVector<WindowPoint>& window = windowStore;
    UninitializedVector<std::uint8_t>& flags = flagStore;
    window.resize(positions.size());
    flags.resize(faces.size());
    parallelFor(positions.size(), [&](std::size_t v) { window[v] = toWindow(grid, positions[v]); });
    parallelFor(faces.size(), [&](std::size_t t) {
        const Face& f = faces[t];
        flags[t] = mayCover(grid, window[f[0]], window[f[1]], window[f[2]]) ? 1 : 0;
    });
    kept.clear();
    for (std::size_t t = 0; t < faces.size(); ++t)
        if (flags[t]) kept.push_back(faceOf(t));
}

} // namespace

void setCoverageCulling(bool on) { cullSetting().set(on); }

bool coverageCulling() { return cullSetting().on(); }

namespace detail {

std::optional<PixelGrid> cullingGrid(std::size_t triangles)
{
    if (triangles < kCoverageCullMinimum || !coverageCulling()) return std::nullopt;
    GLint renderMode = 0, sampleBuffers = 0, subpixelBits = 0;
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
    if (renderMode != GL_RENDER || polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL ||
        glIsEnabled(GL_POLYGON_SMOOTH) || sampleBuffers != 0)
        return std::nullopt;
    GLdouble projection[16], modelView[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    PixelGrid grid{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelView[column * 4 + k];
            grid.clip[column * 4 + row] = static_cast<float>(sum);
        }
    for (int i = 0; i < 4; ++i) grid.viewport[i] = static_cast<float>(viewport[i]);
    // The GL rounds window positions to 1 / 2^bits of a pixel (at least 4
    // bits); twice that step, and a little for our own float arithmetic.
    grid.margin = std::ldexp(1.0f, -std::clamp(static_cast<int>(subpixelBits), 4, 12)) * 2.0f + 1.0f / 256.0f;
    return grid;
}

void keepCoveringFaces(const PixelGrid& grid, std::span<const Vec3f> positions, std::span<const Face> faces,
                       std::vector<Face>& kept)
{
    keepCovering(grid, positions, faces, kept, [&](std::size_t t) { return faces[t]; });
}

void keepCoveringCorners(const PixelGrid& grid, std::span<const Vec3f> positions, std::span<const Face> faces,
                         std::vector<Face>& kept)
{
    keepCovering(grid, positions, faces, kept, [](std::size_t t) {
        const int first = static_cast<int>(3 * t);
        return Face{first, first + 1, first + 2};
    });
}

} // namespace detail
} // namespace polyfold
