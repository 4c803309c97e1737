#include "analysis/ErrorMeter.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace polyfold {
namespace {

using testing::makeGrid;

// A generated mesh normalised as a read file is, so that working and file
// coordinates differ.
TriangleMesh normalised(TriangleMesh mesh)
{
    mesh.normalize();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

int gridVertex(int nx, int column, int row) { return row * (nx + 1) + column; }

struct MeshCase {
    std::string name;
    std::function<TriangleMesh()> make;
};

class ErrorsOfTheIdealItself : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ErrorsOfTheIdealItself, AreZeroRightAfterSettingTheIdeal)
{
    TriangleMesh mesh = GetParam().make();
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    ASSERT_TRUE(meter.measureVertexErrors());
    ASSERT_TRUE(meter.measureFaceErrors());
    ASSERT_EQ(meter.vertexErrors.size(), mesh.vertices.size());
    ASSERT_EQ(meter.faceErrors.size(), mesh.faces.size());
    for (float e : meter.vertexErrors) EXPECT_EQ(e, 0.0f);
    for (float e : meter.faceErrors) EXPECT_EQ(e, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, ErrorsOfTheIdealItself,
    ::testing::Values(MeshCase{"icosphere", [] { return normalised(testing::makeIcosphere(3.0, 3)); }},
                      MeshCase{"noisyTorus",
                               [] {
                                   TriangleMesh t = testing::makeTorus(3.0, 1.0, 40, 20);
                                   testing::addDeterministicNoise(t, 0.05, 7);
                                   return normalised(t);
                               }},
                      MeshCase{"grid", [] { return normalised(makeGrid(6, 4, 0.3)); }}),
    [](const auto& info) { return info.param.name; });

// A 10 x 10 grid of unit steps in file coordinates is normalised to 20
// units: one file unit is two working units.
TEST(VertexErrors, AVertexMovedOffAFlatRegionGetsItsDistanceInFileUnits)
{
    TriangleMesh mesh = normalised(makeGrid(10, 10, 1.0));
    ASSERT_DOUBLE_EQ(mesh.fileScale, 0.5);
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    const int moved = gridVertex(10, 4, 6);
    mesh.vertices[moved] += mesh.vertexNormals[moved] * 0.2f;  // 0.1 file units
    ASSERT_TRUE(meter.measureVertexErrors());
    for (int v = 0; v < mesh.vertexCount; ++v)
        EXPECT_NEAR(meter.vertexErrors[v], v == moved ? 0.1 : 0.0, 1e-6) << v;
}

TEST(VertexErrors, MeasuringLeavesThePositionsUntouched)
{
    TriangleMesh mesh = normalised(makeGrid(4, 4, 1.0));
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    mesh.vertices[gridVertex(4, 2, 2)].z += 0.5f;
    const Vec3fArray before = mesh.vertices;
    meter.measureVertexErrors();
    meter.measureFaceErrors();
    EXPECT_EQ(mesh.vertices, before);
}

// Only four face steps around the vertex's ring are searched. In the grid's
// triangulation a path of four steps from the ring of vertex (5, 5) reaches
// the column x = 8 at row 5 and no further, so a vertex carried to (15, 5)
// and lifted 0.1 is measured against the point (8, 5, 0): sqrt(7^2 + 0.1^2),
// although the ideal plane is only 0.1 away.
TEST(VertexErrors, TheSearchDepthOverestimatesForAVertexMovedFar)
{
    TriangleMesh mesh = makeGrid(30, 10, 1.0);
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    const int moved = gridVertex(30, 5, 5);
    mesh.vertices[moved] = {15.0f, 5.0f, 0.1f};
    ASSERT_TRUE(meter.measureVertexErrors());
    EXPECT_NEAR(meter.vertexErrors[moved], std::sqrt(49.01), 1e-5);
}

TEST(VertexErrors, BoundaryVerticesAreNotMeasuredAndHoldZero)
{
    TriangleMesh mesh = normalised(makeGrid(5, 5, 1.0));
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    meter.vertexErrors.assign(mesh.vertexCount, 7.0f);  // left over from an earlier state
    for (Vec3f& p : mesh.vertices) p.z += static_cast<float>(1.0 / mesh.fileScale);  // one file unit up
    ASSERT_TRUE(meter.measureVertexErrors());
    for (int v = 0; v < mesh.vertexCount; ++v)
        EXPECT_NEAR(meter.vertexErrors[v], mesh.vertexKind[v] == VertexKind::Interior ? 1.0 : 0.0, 1e-6) << v;
}

TEST(FaceErrors, AFaceTurnedUpsideDownHasErrorTwo)
{
    TriangleMesh mesh = testing::makeSingleTriangle();
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    mesh.vertices[2] = {0.0f, -1.0f, 0.0f};  // across edge 0-1: the normal now points down
    ASSERT_TRUE(meter.measureFaceErrors());
    EXPECT_NEAR(meter.faceErrors[0], 2.0, 1e-6);
    EXPECT_NEAR(mesh.faceNormals[0].z, -1.0f, 1e-6f);
}

// Lifting the centre of the flat hexagon fan by h makes a pyramid whose faces
// are tilted by atan(h / apothem), apothem sqrt(3) / 2 in file units; each
// face's centroid lies over its own ideal face, so its error is the distance
// between the two unit normals, sqrt(2 - 2 cos tilt).
TEST(FaceErrors, APyramidsFacesDeviateByTheirTilt)
{
    TriangleMesh mesh = normalised(testing::makeHexagonFan());
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    const double h = 0.5;
    mesh.vertices[0].z += static_cast<float>(h / mesh.fileScale);
    ASSERT_TRUE(meter.measureFaceErrors());
    const double cosTilt = 1.0 / std::sqrt(1.0 + std::pow(h / (std::sqrt(3.0) / 2.0), 2));
    for (int f = 0; f < mesh.faceCount; ++f)
        EXPECT_NEAR(meter.faceErrors[f], std::sqrt(2.0 - 2.0 * cosTilt), 1e-5) << f;
}

TEST(FaceErrors, DeletedFacesAreNotMeasuredAndHoldZero)
{
    TriangleMesh mesh = makeGrid(3, 3, 1.0);
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    for (Vec3f& p : mesh.vertices) p.z = p.x;  // tilts every face by 45 degrees
    mesh.faces[4] = {-1, -1, -1};
    mesh.buildConnectivity();
    mesh.buildFaceNeighbours();
    meter.faceErrors.assign(mesh.faceCount, 7.0f);
    ASSERT_TRUE(meter.measureFaceErrors());
    const double tilted = std::sqrt(2.0 - std::sqrt(2.0));  // |(0,0,1) - (-1,0,1)/sqrt 2|
    for (int f = 0; f < mesh.faceCount; ++f) EXPECT_NEAR(meter.faceErrors[f], f == 4 ? 0.0 : tilted, 1e-6) << f;
}

struct MismatchCase {
    std::string name;
    std::function<TriangleMesh()> make;
};

class MeshNoLongerMatchingTheIdeal : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(MeshNoLongerMatchingTheIdeal, IsNotMeasured)
{
    TriangleMesh ideal = makeGrid(3, 3, 1.0);
    ErrorMeter meter;
    meter.setIdealMesh(&ideal);
    TriangleMesh other = GetParam().make();
    meter.setMesh(&other);
    EXPECT_FALSE(meter.matchesIdeal());
    EXPECT_FALSE(meter.measureVertexErrors());
    EXPECT_FALSE(meter.measureFaceErrors());
    EXPECT_TRUE(meter.vertexErrors.empty());
    EXPECT_TRUE(meter.faceErrors.empty());

    // Back on a mesh of the ideal's size, measuring works again.
    meter.setMesh(&ideal);
    EXPECT_TRUE(meter.measureVertexErrors());
    EXPECT_TRUE(meter.measureFaceErrors());
    EXPECT_EQ(meter.vertexErrors.size(), 16u);
    EXPECT_EQ(meter.faceErrors.size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MeshNoLongerMatchingTheIdeal,
    ::testing::Values(MismatchCase{"moreVertices", [] { return makeGrid(6, 6, 0.5); }},
                      MismatchCase{"fewerVertices", [] { return makeGrid(1, 1, 3.0); }},
                      MismatchCase{"sameVerticesOtherFaces",
                                   [] {
                                       TriangleMesh m = makeGrid(3, 3, 1.0);
                                       m.faces.pop_back();
                                       m.faceCount -= 1;
                                       testing::finishMesh(m);
                                       return m;
                                   }}),
    [](const auto& info) { return info.param.name; });

TEST(ErrorMeter, WithoutAMeshNothingIsMeasured)
{
    ErrorMeter meter;
    EXPECT_FALSE(meter.measureVertexErrors());
    EXPECT_FALSE(meter.measureFaceErrors());
}

} // namespace
} // namespace polyfold
