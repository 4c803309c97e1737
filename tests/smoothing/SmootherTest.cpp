/*
 * Tests how Smoother binds to a mesh rather than the numbers its operations produce. A shared
 * table holds one call per operation, and the tests run it against a detached Smoother and against
 * one whose mesh was replaced. A last test gives a few operations a mesh that has vertices but no
 * faces.
 */
#include "smoothing/Smoother.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

const std::vector<std::function<void(Smoother&)>>& everyOperation()
{
    // Built once on the first call; later calls return the same table, so indices stay stable
    // across the loop below.
    static const std::vector<std::function<void(Smoother&)>> operations = {
        [](Smoother& s) { s.laplacianFlow(2, 0.5f); },
        [](Smoother& s) { s.meanCurvatureFlow(2, 0.01f); },
        [](Smoother& s) { s.modifiedMeanCurvatureFlow(2, 0.5f); },
        [](Smoother& s) { s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::Cotangent); },
        [](Smoother& s) { s.bilaplacianFlow(2, 0.5f); },
        [](Smoother& s) { s.implicitLaplacianFlow(0.5f); },
        [](Smoother& s) { s.implicitMeanCurvatureFlow(0.5f); },
        [](Smoother& s) { s.addNoise(0.05f); },
        [](Smoother& s) { s.buildVertexMeetFaces(); },
        [](Smoother& s) { s.averageFaceNormals({}); },
        [](Smoother& s) { s.averageFaceNormalsWithVertexMeet({}, 0.5f); },
        [](Smoother& s) { s.medianFaceNormals({}); },
        [](Smoother& s) { s.integrateByDistance(0.1f); },
        [](Smoother& s) { s.integrateByDerivative(0.1f); },
        [](Smoother& s) { s.integrateByDerivativePower(0.1f, 2); },
        [](Smoother& s) { s.adaptiveSmoothing({}); },
        [](Smoother& s) { s.medianAdaptiveSmoothing({}); },
        [](Smoother& s) { s.smoothCurvatures(2, 0.1f); },
        [](Smoother& s) { s.smoothPrincipalDirections(2, 5.0f); },
        [](Smoother& s) { s.smoothRidgeLines(2, 0.1f); },
    };
    return operations;
}

// Runs the table in order on one Smoother, so results carry over: buildVertexMeetFaces precedes
// averageFaceNormalsWithVertexMeet, and the face normal filters precede the integrate calls.
void runEveryOperation(Smoother& s)
{
    for (const auto& operation : everyOperation()) operation(s);
}

TEST(Smoother, AfterDetachingEveryOperationIsRefusedAndLeavesTheFormerMeshAlone)
{
    TriangleMesh mesh = makeBumpyGrid();
    const Vec3fArray before = mesh.vertices;
    Smoother s;
    s.setMesh(&mesh);
    s.setMesh(nullptr);
    // Looping by index lets a failure report which table entry did not throw.
    for (std::size_t i = 0; i < everyOperation().size(); ++i)
        EXPECT_THROW(everyOperation()[i](s), MissingPrecondition) << i;
    EXPECT_EQ(mesh.vertices, before);
}

TEST(Smoother, ActsOnTheAttachedMesh)
{
    TriangleMesh first = makeBumpyGrid();
    TriangleMesh second = makeBumpyGrid();
    const Vec3fArray before = first.vertices;
    Smoother s;
    s.setMesh(&first);
    // The second call replaces the first mesh, with no detaching in between.
    s.setMesh(&second);
    ::testing::internal::CaptureStdout();
    runEveryOperation(s);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first.vertices, before);
    // Both grids come from the same generator call, so first's saved positions are also second's
    // starting positions.
    EXPECT_NE(second.vertices, before);
    // Needed beside the inequality above, which NaN positions would also satisfy.
    EXPECT_TRUE(allFinite(second));
}

TEST(Smoother, MeshWithoutConnectivityIsLeftAlone)
{
    TriangleMesh mesh;
    // Three positions but no faces, so no vertex has neighbours to be smoothed towards.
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
