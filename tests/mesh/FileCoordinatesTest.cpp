#include "mesh/FileCoordinates.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace polyfold;
using polyfold::testing::meshFrom;

namespace {

struct Scale {
    const char* name;
    float factor;
    Vec3f offset;
};

void PrintTo(const Scale& c, std::ostream* os) { *os << c.name; }

class FileCoordinatesAtScale : public ::testing::TestWithParam<Scale> {};

TriangleMesh placed(const Scale& c)
{
    TriangleMesh m = polyfold::testing::makeTorus(2.0, 0.5, 12, 8);
    for (Vec3f& p : m.vertices) p = p * c.factor + c.offset;
    return m;
}

// Normalising and mapping back gives the very floats normalize started from,
// wherever the mesh lies and however large it is.
TEST_P(FileCoordinatesAtScale, UnmovedVerticesComeBackBitForBit)
{
    TriangleMesh m = placed(GetParam());
    const Vec3fArray file = m.vertices;
    m.normalize();
    EXPECT_EQ(fileCoordinates(m), file);
    m.restoreFileCoordinates();
    EXPECT_EQ(m.vertices, file);
}

// A moved vertex is converted (centre + fileScale * working, once rounded),
// the others keep their file values.
TEST_P(FileCoordinatesAtScale, AMovedVertexIsConvertedAndOnlyIt)
{
    TriangleMesh m = placed(GetParam());
    const Vec3fArray file = m.vertices;
    m.normalize();
    m.vertices[5].y += 0.25f;
    const Vec3fArray out = fileCoordinates(m);
    for (int v = 0; v < m.vertexCount; ++v) {
        if (v == 5) continue;
        ASSERT_EQ(out[v], file[v]) << v;
    }
    EXPECT_EQ(out[5], m.toFileCoordinates(m.vertices[5]));
    EXPECT_NEAR(out[5].y, file[5].y + 0.25 * m.fileScale, 1e-6 * (std::abs(file[5].y) + m.fileScale));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCoordinatesAtScale,
                         ::testing::Values(Scale{"Unit", 1.0f, {0, 0, 0}}, Scale{"Tiny", 1e-7f, {0, 0, 0}},
                                           Scale{"MillionOffset", 1.0f, {1e6f, -1e6f, 1e6f}},
                                           Scale{"Georeferenced", 40.0f, {4.5e6f, 5.4e6f, 250.0f}},
                                           Scale{"NearTheFloatRange", 6e37f, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileCoordinates, AnOutlierDoesNotMoveTheOthers)
{
    // One vertex at 1e7 beside a unit-sized tetrahedron: in working
    // coordinates the tetrahedron shrinks to a few float steps, but its file
    // values come back as they were.
    TriangleMesh m = meshFrom({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}, {1e7f, 0, 0}},
                              {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}});
    const Vec3fArray file = m.vertices;
    m.normalize();
    EXPECT_EQ(fileCoordinates(m), file);
}

TEST(FileCoordinates, CopiesCompactionAndRebuildsKeepTheFileValues)
{
    TriangleMesh m = meshFrom({{0.1f, 0.2f, 0.3f}, {9, 9, 9}, {1, 0.017f, 0}, {0, 1, 1e-7f}, {1, 1, 3}},
                              {{0, 2, 3}, {2, 4, 3}});
    const Vec3fArray file = m.vertices;
    m.normalize();
    m.buildConnectivity();

    TriangleMesh copy;
    copy.copyGeometryFrom(m);
    EXPECT_EQ(fileCoordinates(copy), file);

    TriangleMesh compacted;
    compacted.compactFrom(m);  // vertex 1 is unused and goes
    EXPECT_EQ(fileCoordinates(compacted), (Vec3fArray{file[0], file[2], file[3], file[4]}));

    // A rebuild in place (subdivision) keeps the record; new slots are converted.
    TriangleMesh rebuilt = m;
    Vec3fArray positions = rebuilt.vertices;
    positions.push_back({1, 2, 3});
    rebuilt.releaseArrays();
    rebuilt.vertices = positions;
    rebuilt.vertexCount = static_cast<int>(positions.size());
    const Vec3fArray out = fileCoordinates(rebuilt);
    for (int v = 0; v < 5; ++v) EXPECT_EQ(out[v], file[v]) << v;
    EXPECT_EQ(out[5], rebuilt.toFileCoordinates({1, 2, 3}));
}

TEST(FileCoordinates, WithoutARecordEveryVertexIsConverted)
{
    TriangleMesh m = meshFrom({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {{0, 1, 2}});
    m.fileScale = 2.0;
    std::fill(m.boxMin, m.boxMin + 3, 1.0f);
    std::fill(m.boxMax, m.boxMax + 3, 3.0f);
    EXPECT_EQ(fileCoordinates(m), (Vec3fArray{{4, 6, 8}, {10, 12, 14}, {16, 18, 22}}));
}

TEST(FileCoordinates, UsedVertexBoxSkipsUnusedVerticesAndIsNoneWithoutThem)
{
    TriangleMesh m = meshFrom({{0, 0, 0}, {-50, 70, 9}, {2, 0, 1}, {0, 3, -1}}, {{0, 2, 3}});
    m.buildConnectivity();
    const std::optional<Box> box = usedVertexBox(m, m.vertices);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->min, (Vec3f{0, 0, -1}));
    EXPECT_EQ(box->max, (Vec3f{2, 3, 1}));

    TriangleMesh empty;
    EXPECT_FALSE(usedVertexBox(empty, empty.vertices));
    TriangleMesh pointsOnly = meshFrom({{1, 1, 1}}, {});
    pointsOnly.buildConnectivity();
    EXPECT_FALSE(usedVertexBox(pointsOnly, pointsOnly.vertices));
}

TEST(FileCoordinates, UnwritableCoordinatesAreFoundInIndexOrder)
{
    // File extent 2e38: fileScale 1e37; the box centre is 5e37 in y and z, so
    // working 35 in y is 4e38 in file units.
    TriangleMesh m = meshFrom({{-1e38f, 0, 0}, {1e38f, 0, 0}, {0, 1e38f, 0}, {0, 0, 1e38f}}, {{0, 1, 2}, {0, 2, 3}});
    m.normalize();
    EXPECT_FALSE(firstUnwritableCoordinate(m));  // as read: nothing to refuse

    m.vertices[3].z = 40.0f;
    m.vertices[2].y = 35.0f;
    const std::optional<UnwritableCoordinate> beyond = firstUnwritableCoordinate(m);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->vertex, 2);
    EXPECT_EQ(beyond->axis, 1);
    EXPECT_NEAR(beyond->value, 4e38, 1e32);

    m.vertices[1].x = std::numeric_limits<float>::infinity();
    const std::optional<UnwritableCoordinate> infinite = firstUnwritableCoordinate(m);
    ASSERT_TRUE(infinite);
    EXPECT_EQ(infinite->vertex, 1);
    EXPECT_EQ(infinite->axis, 0);
    EXPECT_TRUE(std::isinf(infinite->value));
}

// On a mesh the search shares out over eight threads, the lowest slot still
// wins, whichever thread finds it.
TEST(FileCoordinates, FirstUnwritableCoordinateOfALargeMeshOnEightThreads)
{
    polyfold::testing::ThreadSetting restore;
    setThreadCount(8);
    TriangleMesh m = polyfold::testing::makeGrid(400, 250, 0.01);
    m.normalize();
    EXPECT_FALSE(firstUnwritableCoordinate(m));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m.vertices[90000].x = nan;
    m.vertices[70001].z = nan;
    ASSERT_TRUE(firstUnwritableCoordinate(m));
    EXPECT_EQ(firstUnwritableCoordinate(m)->vertex, 70001);
    EXPECT_EQ(firstUnwritableCoordinate(m)->axis, 2);
    m.vertices[30000].y = nan;
    m.vertices[30000].z = nan;
    EXPECT_EQ(firstUnwritableCoordinate(m)->vertex, 30000);
    EXPECT_EQ(firstUnwritableCoordinate(m)->axis, 1);
}

} // namespace
