#include "subdivision/Subdivider.h"
#include "tests/subdivision/SubdivisionTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace polyfold {
namespace {

using testing::position;

void subdivideNormalAveraging(TriangleMesh& mesh)
{
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideNormalAveraging();
}

struct RoundSurface {
    const char* name;
    std::function<TriangleMesh()> make;
    std::function<double(Vec3d)> radius;  // distance from the centre or axis
};

// Midpoints of a round surface lie inside it; the correction pushes every new
// vertex lying inside outwards, at least halving its distance to radius 1,
// and leaves the old vertices where they are.
TEST(NormalAveragingSubdivision, NewVerticesMoveOutwardOntoRoundSurfaces)
{
    const RoundSurface cases[] = {
        {"icosphere", [] { return testing::makeIcosphere(1.0, 2); },
         [](Vec3d p) { return length(p); }},
        {"open cylinder", [] { return testing::makeCylinder(1.0, 2.0, 24, 6); },
         [](Vec3d p) { return std::hypot(p.x, p.y); }},
    };
    for (const RoundSurface& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleMesh mesh = c.make();
        const TriangleMesh before = mesh;
        const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
        subdivideNormalAveraging(mesh);

        for (int v = 0; v < before.vertexCount; ++v) EXPECT_EQ(mesh.vertices[v], before.vertices[v]);
        double midpointError = 0.0, fittedError = 0.0;
        for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
            const Vec3d mid = (position(before, edges[i].a) + position(before, edges[i].b)) * 0.5;
            const Vec3d fitted = position(mesh, before.vertexCount + i);
            if (c.radius(mid) < 1.0 - 1e-4) {
                EXPECT_GT(c.radius(fitted), c.radius(mid));
                EXPECT_LT(std::abs(1.0 - c.radius(fitted)), 0.5 * (1.0 - c.radius(mid)));
            } else {
                EXPECT_NEAR(c.radius(fitted), 1.0, 1e-4);  // axial edges already lie on it
            }
            midpointError += 1.0 - c.radius(mid);
            fittedError += std::abs(1.0 - c.radius(fitted));
        }
        EXPECT_LT(fittedError, 0.3 * midpointError);
    }
}

TEST(NormalAveragingSubdivision, FlatGridKeepsItsMidpoints)
{
    TriangleMesh mesh = testing::makeGrid(5, 4, 1.0);
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    subdivideNormalAveraging(mesh);
    for (int i = 0; i < static_cast<int>(edges.size()); ++i)
        testing::expectNear(position(mesh, before.vertexCount + i),
                            (position(before, edges[i].a) + position(before, edges[i].b)) * 0.5, 1e-6);
}

// The normals left in the mesh are those of the midpoint mesh.
TEST(NormalAveragingSubdivision, LeavesTheMidpointMeshNormals)
{
    TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
    TriangleMesh midpoints = mesh;
    Subdivider linear;
    linear.setMesh(&midpoints);
    linear.subdivideLinear();
    subdivideNormalAveraging(mesh);
    EXPECT_EQ(mesh.faceNormals, midpoints.faceNormals);
    EXPECT_EQ(mesh.vertexNormals, midpoints.vertexNormals);
}

} // namespace
} // namespace polyfold
