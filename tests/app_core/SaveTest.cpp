// A save writes file coordinates computed beside the document and leaves the
// document exactly as it was: vertices no command moved are written with the
// file's own values, repeated saves give the same bytes, and nothing is
// normalised again from the rounded values.
#include "app/core/MenuTree.h"
#include "io/MeshFileIO.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include "mesh/FileCoordinates.h"

#include <gtest/gtest.h>

#include <array>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A ply2 text with every vertex slot, used or not (the writers leave unused
// vertices out, so meshes with an unused outlier are written by hand).
std::string ply2Text(const Vec3fArray& vertices, const FaceArray& faces)
{
    std::string text = std::to_string(vertices.size()) + "\n" + std::to_string(faces.size()) + "\n";
    for (const Vec3f& p : vertices) text += formatFloat(p.x) + " " + formatFloat(p.y) + " " + formatFloat(p.z) + "\n";
    for (const Face& f : faces)
        text += "3 " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + "\n";
    return text;
}

struct DocumentState {
    Vec3fArray vertices;
    std::array<float, 6> box;
    double fileScale;
    bool operator==(const DocumentState&) const = default;
};

DocumentState stateOf(const TriangleMesh& m)
{
    return {m.vertices, {m.boxMin[0], m.boxMin[1], m.boxMin[2], m.boxMax[0], m.boxMax[1], m.boxMax[2]}, m.fileScale};
}

// The used vertices of a file, in order: what a save of the unedited mesh holds.
Vec3fArray usedVerticesOf(const std::string& path)
{
    TriangleMesh raw = parseMeshFile(path, MeshFileIO::extensionOf(path));
    raw.buildConnectivity();
    TriangleMesh used;
    used.compactFrom(raw);
    return used.vertices;
}

struct SavedMesh {
    std::string name;
    std::string ply2;
};

std::vector<SavedMesh> savedMeshes()
{
    std::vector<SavedMesh> out;
    const TriangleMesh sphere = makeIcosphere(1.0, 2);
    Vec3fArray withOutlier = sphere.vertices;
    withOutlier.push_back({1e7f, 0.5f, -3.0f});  // no face uses it
    out.push_back({"unit sphere and an unused vertex at 1e7", ply2Text(withOutlier, sphere.faces)});
    Vec3fArray farVertex = sphere.vertices;
    farVertex[0] = {1e30f, 0, 0};
    out.push_back({"unit sphere with a vertex at 1e30", ply2Text(farVertex, sphere.faces)});
    Vec3fArray line;
    FaceArray strip;
    for (int i = 0; i < 29; ++i) line.push_back(Vec3f{0.1f, 0.37f, -0.05f} * static_cast<float>(i) + Vec3f{3, 0, 0});
    for (int i = 0; i + 2 < 29; ++i) strip.push_back({i, i + 1, i + 2});
    out.push_back({"collinear strip", ply2Text(line, strip)});
    return out;
}

void expectSavesLeaveTheDocument(DocumentFixture& fx, const TempDir& dir, const std::string& path, int saves = 29)
{
    fx.files.openNames.push_back(path);
    fx.doc.runCommand(CommandId::FileOpen);
    ASSERT_TRUE(fx.dialogs.errors.empty()) << fx.dialogs.errors.front();
    const DocumentState opened = stateOf(*fx.doc.currentMesh());
    const std::string target = dir.file("saved.ply2");
    std::string first;
    for (int save = 0; save < saves; ++save) {
        fx.files.saveNames.push_back(target);
        fx.doc.runCommand(CommandId::FileSaveAs);
        ASSERT_TRUE(fx.dialogs.errors.empty()) << fx.dialogs.errors.front();
        ASSERT_TRUE(stateOf(*fx.doc.currentMesh()) == opened) << "save " << save << " changed the document";
        const std::string bytes = readText(target);
        if (save == 0) first = bytes;
        ASSERT_EQ(bytes, first) << "save " << save << " wrote other bytes";
    }
    EXPECT_EQ(usedVerticesOf(target), usedVerticesOf(path)) << "a vertex no command moved was written otherwise";
}

TEST(Save, LeavesTheDocumentAndWritesTheFilesOwnValues)
{
    for (const SavedMesh& m : savedMeshes()) {
        SCOPED_TRACE(m.name);
        DocumentFixture fx;
        TempDir dir;
        expectSavesLeaveTheDocument(fx, dir, dir.write("mesh.ply2", m.ply2));
    }
}

TEST(Save, SharedBunnyWithAnUnusedOutlier)
{
    POLYFOLD_REQUIRE_SHARED(file, "bunny-closed.ply2");
    const TriangleMesh bunny = parseMeshFile(file, "ply2");
    Vec3fArray vertices = bunny.vertices;
    vertices.push_back({1e7f, 0, 0});
    DocumentFixture fx;
    TempDir dir;
    expectSavesLeaveTheDocument(fx, dir, dir.write("bunny.ply2", ply2Text(vertices, bunny.faces)), 5);
}

// After an edit the moved vertices are converted once; saving again changes
// neither the document nor the bytes, and the file holds the edited surface.
TEST(Save, AfterAnEditRepeatedSavesAgree)
{
    DocumentFixture fx;
    TempDir dir;
    const TriangleMesh grid = makeGrid(6, 5, 0.3);
    const std::string path = dir.writeMesh("grid.ply2", grid);
    fx.files.openNames.push_back(path);
    fx.doc.runCommand(CommandId::FileOpen);
    fx.doc.runCommand(CommandId::Noise);
    const DocumentState edited = stateOf(*fx.doc.currentMesh());
    std::string saved[2];
    for (std::string& bytes : saved) {
        fx.files.saveNames.push_back(dir.file("out.ply2"));
        fx.doc.runCommand(CommandId::FileSaveAs);
        bytes = readText(dir.file("out.ply2"));
        EXPECT_TRUE(stateOf(*fx.doc.currentMesh()) == edited);
    }
    EXPECT_EQ(saved[0], saved[1]);
    const TriangleMesh back = parseMeshFile(dir.file("out.ply2"), "ply2");
    const Vec3fArray expected = fileCoordinates(*fx.doc.currentMesh());
    ASSERT_EQ(back.vertices.size(), expected.size());
    int moved = 0;
    for (int v = 0; v < grid.vertexCount; ++v) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.vertices[v][k], expected[v][k], 1e-5) << v;
        moved += back.vertices[v] != grid.vertices[v];
    }
    EXPECT_GT(moved, 0);
}

} // namespace
