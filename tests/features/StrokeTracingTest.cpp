#include "features/StrokeTracing.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

using testing::makeGrid;
using testing::meshFrom;

constexpr double kStep = 0.01;

// The sample of a point of a flat mesh in the plane z = 0.
StrokeSample locate(const TriangleMesh& mesh, double x, double y)
{
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Vec3d p0 = static_cast<Vec3d>(mesh.vertices[mesh.faces[f][0]]);
        const std::optional<FaceIncrement> w = toFaceCoordinates(mesh, f, Vec3d{x, y, 0.0} - p0);
        if (w && w->alpha >= 0.0 && w->beta >= 0.0 && w->alpha + w->beta <= 1.0) return {f, w->alpha, w->beta};
    }
    ADD_FAILURE() << "no face holds (" << x << ", " << y << ")";
    return {};
}

std::vector<Vec3d> constantField(const TriangleMesh& mesh, Vec3d direction)
{
    return std::vector<Vec3d>(mesh.vertexCount, direction);
}

bool sameSample(const StrokeSample& a, const StrokeSample& b)
{
    return a.face == b.face && a.b1 == b.b1 && a.b2 == b.b2;
}

TEST(FacePointPosition, BlendsTheCornersWithTheWeights)
{
    const TriangleMesh mesh = meshFrom({{1, 0, 0}, {3, 0, 0}, {1, 4, 2}}, {{0, 1, 2}});
    const Vec3d p = facePointPosition(mesh, {0, 0.25, 0.5});
    EXPECT_DOUBLE_EQ(p.x, 1.0 * 0.25 + 3.0 * 0.25 + 1.0 * 0.5);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_DOUBLE_EQ(p.z, 1.0);
}

// Out-of-plane vectors show which coordinate plane the solve uses: the
// projection drops the axis of the normal's largest component.
TEST(ToFaceCoordinates, ProjectsAlongTheLargestNormalComponentWithTiesToYThenX)
{
    struct Case {
        const char* name;
        Vec3f p1, p2;  // p0 is the origin
        Vec3d vector;
        double alpha, beta;
    };
    const Case cases[] = {
        // normal along z: (x, y) coordinates, z ignored
        {"z", {2, 0, 0}, {0, 4, 0}, {1, 1, 7}, 0.5, 0.25},
        // normal along x: (y, z) coordinates
        {"x", {0, 2, 0}, {0, 0, 4}, {7, 1, 1}, 0.5, 0.25},
        // normal along y: (z, x) coordinates
        {"y", {0, 0, 2}, {4, 0, 0}, {1, 7, 1}, 0.5, 0.25},
        // normal (-1, -1, 0): x and y tie, y wins, (z, x) reads x = 1
        {"x-y tie", {1, -1, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0},
        // normal (1, 0, 1): x and z tie, x wins, (y, z) sees nothing of (1, 0, 0)
        {"x-z tie", {1, 0, -1}, {0, 1, 0}, {1, 0, 0}, 0.0, 0.0},
        // normal (1, 1, 1): y wins
        {"three-way tie", {1, -1, 0}, {0, 1, -1}, {1, 0, 0}, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = meshFrom({{0, 0, 0}, c.p1, c.p2}, {{0, 1, 2}});
        const std::optional<FaceIncrement> w = toFaceCoordinates(mesh, 0, c.vector);
        ASSERT_TRUE(w.has_value());
        EXPECT_NEAR(w->alpha, c.alpha, 1e-15);
        EXPECT_NEAR(w->beta, c.beta, 1e-15);
    }
}

TEST(ToFaceCoordinates, FailsForAFaceWithoutArea)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    EXPECT_FALSE(toFaceCoordinates(mesh, 0, {1, 0, 0}).has_value());
    mesh.faces[1] = {-1, -1, -1};
    EXPECT_FALSE(toFaceCoordinates(mesh, 1, {1, 0, 0}).has_value());
}

// A 4 x 4 plane of 0.1 squares, a constant field at several angles (so the
// line leaves faces through all three kinds of edge), seed off every grid line.
TEST(TraceFieldLine, ConstantFieldOnAPlaneGivesAStraightSegmentOfLengthOneCentredOnTheSeed)
{
    const TriangleMesh grid = makeGrid(40, 40, 0.1);
    const double seedX = 2.0137, seedY = 1.9871;
    const StrokeSample seed = locate(grid, seedX, seedY);
    for (double degrees : {0.0, 30.0, 90.0, 135.0, 200.0, 290.0}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * std::numbers::pi / 180.0;
        const Vec3d d{std::cos(angle), std::sin(angle), 0.0};
        const std::vector<StrokeSample> line = traceFieldLine(grid, seed, constantField(grid, d));
        ASSERT_GE(line.size(), 101u);

        std::vector<double> along;  // signed distance from the seed along d
        for (const StrokeSample& s : line) {
            const Vec3d p = facePointPosition(grid, s) - Vec3d{seedX, seedY, 0.0};
            EXPECT_NEAR(p.x * d.y - p.y * d.x, 0.0, 1e-9);  // on the line through the seed
            along.push_back(dot(p, d));
        }
        for (std::size_t i = 1; i < along.size(); ++i) {
            EXPECT_GE(along[i], along[i - 1] - 1e-12) << i;
            EXPECT_LE(along[i] - along[i - 1], kStep + 1e-12) << i;
        }
        EXPECT_GE(along.front(), -0.5 - kStep - 1e-9);
        EXPECT_LE(along.front(), -0.5 + 1e-9);
        EXPECT_GE(along.back(), 0.5 - 1e-9);
        EXPECT_LE(along.back(), 0.5 + kStep + 1e-9);

        // Every grid line the segment crosses holds a sample: the exit points.
        for (int axis = 0; axis < 2; ++axis) {
            const double from = (axis == 0 ? seedX : seedY) + along.front() * d[axis];
            const double to = (axis == 0 ? seedX : seedY) + along.back() * d[axis];
            for (int i = 0; i <= 40; ++i) {
                const double gridLine = static_cast<float>(i * 0.1);
                if (gridLine <= std::min(from, to) || gridLine >= std::max(from, to)) continue;
                bool found = false;
                for (const StrokeSample& s : line)
                    found = found || std::fabs(facePointPosition(grid, s)[axis] - gridLine) < 1e-9;
                EXPECT_TRUE(found) << "no sample on grid line " << gridLine << " of axis " << axis;
            }
        }
    }
}

// Directions are lines: a field whose signs alternate from vertex to vertex
// traces the same curve as the constant one.
TEST(TraceFieldLine, OppositeCornerDirectionsAreAlignedBeforeInterpolation)
{
    const TriangleMesh grid = makeGrid(20, 20, 0.1);
    const StrokeSample seed = locate(grid, 1.0137, 0.9871);
    const Vec3d d = normalized(Vec3d{1.0, 0.4, 0.0});
    std::vector<Vec3d> alternating = constantField(grid, d);
    for (int v = 0; v < grid.vertexCount; v += 2) alternating[v] = -d;

    const std::vector<StrokeSample> plain = traceFieldLine(grid, seed, constantField(grid, d));
    const std::vector<StrokeSample> flipped = traceFieldLine(grid, seed, alternating);
    ASSERT_EQ(plain.size(), flipped.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(sameSample(plain[i], flipped[i])) << i;
}

TEST(TraceFieldLine, BackwardHalfComesFirstThenTheStartThenTheForwardHalf)
{
    const TriangleMesh grid = makeGrid(20, 20, 0.1);
    const StrokeSample seed = locate(grid, 1.0137, 0.9871);
    const std::vector<StrokeSample> line = traceFieldLine(grid, seed, constantField(grid, {1, 0, 0}));
    std::size_t startIndex = 0;
    while (startIndex < line.size() && !sameSample(line[startIndex], seed)) ++startIndex;
    ASSERT_LT(startIndex, line.size());
    EXPECT_LT(facePointPosition(grid, line.front()).x, 1.0137 - 0.49);  // backward: against the field
    EXPECT_GT(facePointPosition(grid, line.back()).x, 1.0137 + 0.49);   // forward: along the field
    for (std::size_t i = 0; i < startIndex; ++i) EXPECT_LT(facePointPosition(grid, line[i]).x, 1.0137);
    for (std::size_t i = startIndex + 1; i < line.size(); ++i) EXPECT_GT(facePointPosition(grid, line[i]).x, 1.0137);
}

TEST(TraceFieldLine, EachHalfKeepsAtMostTwoHundredRecords)
{
    const TriangleMesh grid = makeGrid(60, 60, 0.1);
    const StrokeSample seed = locate(grid, 3.0137, 2.9871);
    const std::vector<StrokeSample> line =
        traceFieldLine(grid, seed, constantField(grid, {1, 0, 0}), {.length = 100.0f, .step = 0.01f});
    EXPECT_EQ(line.size(), 401u);
}

TEST(TraceFieldLine, StopsAtTheLastPointBeforeABoundaryEdge)
{
    const TriangleMesh grid = makeGrid(40, 40, 0.1);  // boundary at x = 4
    const StrokeSample seed = locate(grid, 3.8537, 2.0171);
    const std::vector<StrokeSample> line = traceFieldLine(grid, seed, constantField(grid, {1, 0, 0}));
    const double lastX = facePointPosition(grid, line.back()).x;
    EXPECT_LT(lastX, 4.0 - 1e-9);        // no sample on the boundary edge itself
    EXPECT_GT(lastX, 4.0 - kStep);       // but the step from it would leave the mesh
    EXPECT_NEAR(facePointPosition(grid, line.front()).x, 3.8537 - 0.5, kStep);  // backward half is whole
}

// Two faces sharing the edge x = 1: F = (c0, c1, c2), G = (c2, c1, c3). The
// walk starts in F near c2 and crosses into G. In F the direction at c2 is
// aligned to c0; in G it is aligned to c1, which flips it when it disagrees
// with c1's: the motion then turns by more than a right angle at the edge.
TEST(TraceFieldLine, EndsWhereTheFieldTurnsByMoreThanARightAngle)
{
    const TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, -1, 0}, {1, 1, 0}, {2, 0, 0}}, {{0, 1, 2}, {2, 1, 3}});
    const StrokeSample seed{0, 0.2975, 0.6975};  // (0.995, 0.4)
    struct Case {
        const char* name;
        Vec3d atC2;
        bool entersG;
    };
    const Case cases[] = {
        {"direction at c2 against c1's: reverses", normalized(Vec3d{-0.1, 0.995, 0.0}), false},
        {"direction at c2 with c1's: goes on", normalized(Vec3d{0.1, 0.995, 0.0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3d> field{normalized(Vec3d{0.5, 0.866, 0.0}), {1, 0, 0}, c.atC2, {1, 0, 0}};
        const std::vector<StrokeSample> line = traceFieldLine(mesh, seed, field);
        bool inG = false;
        for (const StrokeSample& s : line) inG = inG || s.face == 1;
        EXPECT_EQ(inG, c.entersG);
        if (!c.entersG) {
            // The forward half ends with the exit point on the shared edge.
            EXPECT_EQ(line.back().face, 0);
            EXPECT_NEAR(line.back().b1 + line.back().b2, 1.0, 1e-12);
        }
    }
}

TEST(TraceFieldLine, StartsAndEndsAtTheStartWhenNothingCanBeWalked)
{
    TriangleMesh mesh = makeGrid(2, 2, 1.0);
    const StrokeSample seed{3, 0.2, 0.3};
    struct Case {
        const char* name;
        std::vector<Vec3d> field;
    };
    const Case cases[] = {
        {"zero field", constantField(mesh, {0, 0, 0})},
        {"field along the normal", constantField(mesh, {0, 0, 1})},
        {"field of the wrong size", std::vector<Vec3d>(2, Vec3d{1, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StrokeSample> line = traceFieldLine(mesh, seed, c.field);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_TRUE(sameSample(line[0], seed));
    }
    mesh.faces[3] = {-1, -1, -1};
    EXPECT_EQ(traceFieldLine(mesh, seed, constantField(mesh, {1, 0, 0})).size(), 1u);
}

} // namespace
} // namespace polyfold
