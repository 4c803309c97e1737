/*
 * Checks the squared distance from a point to a triangle and from a point to a segment against
 * values worked out by hand. Each check is one parameterised test whose cases put the nearest
 * point inside, on an edge or at a corner, and include shapes that have collapsed to a line or a
 * point. Both suites draw on the same three corner constants.
 */
#include "analysis/TriangleDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace polyfold {
namespace {

struct DistanceCase {
    std::string name;
    Vec3d v0, v1, v2, p;
    double expected;  // squared distance
};

class PointTriangle : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(PointTriangle, SquaredDistanceIsTheHandComputedOne)
{
    const DistanceCase& c = GetParam();
    const double d2 = pointTriangleDistance2(c.v0, c.v1, c.v2, c.p);
    // A triangle without area invites a division by zero, so a NaN or an infinity is reported here
    // by itself, before the comparison.
    EXPECT_TRUE(std::isfinite(d2));
    EXPECT_NEAR(d2, c.expected, 1e-12);
}

// The unit right triangle in z = 0, counter-clockwise and clockwise.
const Vec3d O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0};

// For "beyondCornerV1" the nearest point is (1,0,0), so the offset (2,-1,0) gives 4 + 1 = 5. With
// all corners at (1,0,0) only that point is left, and the offset (0,2,2) gives 8.
INSTANTIATE_TEST_SUITE_P(
    Regions, PointTriangle,
    ::testing::Values(
        DistanceCase{"aboveInterior", O, X, Y, {0.25, 0.25, 2.0}, 4.0},
        DistanceCase{"belowInteriorClockwise", O, Y, X, {0.25, 0.25, -3.0}, 9.0},
        DistanceCase{"onTheHypotenuse", O, X, Y, {0.5, 0.5, 1.0}, 1.0},
        DistanceCase{"atACorner", O, X, Y, {1.0, 0.0, 0.0}, 0.0},
        DistanceCase{"beyondEdgeV0V1", O, X, Y, {0.5, -2.0, 1.0}, 5.0},
        DistanceCase{"beyondTheHypotenuse", O, X, Y, {1.0, 1.0, 0.0}, 0.5},
        DistanceCase{"beyondCornerV1", O, X, Y, {3.0, -1.0, 0.0}, 5.0},
        DistanceCase{"beyondCornerV0", O, X, Y, {-1.0, -1.0, 1.0}, 3.0},
        DistanceCase{"collinearCorners", O, X, {2, 0, 0}, {1.0, 1.0, 1.0}, 2.0},
        DistanceCase{"allCornersTogether", X, X, X, {1.0, 2.0, 2.0}, 8.0}),
    [](const auto& info) { return info.param.name; });

struct SegmentCase {
    std::string name;
    Vec3d s0, s1, p;
    double expected;
};

class PointSegment : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(PointSegment, SquaredDistanceIsTheHandComputedOne)
{
    const SegmentCase& c = GetParam();
    EXPECT_NEAR(pointSegmentDistance2(c.s0, c.s1, c.p), c.expected, 1e-12);
}

// Past the end the foot of the perpendicular is clamped to (2,0,0), so (4,0,1) gives 4 + 1 = 5.
// The zero-length case has no direction to project on and must give the distance to its single
// point, 9 + 16 = 25.
INSTANTIATE_TEST_SUITE_P(
    Regions, PointSegment,
    ::testing::Values(SegmentCase{"beforeTheStart", O, {2, 0, 0}, {-1, 1, 0}, 2.0},
                      SegmentCase{"besideTheMiddle", O, {2, 0, 0}, {1.5, 3, 0}, 9.0},
                      SegmentCase{"pastTheEnd", O, {2, 0, 0}, {4, 0, 1}, 5.0},
                      SegmentCase{"zeroLength", X, X, {1, 3, 4}, 25.0}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace polyfold
