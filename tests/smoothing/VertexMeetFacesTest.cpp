/*
 * Checks the per-face lists of faces that meet a face at a single corner without sharing an edge.
 * Expected lists are derived by hand on a hexagon fan and by counting on a torus; the other tests
 * cover deleted faces, caching in the mesh, release, and the face neighbours that a build depends
 * on.
 */
#include "smoothing/VertexMeetFaces.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A multiset makes comparisons independent of list order yet still exposes a face listed twice.
std::multiset<int> listOf(const TriangleMesh& mesh, int f)
{
    const std::span<const int> list = mesh.vertexMeetFaces[f];
    return {list.begin(), list.end()};
}

int sharedCorners(const Face& a, const Face& b)
{
    int shared = 0;
    for (int u : a) shared += std::count(b.begin(), b.end(), u) > 0;
    return shared;
}

TEST(VertexMeetFaces, HexagonFanFacesSeeTheThreeFacesAcrossTheCentre)
{
    TriangleMesh mesh = makeHexagonFan();  // face i = (0, 1 + i, 1 + (i + 1) % 6)
    buildVertexMeetFaces(mesh);
    ASSERT_EQ(mesh.vertexMeetFaces.elementCount(), 6);
    // Faces 1 and 5 share an edge with face 0, which leaves 2, 3 and 4.
    EXPECT_EQ(listOf(mesh, 0), (std::multiset<int>{2, 3, 4}));
    EXPECT_EQ(listOf(mesh, 3), (std::multiset<int>{5, 0, 1}));
}

TEST(VertexMeetFaces, RegularValenceSixFacesHaveNineCornerNeighbours)
{
    TriangleMesh mesh = makeTorus(3.0, 1.0, 12, 8);
    buildVertexMeetFaces(mesh);
    for (int f = 0; f < mesh.faceCount; ++f) {
        const std::multiset<int> list = listOf(mesh, f);
        // Six faces meet at each corner; without the face itself and its two edge neighbours
        // there, three remain, and 3 * 3 = 9.
        ASSERT_EQ(list.size(), 9u) << "face " << f;
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 9u) << "face " << f;
        for (int g : list) EXPECT_EQ(sharedCorners(mesh.faces[f], mesh.faces[g]), 1) << f << " " << g;
    }
}

TEST(VertexMeetFaces, DeletedFacesGetEmptyListsAndAreNeverListed)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.faces[3] = {-1, -1, -1};
    finishMesh(mesh);
    buildVertexMeetFaces(mesh);
    EXPECT_TRUE(mesh.vertexMeetFaces[3].empty());
    EXPECT_EQ(listOf(mesh, 0), (std::multiset<int>{2, 4}));
}

TEST(VertexMeetFaces, CachedUntilTheConnectivityIsRebuilt)
{
    TriangleMesh mesh = makeHexagonFan();
    ensureVertexMeetFaces(mesh);
    ASSERT_FALSE(mesh.vertexMeetFaces.absent());
    // Face 5 shares an edge with face 0, so a build would not put it in this list.
    mesh.vertexMeetFaces.mutableRing(0)[0] = 5;  // a mark that a rebuild would remove
    ensureVertexMeetFaces(mesh);
    EXPECT_EQ(mesh.vertexMeetFaces[0][0], 5);

    mesh.buildConnectivity();
    EXPECT_TRUE(mesh.vertexMeetFaces.absent());
    // Face neighbours have to exist again before the lists are rebuilt, since a build without them
    // leaves the lists absent.
    mesh.buildFaceNeighbours();
    ensureVertexMeetFaces(mesh);
    EXPECT_EQ(listOf(mesh, 0), (std::multiset<int>{2, 3, 4}));
}

TEST(VertexMeetFaces, ReleasedWithTheOtherArraysAndNotCopiedWithTheGeometry)
{
    TriangleMesh mesh = makeHexagonFan();
    buildVertexMeetFaces(mesh);
    TriangleMesh copy;
    copy.copyGeometryFrom(mesh);
    EXPECT_TRUE(copy.vertexMeetFaces.absent());
    mesh.releaseArrays();
    EXPECT_TRUE(mesh.vertexMeetFaces.absent());
}

TEST(VertexMeetFaces, MeshWithoutFaceNeighboursGetsNoLists)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.faceNeighbours.clear();
    buildVertexMeetFaces(mesh);
    EXPECT_TRUE(mesh.vertexMeetFaces.absent());
}

} // namespace
