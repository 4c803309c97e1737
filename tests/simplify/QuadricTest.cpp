#include "simplify/Quadric.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace polyfold;

namespace {

TEST(Quadric, ErrorIsTheSquaredDistanceToThePlane)
{
    // The plane x + 2y + 2z = 3 with unit normal (1, 2, 2) / 3.
    const Vec3d n{1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0};
    const Quadric q = planeQuadric(n, -1.0);
    const struct {
        Vec3d point;
        double distance;
    } cases[] = {{{1, 1, 0}, 0.0}, {{1, 1, 3}, 2.0}, {{0, 0, 0}, -1.0}, {{-3, -3, -3}, -6.0}};
    for (const auto& c : cases) EXPECT_NEAR(q.error(c.point), c.distance * c.distance, 1e-12);
}

TEST(Quadric, SumsAndScalesComponentwise)
{
    Quadric q = planeQuadric({1, 0, 0}, -1.0) + planeQuadric({0, 1, 0}, 2.0);
    q *= 3.0;
    // 3 ((x - 1)^2 + (y + 2)^2) at (4, 2, 7).
    EXPECT_NEAR(q.error({4, 2, 7}), 3.0 * (9.0 + 16.0), 1e-12);
    EXPECT_NEAR(q.determinant(), 0.0, 1e-15);
}

TEST(Quadric, PlacesTheEdgeAtTheIntersectionOfThreePlanes)
{
    // x = 1, y = -2, x + y + z = 3 (normalised): the only common point is (1, -2, 4).
    const double s = 1.0 / std::sqrt(3.0);
    const Quadric q = planeQuadric({1, 0, 0}, -1.0) + planeQuadric({0, 1, 0}, 2.0) +
                      planeQuadric({s, s, s}, -3.0 * s);
    const EdgePlacement p = placeEdge(q, {0, 0, 0}, {5, 5, 5});
    EXPECT_NEAR(p.target.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.target.y, -2.0f, 1e-5);
    EXPECT_NEAR(p.target.z, 4.0f, 1e-5);
    EXPECT_NEAR(p.cost, 0.0f, 1e-5);
}

TEST(Quadric, SingularQuadricsChooseAmongMidpointAndEnds)
{
    // One plane z = 0: det A = 0, so the candidates are compared.
    const Quadric q = planeQuadric({0, 0, 1}, 0.0);
    const struct {
        const char* name;
        Vec3f a, b, expected;
        float cost;
    } cases[] = {
        // All three on the plane: the tie keeps the midpoint.
        {"tie keeps the midpoint", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.0f},
        // Midpoint at z = 1 (error 1), a at z = 0: a wins.
        {"a strictly better", {0, 0, 0}, {0, 0, 2}, {0, 0, 0}, 0.0f},
        {"b strictly better", {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, 0.0f},
        // Midpoint at z = 2 (4), a at 3 (9), b at 1 (1): b wins.
        {"b beats midpoint", {0, 0, 3}, {4, 0, 1}, {4, 0, 1}, 1.0f},
        // Equal ends, worse midpoint cannot happen on one plane; equal a and
        // midpoint keep the midpoint.
        {"a ties midpoint", {0, 0, 1}, {2, 0, 1}, {1, 0, 1}, 1.0f},
    };
    for (const auto& c : cases) {
        const EdgePlacement p = placeEdge(q, c.a, c.b);
        EXPECT_EQ(p.target, c.expected) << c.name;
        EXPECT_FLOAT_EQ(p.cost, c.cost) << c.name;
    }
}

TEST(Quadric, NearlySingularQuadricBelowTheThresholdUsesTheCandidates)
{
    // Three planes through the origin whose normals almost coincide: det ~ 1e-9.
    const Vec3d n1 = normalized(Vec3d{0, 0, 1});
    const Vec3d n2 = normalized(Vec3d{1e-3, 0, 1});
    const Vec3d n3 = normalized(Vec3d{0, 1e-3, 1});
    const Quadric q = planeQuadric(n1, 0.0) + planeQuadric(n2, 0.0) + planeQuadric(n3, 0.0);
    ASSERT_LT(std::abs(q.determinant()), 1e-6);
    // The minimiser would be the origin too; the candidates give the midpoint
    // (error 0) over the ends (about 1e-6 each).
    const EdgePlacement p = placeEdge(q, {-1, 0.5f, 0}, {1, -0.5f, 0});
    EXPECT_EQ(p.target, (Vec3f{0, 0, 0}));
}

} // namespace
