// The connectivity and normals installed after a refinement must be exactly
// what the generic builder and the two normal passes give on the refined mesh,
// whether they were derived from the old rings or rebuilt generically.
#include "subdivision/RefinedConnectivity.h"
#include "mesh/FaceAndVertexNormals.h"
#include "subdivision/SubdivisionMethod.h"
#include "subdivision/Subdivider.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace polyfold {
namespace {

using testing::meshFrom;

// Deleted faces keep their slots with all corners at -1, so the indices of the other faces do not
// shift. The marking comes before finishMesh, so that whatever it builds already sees the gaps.
TriangleMesh withFacesDeleted(TriangleMesh mesh, std::vector<int> deleted)
{
    for (int f : deleted) mesh.faces[f] = {-1, -1, -1};
    testing::finishMesh(mesh);
    return mesh;
}

// Leaves the faces out of the array instead of marking them, so later faces move up. One missing
// face leaves a single open run around the centre; leaving out 1 and 4 splits the rest into two
// runs, which the derivation has to refuse.
TriangleMesh hexagonFanWithout(std::vector<int> missing)
{
    TriangleMesh fan = testing::makeHexagonFan();
    FaceArray faces;
    for (int f = 0; f < fan.faceCount; ++f)
        if (std::find(missing.begin(), missing.end(), f) == missing.end()) faces.push_back(fan.faces[f]);
    return meshFrom(fan.vertices, faces);
}

// Shared by the small hand-written cases. A case need not use all five: faces {0, 1, 2} and {2, 1,
// 3} leave vertex 4 without a face.
const Vec3fArray fivePoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}, {-1, 0.5f, 0}};

// Squashed onto a line, with zeros of both signs and two vertices at one
// place: faces without area, normal components that are zeros of either sign.
TriangleMesh flattenedIcosphere()
{
    TriangleMesh mesh = testing::makeIcosphere(1.0, 2);
    // Only positions change, so the connectivity is still that of the sphere.
    for (Vec3f& p : mesh.vertices) p = {p.x, 0.0f, -0.0f};
    mesh.vertices[3] = mesh.vertices[4];
    return mesh;
}

// The maker is a plain function pointer, so it can be a free function or a lambda without
// captures. It is called anew for each use, because the tests refine their mesh in place.
struct MeshCase {
    const char* name;
    TriangleMesh (*make)();
    bool derived;  // whether the old rings allow deriving the refined connectivity
};

// The refused cases are of two kinds. In the first, the faces themselves are unsuitable, such as
// two separate runs at a vertex, clashing orientation or three faces on an edge. In the last
// three, a good sphere has stored arrays that no longer match its faces or the generic ring order.
const std::vector<MeshCase> meshCases = {
    {"single triangle", [] { return testing::makeSingleTriangle(); }, true},
    {"tetrahedron", [] { return testing::makeTetrahedron(); }, true},
    {"icosphere", [] { return testing::makeIcosphere(1.0, 2); }, true},
    {"flattened icosphere", flattenedIcosphere, true},
    // Large enough that the refined mesh's loops run on several threads; noise
    // far above the edge length gives faces of every size facing every way.
    {"crumpled torus",
     [] {
         TriangleMesh mesh = testing::makeTorus(2.0, 0.5, 48, 24);
         testing::addDeterministicNoise(mesh, 0.4, 7);
         return mesh;
     },
     true},
    {"crumpled torus with deleted faces",
     [] {
         TriangleMesh mesh = testing::makeTorus(2.0, 0.5, 64, 48);
         testing::addDeterministicNoise(mesh, 0.4, 9);
         return withFacesDeleted(std::move(mesh), {10, 1000, 3001, 5000});
     },
     true},
    {"uv sphere with valence-40 poles", [] { return testing::makeUVSphere(1.0, 6, 40); }, true},
    {"torus", [] { return testing::makeTorus(2.0, 0.7, 12, 8); }, true},
    {"grid", [] { return testing::makeGrid(5, 4, 0.5); }, true},
    {"cylinder", [] { return testing::makeCylinder(1.0, 2.0, 10, 3); }, true},
    {"block", [] { return testing::makeBlock(2.0, 3); }, true},
    {"hexagon fan", [] { return testing::makeHexagonFan(); }, true},
    {"icosphere with a deleted face", [] { return withFacesDeleted(testing::makeIcosphere(1.0, 1), {7}); }, true},
    {"grid with deleted first, inner and last faces",
     [] { return withFacesDeleted(testing::makeGrid(4, 4, 1.0), {0, 13, 31}); }, true},
    {"unreferenced vertex", [] { return meshFrom(fivePoints, {{0, 1, 2}, {2, 1, 3}}); }, true},
    {"fan with a hole", [] { return hexagonFanWithout({2}); }, true},
    {"fan with two holes", [] { return hexagonFanWithout({1, 4}); }, false},
    {"bow tie", [] { return meshFrom(fivePoints, {{0, 1, 3}, {0, 2, 4}}); }, false},
    {"inconsistent orientation", [] { return meshFrom(fivePoints, {{0, 1, 2}, {1, 2, 3}}); }, false},
    {"back-to-back pair", [] { return meshFrom(fivePoints, {{0, 1, 2}, {1, 0, 2}}); }, false},
    {"three faces on one edge", [] { return meshFrom(fivePoints, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}); }, false},
    {"ring rotated out of the generic order",
     [] {
         TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
         // Ring and fan turn by the same step, so they still agree with each other and describe
         // the same closed walk around vertex 0. Only the starting element differs from what the
         // generic builder picks, which is enough to make derived rings differ from rebuilt ones.
         const std::span<int> ring = mesh.vertexRing.mutableRing(0), fan = mesh.faceRing.mutableRing(0);
         std::rotate(ring.begin(), ring.begin() + 1, ring.end());
         std::rotate(fan.begin(), fan.begin() + 1, fan.end());
         return mesh;
     },
     false},
    {"face neighbours out of date",
     [] {
         TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
         // Faces and rings still agree here; only the stored neighbours of face 0 are wrong.
         mesh.faceNeighbours[0] = {-1, -1, -1};
         return mesh;
     },
     false},
    {"face deleted after the rings were built",
     [] {
         TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
         // The rings still list face 3, although its first corner is now negative.
         mesh.faces[3] = {-2, 5, 6};
         return mesh;
     },
     false},
};

// Each text must match a known scheme exactly, since the lookup result is dereferenced without a
// null check.
const std::vector<std::string> schemes = {"Loop", "Modified butterfly", "Linear", "Normal averaging(angle)"};

// Compares the elements in order, not as sets, so a ring with the right members but another start
// fails. The count is asserted first to keep the loop from indexing past a shorter table.
void expectSameRings(const RingTable& actual, const RingTable& expected)
{
    ASSERT_EQ(actual.elementCount(), expected.elementCount());
    for (int v = 0; v < expected.elementCount(); ++v)
        EXPECT_TRUE(std::ranges::equal(actual[v], expected[v])) << "element " << v;
}

// Compares bytes because == would accept 0.0 for -0.0 and reject a NaN that is identical in both
// arrays. The size assertion must come first, or memcmp could read past the shorter array.
void expectSameBits(const Vec3fArray& actual, const Vec3fArray& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(Vec3f)), 0);
}

// The mesh's own positions and faces, with every derived array rebuilt generically.
TriangleMesh rebuiltGenerically(const TriangleMesh& mesh)
{
    // Starting from an empty mesh keeps the arrays under test out of the reference.
    TriangleMesh reference;
    reference.copyGeometryFrom(mesh);
    reference.buildConnectivity();
    reference.buildFaceNeighbours();
    reference.computeFaceNormals();
    reference.computeVertexNormals();
    return reference;
}

// Normals are left to the callers, since not every scheme leaves normals that fit the final
// positions.
void expectSameConnectivity(const TriangleMesh& actual, const TriangleMesh& expected)
{
    EXPECT_EQ(actual.faces, expected.faces);
    expectSameRings(actual.vertexRing, expected.vertexRing);
    expectSameRings(actual.faceRing, expected.faceRing);
    EXPECT_EQ(actual.vertexKind, expected.vertexKind);
    EXPECT_EQ(actual.faceNeighbours, expected.faceNeighbours);
}

// Calls the derivation directly, so that its decision to accept or refuse a mesh is checked as
// well as its output. Running a whole scheme would hide a wrong refusal, because the generic
// rebuild gives the same arrays.
TEST(RefinedConnectivity, DerivedArraysEqualTheGenericBuildOfTheRefinedFaces)
{
    for (const MeshCase& c : meshCases) {
        SCOPED_TRACE(c.name);
        TriangleMesh mesh = c.make();
        Subdivider subdivider;
        subdivider.setMesh(&mesh);
        subdivider.buildRefinement();
        // Old vertices stay, new ones a third of the way along their edge.
        std::copy(mesh.vertices.begin(), mesh.vertices.end(), subdivider.newVertices.begin());
        // New vertices are numbered after the old ones, and refinedEdge takes that number, not an
        // index starting at zero.
        for (int e = mesh.vertexCount; e < subdivider.newVertexCount; ++e) {
            const RefinedEdge edge = subdivider.refinedEdge(e);
            subdivider.newVertices[e] = mesh.vertices[edge.a] + (mesh.vertices[edge.b] - mesh.vertices[edge.a]) / 3.0f;
        }
        RefinedConnectivity derived;
        // The new positions have to be filled in by now, because the derived normals are later
        // compared with normals computed from them.
        ASSERT_EQ(deriveRefinedConnectivity(mesh, subdivider, true, derived), c.derived);
        // After a refusal there is no derived result to compare.
        if (!c.derived) continue;

        TriangleMesh refined;
        refined.vertexCount = subdivider.newVertexCount;
        refined.vertices = subdivider.newVertices;
        refined.faceCount = subdivider.newFaceCount;
        refined.faces = subdivider.newFaces;
        // The reference takes only positions and faces from the refined mesh, whose derived arrays
        // are filled in afterwards.
        const TriangleMesh reference = rebuiltGenerically(refined);
        refined.vertexRing.fillInOrder(std::move(derived.vertexStarts), std::move(derived.vertexItems));
        refined.faceRing.fillInOrder(std::move(derived.faceStarts), std::move(derived.faceItems));
        refined.vertexKind = std::move(derived.vertexKind);
        refined.faceNeighbours = std::move(derived.faceNeighbours);
        expectSameConnectivity(refined, reference);
        // The moves above took other members, so the normals are still in place here.
        expectSameBits(derived.faceNormals, reference.faceNormals);
        expectSameBits(derived.vertexNormals, reference.vertexNormals);
    }
}

// Two levels of every scheme on every mesh, on one thread and on several; the
// second level starts from the connectivity the first one installed.
TEST(RefinedConnectivity, EverySchemeInstallsWhatTheGenericRebuildGives)
{
    // Lives until the end of the test, past every setThreadCount call below.
    const testing::ThreadSetting restore;
    for (int threads : {1, 4})
        for (const MeshCase& c : meshCases)
            for (const std::string& scheme : schemes) {
                SCOPED_TRACE(std::string(c.name) + ", " + scheme + ", " + std::to_string(threads) + " threads");
                setThreadCount(threads);
                TriangleMesh mesh = c.make();
                Subdivider subdivider;
                // Set once for both levels: the scheme refines this mesh in place, so the second
                // run picks up the result of the first.
                subdivider.setMesh(&mesh);
                for (int level = 1; level <= 2; ++level) {
                    SCOPED_TRACE(level);
                    (subdivider.*(findSubdivisionScheme(scheme)->run))();
                    const TriangleMesh reference = rebuiltGenerically(mesh);
                    // Holds for the refused cases too: where nothing can be derived, the scheme
                    // must still end with the generic arrays, even if it started from stale ones.
                    expectSameConnectivity(mesh, reference);
                    // Normal averaging moves the new vertices after the normals were taken.
                    if (scheme == "Normal averaging(angle)") continue;
                    expectSameBits(mesh.faceNormals, reference.faceNormals);
                    expectSameBits(mesh.vertexNormals, reference.vertexNormals);
                }
            }
}

// Runs the two separate passes on each mesh, then the combined pass on a copy, and compares the
// bits. The meshes include deleted faces, faces without area and non-manifold vertices.
TEST(FaceAndVertexNormals, OnePassGivesTheBitsOfTheTwoGenericPasses)
{
    std::vector<TriangleMesh> meshes;
    for (const MeshCase& c : meshCases) meshes.push_back(c.make());
    // Adds a mesh whose connectivity was installed by a refinement instead of a generator, with
    // poles of valence 40.
    TriangleMesh refined = testing::makeUVSphere(1.0, 6, 40);
    Subdivider subdivider;
    subdivider.setMesh(&refined);
    subdivider.subdivideLoop();
    meshes.push_back(refined);

    for (std::size_t i = 0; i < meshes.size(); ++i) {
        SCOPED_TRACE("mesh " + std::to_string(i));
        TriangleMesh& mesh = meshes[i];
        mesh.computeFaceNormals();
        mesh.computeVertexNormals();
        TriangleMesh computed = mesh;
        // The copy arrives with the expected normals already in it. Without clearing them, a
        // combined pass that wrote nothing would still compare equal.
        computed.faceNormals.clear();
        computed.vertexNormals.clear();
        computeFaceAndVertexNormals(computed);
        expectSameBits(computed.faceNormals, mesh.faceNormals);
        expectSameBits(computed.vertexNormals, mesh.vertexNormals);
    }
}

} // namespace
} // namespace polyfold
