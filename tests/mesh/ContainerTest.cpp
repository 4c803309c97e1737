/*
 * Checks how TriangleMesh handles its arrays and the state beside them: what release, move, copy
 * and compaction keep or drop, and which edits make derived data stale. The normalisation record
 * (box and file scale) outlives the arrays, while derived attributes stay current only until the
 * geometry changes. The last tests cover PairList, including the destruction of a very long list.
 */
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

using namespace polyfold;
using polyfold::testing::meshFrom;

namespace {

TEST(Container, NewMeshIsEmptyAndReleaseTwiceIsHarmless)
{
    TriangleMesh m;
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.getFaceCount(), 0);
    m.releaseArrays();
    m.releaseArrays();
    EXPECT_TRUE(m.vertexRing.absent());
}

// Release drops the arrays but not the box and scale. Code that releases a mesh and refills it in
// place still needs them to convert working positions back to file coordinates.
TEST(Container, ReleaseKeepsNormalisationRecord)
{
    TriangleMesh m = polyfold::testing::makeTetrahedron();
    m.normalize();
    const float top = m.boxMax[1];
    const double scale = m.fileScale;
    m.releaseArrays();
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_TRUE(m.vertexNormals.empty());
    EXPECT_EQ(m.boxMax[1], top);
    EXPECT_EQ(m.fileScale, scale);
}

TEST(Container, ReleaseFreesTheArraysAndMovingDoesNotCopy)
{
    TriangleMesh m = polyfold::testing::makeIcosphere(1.0, 3);
    const Vec3f* data = m.vertices.data();
    TriangleMesh moved = std::move(m);
    // The same buffer address after the move shows that the vertices were handed over, not copied.
    EXPECT_EQ(moved.vertices.data(), data);
    moved.releaseArrays();
    // Capacity is checked rather than size, because clearing a vector would also give size 0 while
    // keeping its memory.
    EXPECT_EQ(moved.vertices.capacity(), 0u);
    EXPECT_EQ(moved.faces.capacity(), 0u);
}

TEST(Container, DerivedDataAreCurrentUntilTheGeometryChanges)
{
    TriangleMesh m = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    m.geometryChanged();
    EXPECT_FALSE(m.isCurrent(Attribute::FaceNormals));
    m.computeFaceNormals();
    // Only sets the mark, with no curvature computed, so the test can follow an attribute that
    // computing normals doesn't touch.
    m.markComputed(Attribute::Curvature);
    EXPECT_TRUE(m.isCurrent(Attribute::FaceNormals));
    EXPECT_FALSE(m.isCurrent(Attribute::VertexNormals));
    const TriangleMesh copy = m;
    EXPECT_TRUE(copy.isCurrent(Attribute::FaceNormals));
    m.computeVertexNormals();  // normals are derived: the geometry stays
    EXPECT_TRUE(m.isCurrent(Attribute::Curvature));
    // Each edit starts from a fresh copy whose marks are set. An edit counts as a change even if
    // the geometry ends up the same: setVertexCount(3) asks for the count the mesh already has,
    // and the last edit copies the mesh onto itself.
    for (const auto& edit : std::vector<std::function<void(TriangleMesh&)>>{
             [](TriangleMesh& t) { t.normalize(); },
             [](TriangleMesh& t) { t.restoreFileCoordinates(); },
             [](TriangleMesh& t) { t.setVertexCount(3); },
             [](TriangleMesh& t) { t.copyGeometryFrom(TriangleMesh(t)); },
         }) {
        TriangleMesh edited = copy;
        edit(edited);
        EXPECT_FALSE(edited.isCurrent(Attribute::FaceNormals));
        EXPECT_FALSE(edited.isCurrent(Attribute::Curvature));
    }
}

TEST(Container, CompactFromDropsDeletedFacesAndUnusedVerticesInOrder)
{
    // Vertex 1 unused, face 1 deleted.
    TriangleMesh src = meshFrom({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                {{0, 2, 3}, {0, 0, 1}, {2, 4, 3}});
    // Values that don't match the geometry, where no kept vertex has x above 1. They can reach the
    // output only by being copied, not recomputed.
    src.boxMax[0] = 7.0f;
    src.fileScale = 0.35;
    TriangleMesh out;
    out.compactFrom(src);
    EXPECT_EQ(out.vertexCount, 4);
    EXPECT_EQ(out.faceCount, 2);
    EXPECT_EQ(out.vertices[1], (Vec3f{1, 0, 0}));
    EXPECT_EQ(out.faces[0], (Face{0, 1, 2}));
    // Old vertices 0, 2, 3, 4 become 0, 1, 2, 3, so face (2, 4, 3) turns into (1, 3, 2).
    EXPECT_EQ(out.faces[1], (Face{1, 3, 2}));
    EXPECT_EQ(out.boxMax[0], 7.0f);
    EXPECT_EQ(out.fileScale, 0.35);
}

// Unlike compaction, this copy keeps deleted faces and unused vertices in their slots, so indices
// agree with the source. The connectivity isn't copied.
TEST(Container, CopyGeometryKeepsDeletedFaces)
{
    TriangleMesh src = meshFrom(Vec3fArray(4, Vec3f{}), {{0, 1, 2}, {1, 1, 3}});
    TriangleMesh copy;
    copy.copyGeometryFrom(src);
    EXPECT_EQ(copy.faces[1], (Face{-1, -1, -1}));
    EXPECT_EQ(copy.vertexCount, 4);
    EXPECT_TRUE(copy.vertexRing.absent());
}

// Positions and normals are sized without a fill, for loops that write every
// entry; the calls that promise values (a reader's setVertexCount, assign)
// still write them.
TEST(Container, SizingAPointArrayWritesNothingButSetVertexCountZeroes)
{
    Vec3fArray points = {{1, 2, 3}, {4, 5, 6}};
    points.clear();
    points.resize(2);
    // The old value is still there, which shows that resize wrote nothing over the reused storage.
    EXPECT_EQ(points[1], (Vec3f{4, 5, 6}));
    points.assign(2, Vec3f{});
    EXPECT_EQ(points[1], Vec3f{});

    TriangleMesh m = polyfold::testing::makeIcosphere(1.0, 1);
    // Asking for one vertex fewer lets the new array fit where the sphere's positions were, so any
    // position left unwritten would show up as non-zero.
    const std::span<Vec3f> fresh = m.setVertexCount(m.vertexCount - 1);
    EXPECT_TRUE(std::ranges::all_of(fresh, [](Vec3f p) { return p == Vec3f{}; }));
}

TEST(PairListTest, AppendsAndReadsInOrder)
{
    PairList list;
    EXPECT_TRUE(list.empty());
    list.append(3, 5);
    list.append(7, 9);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (IntPair{3, 5}));
    EXPECT_EQ(list[1], (IntPair{7, 9}));
}

// With five million entries, a destructor that recursed from one link to the next would exhaust a
// typical stack.
TEST(PairListTest, LongListDestroysWithoutRecursion)
{
    auto list = std::make_unique<PairList>();
    for (int i = 0; i < 5'000'000; ++i) list->append(i, -i);
    ASSERT_EQ(list->size(), 5'000'000);
    EXPECT_EQ((*list)[4'999'999], (IntPair{4'999'999, -4'999'999}));
    // Destroys the list at this point, inside the test body. The check after it is reached only if
    // the destructor returns.
    list.reset();
    EXPECT_EQ(list, nullptr);
}

} // namespace
