#include "smoothing/Smoother.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

void runEveryOperation(Smoother& s)
{
    s.laplacianFlow(2, 0.5f);
    s.meanCurvatureFlow(2, 0.01f);
    s.modifiedMeanCurvatureFlow(2, 0.5f);
    s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::Cotangent);
    s.bilaplacianFlow(2, 0.5f);
    s.implicitLaplacianFlow(0.5f);
    s.implicitMeanCurvatureFlow(0.5f);
    s.addNoise(0.05f);
    s.buildVertexMeetFaces();
    s.averageFaceNormals({});
    s.averageFaceNormalsWithVertexMeet({}, 0.5f);
    s.medianFaceNormals({});
    s.integrateByDistance(0.1f);
    s.integrateByDerivative(0.1f);
    s.integrateByDerivativePower(0.1f, 2);
    s.adaptiveSmoothing({});
    s.medianAdaptiveSmoothing({});
    s.smoothCurvatures(2, 0.1f);
    s.smoothPrincipalDirections(2, 5.0f);
}

TEST(Smoother, AfterDetachingEveryOperationLeavesTheFormerMeshAlone)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    Smoother s;
    s.setMesh(&mesh);
    s.setMesh(nullptr);
    runEveryOperation(s);
    EXPECT_EQ(mesh.vertices, before);
}

TEST(Smoother, ActsOnTheAttachedMesh)
{
    TriangleMesh first = makeBumpyGrid();
    TriangleMesh second = makeBumpyGrid();
    const Vec3fArray before = first.vertices;
    Smoother s;
    s.setMesh(&first);
    s.setMesh(&second);
    ::testing::internal::CaptureStdout();
    runEveryOperation(s);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first.vertices, before);
    EXPECT_NE(second.vertices, before);
    EXPECT_TRUE(allFinite(second));
}

TEST(Smoother, MeshWithoutConnectivityIsLeftAlone)
{
    TriangleMesh mesh;
    mesh.setVertexCount(3);
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Smoother s;
    s.setMesh(&mesh);
    s.laplacianFlow(2, 0.5f);
    s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::Uniform);
    s.bilaplacianFlow(2, 0.5f);
    s.implicitMeanCurvatureFlow(0.5f);
    EXPECT_EQ(mesh.vertices[1], (Vec3f{1, 0, 0}));
}

} // namespace
