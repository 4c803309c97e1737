// Drawing from buffer objects gives the pictures of drawing from client
// memory, on a real mesh with holes, in the modes that keep arrays; a kept
// buffer is uploaded again once the mesh is marked changed; and contexts
// take turns without drawing from each other's buffers.
#include "render/ColorMapDrawing.h"
#include "render/GlBuffers.h"
#include "render/OverlayDrawing.h"
#include "render/SurfaceDrawing.h"
#include "tests/render/GlFixture.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/TestData.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace polyfold::testing {
namespace {

struct DisplayCase {
    const char* name;
    std::function<bool(const TriangleMesh&, const ViewCamera&)> draw;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

// Per-vertex values that vary over the mesh: the height.
std::vector<float> heights(const TriangleMesh& mesh)
{
    std::vector<float> values;
    for (const Vec3f& p : mesh.vertices) values.push_back(p.y);
    return values;
}

const DisplayCase displayCases[] = {
    {"smooth", [](const TriangleMesh& m, const ViewCamera&) { return drawSmoothShaded(m); }},
    {"flat", [](const TriangleMesh& m, const ViewCamera&) { return drawFlatShaded(m); }},
    {"wireFrame", [](const TriangleMesh& m, const ViewCamera& c) { return drawWireFrame(m, c); }},
    {"points", [](const TriangleMesh& m, const ViewCamera&) { return drawPoints(m); }},
    {"boundary", [](const TriangleMesh& m, const ViewCamera&) { return drawBoundaryAndNonManifold(m); }},
    {"vertexColors",
     [](const TriangleMesh& m, const ViewCamera&) { return drawVertexColorMap(m, heights(m), {}); }},
    {"litBackdrop", [](const TriangleMesh& m, const ViewCamera& c) { return drawRidgeVertices(m, c, {}); }},
    {"greyBackdrop", [](const TriangleMesh& m, const ViewCamera& c) { return drawLineGraphs(m, c, {}); }},
};

// Buffer objects on (whatever the environment says) and available.
class BufferFixture : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        setBufferObjectUse(true);
        ASSERT_TRUE(currentBufferStore() && currentBufferStore()->available())
            << "the headless context has no buffer objects";
    }
    void TearDown() override { setBufferObjectUse(wasOn_); }

private:
    bool wasOn_ = bufferObjectUse();
};

class BufferObjects : public BufferFixture, public ::testing::WithParamInterface<DisplayCase> {
protected:
    // Reads and prepares the mesh as the document shows it, with no marks or
    // line graphs.
    static TriangleMesh sharedMeshWithHoles(const std::filesystem::path& file)
    {
        TriangleMesh mesh = readMeshWithNormals(file);
        mesh.ridgeMark.assign(mesh.vertexCount, 0);
        mesh.ravineMark.assign(mesh.vertexCount, 0);
        mesh.ridgeLines.assign(mesh.vertexCount, PairList{});
        mesh.ravineLines.assign(mesh.vertexCount, PairList{});
        return mesh;
    }

    std::vector<std::uint8_t> picture(const TriangleMesh& mesh, bool buffers)
    {
        setBufferObjectUse(buffers);
        renderFrame([&] { EXPECT_TRUE(GetParam().draw(mesh, camera)); });
        return pixels;
    }
};

// The first frame uploads, the second draws from what was kept.
TEST_P(BufferObjects, GiveTheClientArrayPicture)
{
    POLYFOLD_REQUIRE_SHARED(file, "mech-holes-shark.off");
    const TriangleMesh mesh = sharedMeshWithHoles(file);
    const std::vector<std::uint8_t> clientArrays = picture(mesh, false);
    EXPECT_TRUE(picture(mesh, true) == clientArrays) << "uploading frame";
    EXPECT_TRUE(picture(mesh, true) == clientArrays) << "kept buffers";
}

// Shrinking the mesh and deleting faces changes every kept array: the
// buffer picture follows as the client array one does.
TEST_P(BufferObjects, AreRenewedWhenTheMeshChanges)
{
    POLYFOLD_REQUIRE_SHARED(file, "mech-holes-shark.off");
    TriangleMesh mesh = sharedMeshWithHoles(file);
    const std::vector<std::uint8_t> before = picture(mesh, true);

    for (Vec3f& p : mesh.vertices) p = p * 0.6f;
    for (int f = 0; f < mesh.faceCount; f += 5) mesh.faces[f] = {-1, -1, -1};
    mesh.buildConnectivity();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();

    const std::vector<std::uint8_t> after = picture(mesh, true);
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(after == picture(mesh, false));
}

// Two contexts on one thread, each drawing after the other: a context
// draws from its own buffers only, so the mesh it drew last is not taken
// for the one the other context uploaded meanwhile.
using BufferContexts = BufferFixture;

TEST_F(BufferContexts, EachDrawFromItsOwnBuffers)
{
    const TriangleMesh first = normalizedGrid();
    TriangleMesh second = normalizedGrid();
    for (Vec3f& p : second.vertices) p = p * 0.5f;
    second.markChanged();
    auto smooth = [&](HeadlessContext& gl, const TriangleMesh& mesh) {
        prepareView(gl);
        return frameIn(gl, camera, [&] { EXPECT_TRUE(drawSmoothShaded(mesh)); });
    };
    const std::vector<std::uint8_t> firstPicture = smooth(*context, first);
    HeadlessContext other(width, height);
    const std::vector<std::uint8_t> secondPicture = smooth(other, second);
    ASSERT_FALSE(firstPicture == secondPicture);
    EXPECT_TRUE(smooth(*context, first) == firstPicture);
    EXPECT_TRUE(smooth(other, first) == firstPicture);
    EXPECT_TRUE(smooth(*context, second) == secondPicture);
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, BufferObjects, ::testing::ValuesIn(displayCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace polyfold::testing
