/*
 * Renders one frame at a time into an off-screen 200 x 150 OpenGL context and answers questions
 * about its colours. SetUp prepares the shared context before each test; renderFrame stores the
 * pixels read back, and the lookups by pixel or model point read that copy. Model points are
 * projected with the present camera, so a test that changes the camera must render again before it
 * looks one up.
 */
#include "tests/render/GlFixture.h"

#include "render/ViewSetup.h"
#include "tests/support/MeshGenerators.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

namespace polyfold::testing {

std::unique_ptr<HeadlessContext> GlFixture::context;

void GlFixture::SetUpTestSuite()
{
    // Google Test calls this once per suite, so the tests of a suite share one context, and SetUp
    // has to put back the lighting, model-view matrix and camera between them.
    if (!context) context = std::make_unique<HeadlessContext>(width, height);
}

void GlFixture::TearDownTestSuite() { context.reset(); }

void GlFixture::prepareView(HeadlessContext& gl)
{
    gl.makeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setupLighting(LightingMode::Rgb);
}

std::vector<std::uint8_t> GlFixture::frameIn(HeadlessContext& gl, const ViewCamera& camera,
                                             const std::function<void()>& draw)
{
    setupProjection(gl.width(), gl.height(), camera);
    beginSceneFrame(camera);
    draw();
    endSceneFrame();
    glFinish();
    return gl.readPixels();
}

void GlFixture::SetUp()
{
    prepareView(*context);
    camera = ViewCamera{};
    pixels.clear();
}

void GlFixture::renderFrame(const std::function<void()>& draw) { pixels = frameIn(*context, camera, draw); }

Pixel GlFixture::pixelAt(int x, int y) const
{
    // Each channel is at least 1000 away from a real one, so closestAround at the window border
    // prefers a pixel inside.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1000, -1000, -1000};
    // Four bytes per pixel, rows from the top: (10, 2) starts at byte (2 * 200 + 10) * 4 = 1640. A
    // frame must have been rendered first, as SetUp empties the buffer.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

std::array<int, 2> GlFixture::screenOf(Vec3f p) const
{
    setupProjection(width, height, camera);
    glPushMatrix();
    applyModelTransform(camera);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    GLdouble x, y, z;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    // gluProject counts y from the bottom, the pixel buffer from the top: window y 75.3 gives row
    // 150 - 1 - 75 = 74.
    return {static_cast<int>(x), height - 1 - static_cast<int>(y)};
}

Pixel GlFixture::pixelOf(Vec3f p) const
{
    const auto [x, y] = screenOf(p);
    return pixelAt(x, y);
}

Pixel GlFixture::closestAround(Vec3f p, Pixel expected) const
{
    const auto [x, y] = screenOf(p);
    Pixel best = pixelAt(x, y);
    auto distance = [&](Pixel a) {
        return std::abs(a.r - expected.r) + std::abs(a.g - expected.g) + std::abs(a.b - expected.b);
    };
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (distance(pixelAt(x + dx, y + dy)) < distance(best)) best = pixelAt(x + dx, y + dy);
    return best;
}

::testing::AssertionResult near(Pixel a, Pixel e, int tolerance)
{
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") expected (" << e.r
                                         << ", " << e.g << ", " << e.b << ")";
}

Pixel toPixel(double r, double g, double b)
{
    // Adding 0.5 before the cut rounds to the nearest level: 0.25 gives 63.75, hence 64 and not
    // 63.
    return {static_cast<int>(r * 255.0 + 0.5), static_cast<int>(g * 255.0 + 0.5), static_cast<int>(b * 255.0 + 0.5)};
}

Vec3f centroid(const TriangleMesh& m, int f)
{
    const Face& face = m.faces[f];
    return (m.vertices[face[0]] + m.vertices[face[1]] + m.vertices[face[2]]) / 3.0f;
}

Vec3f midpoint(const TriangleMesh& m, int a, int b) { return (m.vertices[a] + m.vertices[b]) * 0.5f; }

bool isLit(Pixel p) { return !near(p, white, 10) && !near(p, black, 10); }

TriangleMesh normalizedGrid()
{
    TriangleMesh mesh = makeGrid(4, 4, 1.0);
    mesh.normalize();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

} // namespace polyfold::testing
