// Components and boundary loops of meshes whose counts are known.
#include "mesh/MeshTopology.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <functional>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A 4 x 4 grid with the faces of the square [1, 2] x [1, 2] deleted: a hole
// away from the outer boundary.
TriangleMesh gridWithHole()
{
    TriangleMesh grid = makeGrid(4, 4, 1.0);
    for (int f = 0; f < grid.faceCount; ++f) {
        const Vec3f c = grid.faceCentroidFloat(f);
        if (c.x > 1.0f && c.x < 2.0f && c.y > 1.0f && c.y < 2.0f) grid.faces[f] = {-1, -1, -1};
    }
    return grid;
}

// Two squares of two faces that touch at one corner: two holes meeting at
// a vertex are one boundary piece, the faces one component.
TriangleMesh bowTie()
{
    return TriangleMesh::fromSlots({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
                   {{0, 1, 2}, {0, 2, 3}, {2, 4, 5}, {2, 5, 6}});
}

struct TopologyCase {
    const char* name;
    std::function<TriangleMesh()> make;
    int components;
    int boundaryLoops;
};

class Topology : public ::testing::TestWithParam<TopologyCase> {};

TEST_P(Topology, CountsComponentsAndBoundaryLoops)
{
    const TriangleMesh mesh = GetParam().make();
    EXPECT_EQ(countComponents(mesh), GetParam().components);
    EXPECT_EQ(countBoundary(mesh).loops, GetParam().boundaryLoops);
}

INSTANTIATE_TEST_SUITE_P(
    KnownMeshes, Topology,
    ::testing::Values(
        TopologyCase{"empty", [] { return TriangleMesh{}; }, 0, 0},
        TopologyCase{"triangle", makeSingleTriangle, 1, 1},
        TopologyCase{"tetrahedron", makeTetrahedron, 1, 0},
        TopologyCase{"icosphere", [] { return makeIcosphere(1.0, 2); }, 1, 0},
        TopologyCase{"torus", [] { return makeTorus(3.0, 1.0, 12, 8); }, 1, 0},
        TopologyCase{"open_cylinder", [] { return makeCylinder(1.0, 2.0, 12, 3); }, 1, 2},
        TopologyCase{"grid", [] { return makeGrid(5, 3, 1.0); }, 1, 1},
        TopologyCase{"grid_with_a_hole", gridWithHole, 1, 2},
        TopologyCase{"bow_tie", bowTie, 1, 1},
        TopologyCase{"sphere_and_grid",
                     [] { return joinMeshes(makeIcosphere(1.0, 1), makeGrid(2, 2, 1.0), {5.0f, 0.0f, 0.0f}); }, 2, 1},
        TopologyCase{"vertices_without_faces",
                     [] { return TriangleMesh::fromSlots({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}}); }, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
