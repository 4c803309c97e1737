/*
 * Checks the camera's matrices and the lighting against what OpenGL itself holds. Tests set up the
 * view, read the matrix or light state back from the context and compare it with values derived by
 * hand or with the camera's own arithmetic. The GL matrices are column-major with 16 entries,
 * while Matrix3 is row-major with 9, so comparisons swap the index order. Random trials use fixed
 * seeds and repeat identically.
 */
#include "render/ViewSetup.h"
#include "tests/render/GlFixture.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <random>

namespace polyfold::testing {
namespace {

using ViewSetup = GlFixture;

// Needs a current GL context, so only the tests on the fixture can call it.
std::array<double, 16> current(GLenum which)
{
    std::array<double, 16> m{};
    glGetDoublev(which, m.data());
    return m;
}

// Column-major 4x4 times (p, 1).
Vec3d transform(const std::array<double, 16>& m, Vec3d p)
{
    // The fourth row is left out and no division by w takes place. That is right for model-view
    // matrices, whose last row is (0, 0, 0, 1), but not for a projection.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

void expectNear(Vec3d a, Vec3d b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ViewCamera, StartsAtTheViewsInitialValues)
{
    const ViewCamera c;
    EXPECT_EQ(c.eye, (Vec3d{26, -48, 40}));
    EXPECT_EQ(c.center, (Vec3d{0, 0, 0}));
    EXPECT_EQ(c.fieldOfView, 22.5f);
    // The horizontal length of the eye position: 26 * 26 + 48 * 48 = 2980. Axis 1 is the
    // horizontal view direction (-26, 48) and axis 2 its perpendicular (48, 26), both divided by
    // this length.
    const double d = std::sqrt(2980.0);
    EXPECT_NEAR(c.rotationAxes[0].x, -26 / d, 1e-7);
    EXPECT_NEAR(c.rotationAxes[0].y, 48 / d, 1e-7);
    EXPECT_NEAR(c.rotationAxes[1].x, 48 / d, 1e-7);
    EXPECT_NEAR(c.rotationAxes[1].y, 26 / d, 1e-7);
    EXPECT_EQ(c.rotationAxes[2], (Vec3f{0, 0, 1}));
    // Axis 2 is the camera's right, axis 3 world z.
    expectNear(c.rightVector(), static_cast<Vec3d>(c.rotationAxes[1]), 1e-6);
    const Vec3d up = c.upVector();
    EXPECT_NEAR(dot(up, c.center - c.eye), 0.0, 1e-12);
    EXPECT_GT(up.z, 0.0);
    EXPECT_NEAR(up.x * 48 + up.y * 26, 0.0, 1e-12);  // no sideways tilt
}

TEST_F(ViewSetup, ProjectionIsTheSpecifiedPerspective)
{
    camera.fieldOfView = 30.0f;
    setupProjection(200, 100, camera);
    const auto p = current(GL_PROJECTION_MATRIX);
    const double f = 1.0 / std::tan(15.0 * std::numbers::pi / 180.0);
    // The aspect ratio 200 / 100 = 2 halves the first entry. The depth terms belong to a near
    // plane at 10 and a far plane at 4000: the sum is 4010, the difference 3990 and twice the
    // product 80000.
    const double expected[16] = {f / 2, 0, 0, 0, 0, f, 0, 0, 0, 0, -4010.0 / 3990.0, -1, 0, 0, -80000.0 / 3990.0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p[i], expected[i], 1e-5) << i;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
}

TEST_F(ViewSetup, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ)
{
    setupProjection(200, 100, camera);
    const auto m = current(GL_MODELVIEW_MATRIX);
    const double distance = std::sqrt(26.0 * 26 + 48 * 48 + 40 * 40);
    expectNear(transform(m, camera.eye), {0, 0, 0}, 1e-4);
    expectNear(transform(m, camera.center), {0, 0, -distance}, 1e-4);
    // World z projects onto the screen's up direction, with no roll.
    const Vec3d z = transform(m, {0, 0, 1}) - transform(m, {0, 0, 0});
    EXPECT_NEAR(z.x, 0.0, 1e-6);
    // The view looks down at a slant, so a unit step along world z appears shortened to sqrt(2980)
    // / sqrt(4580), about 0.807.
    EXPECT_NEAR(z.y, std::sqrt(26.0 * 26 + 48 * 48) / distance, 1e-6);
}

// A height of 0 would divide the aspect ratio by zero, and a field of view of 0 would make the
// cotangent of its half infinite. Both are passed at once.
TEST_F(ViewSetup, ZeroHeightAndDegenerateFieldOfViewKeepTheMatrixFinite)
{
    camera.fieldOfView = 0.0f;
    setupProjection(200, 0, camera);
    for (double v : current(GL_PROJECTION_MATRIX)) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ViewSetup, RotationMatrixIsTheRotationGlRotateApplies)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 10; ++trial) {
        // The axis is not of unit length. glRotated normalizes it, so rotationMatrix has to do the
        // same to agree.
        const Vec3d axis{u(random), u(random), u(random)};
        const double degrees = 180.0 * u(random);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(degrees, axis.x, axis.y, axis.z);
        const auto gl = current(GL_MODELVIEW_MATRIX);
        const Matrix3 r = rotationMatrix(axis, degrees * std::numbers::pi / 180.0);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) EXPECT_NEAR(r[row * 3 + col], gl[col * 4 + row], 1e-6);  // GL keeps floats
    }
}

TEST_F(ViewSetup, ToModelCoordinatesInvertsTheModelTransform)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    std::uniform_real_distribution<float> shift(-30.0f, 30.0f);
    for (int trial = 0; trial < 20; ++trial) {
        camera.rotationAngles = {angle(random), angle(random), angle(random)};
        camera.translation = {shift(random), shift(random), shift(random)};
        glMatrixMode(GL_MODELVIEW);
        // applyModelTransform multiplies onto the current matrix, so starting from the identity
        // leaves the model transform alone in the matrix read back.
        glLoadIdentity();
        applyModelTransform(camera);
        const auto forward = current(GL_MODELVIEW_MATRIX);
        const Vec3d p{shift(random), shift(random), shift(random)};
        expectNear(camera.toModelCoordinates(transform(forward, p)), p, 1e-4);
    }
}

TEST(ViewCamera, MatrixProductAndVector)
{
    const Matrix3 a{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A permutation matrix, so the product only reorders the columns of a: row (1, 2, 3) becomes
    // (3, 1, 2). Multiplying in the wrong order would reorder the rows instead and fail.
    const Matrix3 b{0, 1, 0, 0, 0, 1, 1, 0, 0};
    const Matrix3 ab = matrixProduct(a, b);
    EXPECT_EQ(ab, (Matrix3{3, 1, 2, 6, 4, 5, 9, 7, 8}));
    EXPECT_EQ(matrixTimesVector(a, {1, 0, -1}), (Vec3d{-2, -2, -2}));
}

TEST_F(ViewSetup, LightingModesColourTheLights)
{
    const struct {
        LightingMode mode;
        float light0[3];
        float light1[3];
    } cases[] = {{LightingMode::Rgb, {1, 0, 0}, {0, 1, 0}},
                 {LightingMode::Red, {1, 0, 0}, {0.4f, 0.4f, 0.4f}},
                 {LightingMode::Green, {0, 1, 0}, {0.4f, 0.4f, 0.4f}},
                 {LightingMode::Blue, {0, 0, 1}, {0.4f, 0.4f, 0.4f}}};
    for (const auto& c : cases) {
        setupLighting(c.mode);
        GLfloat d0[4], d1[4], s3[4], position[4];
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, d0);
        glGetLightfv(GL_LIGHT1, GL_SPECULAR, d1);
        glGetLightfv(GL_LIGHT3, GL_SPECULAR, s3);
        glGetLightfv(GL_LIGHT5, GL_POSITION, position);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(d0[k], c.light0[k]) << static_cast<int>(c.mode);
            EXPECT_FLOAT_EQ(d1[k], c.light1[k]) << static_cast<int>(c.mode);
            // Light 3 repeats the colour of light 0, while light 1 has a colour of its own in Rgb
            // mode and grey in the others.
            EXPECT_FLOAT_EQ(s3[k], c.light0[k]) << static_cast<int>(c.mode);
        }
        EXPECT_FLOAT_EQ(position[0], -16.0f);  // identity model-view in this fixture
        // A w of 0 makes the light directional: the position is a direction, and distance plays no
        // part.
        EXPECT_FLOAT_EQ(position[3], 0.0f);
    }
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 3.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT5));
}

} // namespace
} // namespace polyfold::testing
