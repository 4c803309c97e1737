#include "features/StrokeMask.h"

#include "curvature/Curvature.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

using testing::makeGrid;
using testing::makeSingleTriangle;
using testing::meshFrom;

constexpr double kPi = std::numbers::pi;

Vec3d rotatedInPlane(Vec3d v, double angle)
{
    return {v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle), v.z};
}

// Two vertices whose normals are the given unit vectors.
TriangleMesh twoNormals(Vec3f from, Vec3f to)
{
    TriangleMesh mesh;
    mesh.vertexNormals = {from, to};
    return mesh;
}

TEST(TransportDirection, RotatesTheTangentPlaneOfOneVertexOntoTheOther)
{
    const double r = 1.0 / std::numbers::sqrt2;
    struct Case {
        const char* name;
        Vec3f from, to;
        Vec3d vector, expected;
    };
    const Case cases[] = {
        {"parallel normals: identity", {0, 0, 1}, {0, 0, 1}, {0.6, 0.8, 0}, {0.6, 0.8, 0}},
        {"90 degrees, along the common axis: unchanged", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"90 degrees, across the axis", {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"45 degrees about -x", {0, 0, 1}, {0, static_cast<float>(r), static_cast<float>(r)}, {0, 1, 0}, {0, r, -r}},
        {"opposite normals: no axis, unchanged", {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleMesh mesh = twoNormals(c.from, c.to);
        const Vec3d t = transportDirection(mesh, c.vector, 0, 1);
        EXPECT_NEAR(t.x, c.expected.x, 1e-7);
        EXPECT_NEAR(t.y, c.expected.y, 1e-7);
        EXPECT_NEAR(t.z, c.expected.z, 1e-7);
    }
}

// On a plane every vertex with an estimate gets the same direction, so a face
// is marked exactly when its three corners have one (grid corners whose ring
// has fewer than three vertices have none).
TEST(ComputeStrokeMask, APlaneMarksEveryFaceWhoseCornersHaveEstimates)
{
    TriangleMesh mesh = makeGrid(6, 6, 0.2);  // 5 x diagonal < pi / 2
    computeCurvature(mesh);
    computeStrokeMask(mesh, 5.0f);
    ASSERT_EQ(mesh.strokeMask.size(), static_cast<std::size_t>(mesh.faceCount));
    int marked = 0;
    for (int f = 0; f < mesh.faceCount; ++f) {
        bool estimated = true;
        for (int v : mesh.faces[f]) estimated = estimated && mesh.maxDirection[v] != Vec3d{};
        EXPECT_EQ(mesh.strokeMask[f], estimated ? 1 : 0) << f;
        marked += mesh.strokeMask[f];
    }
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, mesh.faceCount);
}

// The unit right triangle (edges 1, sqrt 2, 1) with directions set per corner;
// corner 2 touches the edges of lengths sqrt 2 and 1, corner 1 those of 1 and sqrt 2.
TEST(ComputeStrokeMask, MarksAFaceWhenEveryEdgeTurnsByAtMostThresholdTimesLength)
{
    const Vec3d d{1, 0, 0};
    struct Case {
        const char* name;
        Vec3d at1, at2;
        float threshold;
        int expected;
    };
    const Case cases[] = {
        {"equal directions, threshold 0", d, d, 0.0f, 1},
        {"corner 2 turned by 1e-3, threshold 0", d, rotatedInPlane(d, 1e-3), 0.0f, 0},
        {"corner 2 turned by 1e-3, threshold 0.9e-3", d, rotatedInPlane(d, 1e-3), 0.9e-3f, 0},
        {"corner 2 turned by 1e-3, threshold 1.1e-3", d, rotatedInPlane(d, 1e-3), 1.1e-3f, 1},
        {"opposite directions count as the same line", -d, d, 0.0f, 1},
        {"opposite and turned: the line angle counts", -d, rotatedInPlane(-d, 1e-3), 1.1e-3f, 1},
        {"no estimate at corner 1: pi/2 against 1.5 x 1", {}, d, 1.5f, 0},
        {"no estimate at corner 1: pi/2 against 1.6 x 1", {}, d, 1.6f, 1},
        {"a right angle is the largest turn", rotatedInPlane(d, kPi / 2), d, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleMesh mesh = makeSingleTriangle();
        mesh.maxDirection = {d, c.at1, c.at2};
        computeStrokeMask(mesh, c.threshold);
        ASSERT_EQ(mesh.strokeMask.size(), 1u);
        EXPECT_EQ(mesh.strokeMask[0], c.expected);
    }
}

// A face whose corner normals are z, x and -z: along the y axis the
// transports leave the direction as it is, across it they turn it away.
TEST(ComputeStrokeMask, NinetyDegreeNormalsKeepTheDirectionAlongTheirCommonAxis)
{
    struct Case {
        Vec3d direction;
        int expected;
    };
    for (const Case& c : {Case{{0, 1, 0}, 1}, Case{{1, 0, 0}, 0}}) {
        TriangleMesh mesh = makeSingleTriangle();
        mesh.vertexNormals = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
        mesh.maxDirection.assign(3, c.direction);
        computeStrokeMask(mesh, 0.0f);
        EXPECT_EQ(mesh.strokeMask[0], c.expected) << c.direction.x;
    }
}

TEST(ComputeStrokeMask, DeletedFacesAreUnmarkedAndTheMaskIsReplaced)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    mesh.maxDirection.assign(4, Vec3d{1, 0, 0});
    mesh.strokeMask = {7, 7, 7, 7, 7};
    mesh.faces[1] = {-1, -1, -1};
    computeStrokeMask(mesh, 0.0f);
    EXPECT_EQ(mesh.strokeMask, (std::vector<int>{1, 0}));
}

} // namespace
} // namespace polyfold
