// A headless view for drawing tests: one context for the whole test program,
// lit and projected as a freshly created view, with helpers to draw one frame
// and to find where a model point lands on screen.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ViewCamera.h"
#include "render/headless/HeadlessContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace polyfold::testing {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class GlFixture : public ::testing::Test {
public:
    static constexpr int width = 200;
    static constexpr int height = 150;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Makes `gl` current, lit and with the model-view identity, as a fresh view.
    static void prepareView(HeadlessContext& gl);
    // One frame in `gl` (current, prepared): clears, applies the projection
    // and model transform of `camera`, runs `draw`, reads back.
    static std::vector<std::uint8_t> frameIn(HeadlessContext& gl, const ViewCamera& camera,
                                             const std::function<void()>& draw);

protected:
    void SetUp() override;

    // Clears, applies the model transform of `camera`, runs `draw`, reads back.
    void renderFrame(const std::function<void()>& draw);
    // Pixel in top-down coordinates of the last frame.
    Pixel pixelAt(int x, int y) const;
    // Screen position (top-down pixels) of a model point under `camera`.
    std::array<int, 2> screenOf(Vec3f modelPoint) const;
    Pixel pixelOf(Vec3f modelPoint) const;
    // The pixel nearest `expected` within a 3x3 neighbourhood of the point.
    Pixel closestAround(Vec3f modelPoint, Pixel expected) const;

    ViewCamera camera;
    std::vector<std::uint8_t> pixels;

    static std::unique_ptr<HeadlessContext> context;
};

// Colours compare within a few levels.
::testing::AssertionResult near(Pixel actual, Pixel expected, int tolerance = 4);
Pixel toPixel(double r, double g, double b);

constexpr Pixel white{255, 255, 255};
constexpr Pixel black{0, 0, 0};
constexpr Pixel red{255, 0, 0};
constexpr Pixel green{0, 255, 0};
constexpr Pixel blue{0, 0, 255};

Vec3f centroid(const TriangleMesh& mesh, int face);
Vec3f midpoint(const TriangleMesh& mesh, int a, int b);
// Neither the white backdrop nor black: a lit surface.
bool isLit(Pixel p);

// A flat grid of 4 x 4 squares, normalised to 20 units, facing the camera.
TriangleMesh normalizedGrid();

} // namespace polyfold::testing
