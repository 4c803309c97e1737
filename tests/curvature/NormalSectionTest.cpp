#include "curvature/NormalSection.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace polyfold {
namespace {

struct QuadraticCase {
    double c, g, k;  // f(s) = c + g s + k s^2 along the section
    double h1, h2;   // side 1 at s = h1, side 2 at s = -h2
};

class SectionDerivative : public ::testing::TestWithParam<QuadraticCase> {};

TEST_P(SectionDerivative, ExactForQuadratics)
{
    const QuadraticCase& q = GetParam();
    auto f = [&](double s) { return q.c + q.g * s + q.k * s * s; };
    EXPECT_NEAR(sectionDerivative(f(0), f(q.h1), q.h1, f(-q.h2), q.h2), q.g, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionDerivative,
                         ::testing::Values(QuadraticCase{0, 1, 0, 1, 1}, QuadraticCase{2, -3, 5, 0.5, 2},
                                           QuadraticCase{-1, 0, 4, 0.1, 0.3},
                                           QuadraticCase{7, 0.25, -2, 3, 0.2}));

// Sections through the centre of the flat hexagon fan (ring 1..6, vertex 1 at
// +x, counter-clockwise about +z). The value of each vertex is its index, so
// a sample reads back where it landed.
struct FanSectionCase {
    std::string name;
    Vec3d direction;
    double f1, h1;  // expected towards +direction
    double f2, h2;  // expected towards -direction
};

class FanSection : public ::testing::TestWithParam<FanSectionCase> {};

TEST_P(FanSection, FindsBothSidesWhereTheyLie)
{
    const FanSectionCase& c = GetParam();
    TriangleMesh mesh = testing::makeHexagonFan();
    const NormalSection s =
        sectionCrossings(mesh, {{0, 0, 0}, {0, 0, 1}, c.direction, mesh.vertexRing[0]});
    ASSERT_TRUE(s.complete);
    auto value = [](const SectionSample& x) { return x.weightA * x.a + x.weightB * x.b; };
    EXPECT_NEAR(value(s.side[0]), c.f1, 1e-6);
    EXPECT_NEAR(s.side[0].distance, c.h1, 1e-6);
    EXPECT_NEAR(value(s.side[1]), c.f2, 1e-6);
    EXPECT_NEAR(s.side[1].distance, c.h2, 1e-6);
}

const double kHalfSqrt3 = std::sqrt(3.0) / 2;

// Along x the plane runs through ring vertices 1 and 4 themselves: each is the
// end of one crossing edge and the start of the next, and must still land on
// its own side.
INSTANTIATE_TEST_SUITE_P(
    Directions, FanSection,
    ::testing::Values(FanSectionCase{"throughVertices", {1, 0, 0}, 1, 1, 4, 1},
                      FanSectionCase{"throughEdges", {0, 1, 0}, 2.5, kHalfSqrt3, 5.5, kHalfSqrt3},
                      FanSectionCase{"reversed", {0, -1, 0}, 5.5, kHalfSqrt3, 2.5, kHalfSqrt3}),
    [](const auto& info) { return info.param.name; });

TEST(FanSection, RingOnOneSideOfThePlaneIsIncomplete)
{
    // A folded neighbourhood whose ring lies wholly at y > 0 of the vertex.
    TriangleMesh mesh = testing::meshFrom({{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {-1, 1, 0}}, {{1, 2, 3}});
    const std::vector<int> ring = {1, 2, 3};
    const NormalSection s = sectionCrossings(mesh, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, ring});
    EXPECT_FALSE(s.complete);
}

} // namespace
} // namespace polyfold
