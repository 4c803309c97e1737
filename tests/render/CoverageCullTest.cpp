// Leaving out the triangles that cover no pixel centre: the test of one
// triangle against known answers, when the cull applies at all, that the
// triangles kept do not depend on the thread count, and that every drawing
// of large meshes gives exactly the picture of drawing every triangle,
// seen whole (most triangles left out), close up, partly off the screen and
// cut by the near plane.
#include "mesh/Parallel.h"
#include "render/ColorMapDrawing.h"
#include "render/CoverageCull.h"
#include "render/OverlayDrawing.h"
#include "render/PickRegionDrawing.h"
#include "render/SurfaceDrawing.h"
#include "render/ViewSetup.h"
#include "tests/render/GlFixture.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <GL/gl.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace polyfold::testing {
namespace {

using detail::PixelGrid;

// A 4 x 4 pixel viewport seen straight on: the clip transform is the
// identity, so a model point (x, y) lands at window pixel (2x + 2, 2y + 2).
PixelGrid fourByFour()
{
    PixelGrid grid{};
    for (int i = 0; i < 4; ++i) grid.clip[i * 5] = 1.0f;
    grid.viewport[2] = 4.0f;
    grid.viewport[3] = 4.0f;
    grid.margin = 0.01f;
    return grid;
}

Vec3f atPixel(float x, float y, float z = 0.0f) { return {x / 2.0f - 1.0f, y / 2.0f - 1.0f, z}; }

struct TriangleCase {
    const char* name;
    Vec3f a, b, c;
    bool kept;
};

void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

// Pixel centres lie at (i + 0.5, j + 0.5).
const TriangleCase triangleCases[] = {
    {"coversACentre", atPixel(1.2f, 1.2f), atPixel(2.0f, 1.2f), atPixel(1.2f, 2.0f), true},
    {"coversACentreClockwise", atPixel(1.2f, 1.2f), atPixel(1.2f, 2.0f), atPixel(2.0f, 1.2f), true},
    {"betweenCentres", atPixel(1.6f, 1.6f), atPixel(2.3f, 1.6f), atPixel(1.6f, 2.3f), false},
    // The bounds hold (1.5, 1.5), the triangle passes 0.1 pixel beside it.
    {"sliverBesideACentre", atPixel(1.0f, 1.0f), atPixel(2.0f, 1.0f), atPixel(1.0f, 1.8f), false},
    // Its edge misses the centre (1.5, 1.5) by 0.004 pixel: within the margin.
    {"edgeWithinTheMargin", atPixel(1.0f, 1.0f), atPixel(1.994f, 1.0f), atPixel(1.0f, 1.994f), true},
    {"largeTriangle", atPixel(0.0f, 0.0f), atPixel(4.0f, 0.0f), atPixel(0.0f, 4.0f), true},
    {"outsideTheViewport", atPixel(5.0f, 1.0f), atPixel(6.0f, 1.0f), atPixel(5.0f, 2.0f), false},
    {"pastTheFarPlane", atPixel(1.2f, 1.2f, 1.5f), atPixel(2.0f, 1.2f), atPixel(1.2f, 2.0f), true},
    {"zeroArea", atPixel(1.0f, 1.0f), atPixel(2.0f, 2.0f), atPixel(3.0f, 3.0f), true},
};

class OneTriangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(OneTriangle, IsKeptWhenItMayCoverAPixelCentre)
{
    const TriangleCase& c = GetParam();
    const std::vector<Vec3f> positions{c.a, c.b, c.c};
    const std::vector<Face> faces{{0, 1, 2}};
    std::vector<Face> kept;
    detail::keepCoveringFaces(fourByFour(), positions, faces, kept);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u);
    detail::keepCoveringCorners(fourByFour(), positions, faces, kept);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u) << "as a soup";
}

INSTANTIATE_TEST_SUITE_P(Known, OneTriangle, ::testing::ValuesIn(triangleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A sphere of 80k faces with noise (so it folds and shows back faces) and
// holes (deleted faces), as the document prepares it.
const TriangleMesh& largeMesh()
{
    static const TriangleMesh mesh = [] {
        TriangleMesh m = makeUVSphere(1.0, 200, 201);
        addDeterministicNoise(m, 0.004, 11);
        for (int f = 0; f < m.faceCount; f += 97) m.faces[f] = {-1, -1, -1};
        m.normalize();
        m.buildConnectivity();
        m.computeFaceNormals();
        m.computeVertexNormals();
        m.regionLabels.resize(m.faceCount);
        for (int f = 0; f < m.faceCount; ++f) m.regionLabels[f] = f % 7 - 1;
        m.ridgeMark.assign(m.vertexCount, 0);
        m.ravineMark.assign(m.vertexCount, 0);
        return m;
    }();
    return mesh;
}

class CullFixture : public GlFixture {
protected:
    void TearDown() override { setCoverageCulling(wasOn_); }

    std::vector<std::uint8_t> picture(const std::function<void()>& draw, bool cull)
    {
        setCoverageCulling(cull);
        renderFrame(draw);
        return pixels;
    }

private:
    bool wasOn_ = coverageCulling();
};

using CullingGrid = CullFixture;

// The state under which pixels are not decided at pixel centres alone, and
// draws too small to be worth it, get every triangle.
TEST_F(CullingGrid, AppliesOnlyToLargeFilledDrawsAtPixelCentres)
{
    setCoverageCulling(true);
    EXPECT_TRUE(detail::cullingGrid(detail::kCoverageCullMinimum).has_value());
    EXPECT_FALSE(detail::cullingGrid(detail::kCoverageCullMinimum - 1).has_value());
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    EXPECT_FALSE(detail::cullingGrid(detail::kCoverageCullMinimum).has_value()) << "outlined polygons";
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_SMOOTH);
    EXPECT_FALSE(detail::cullingGrid(detail::kCoverageCullMinimum).has_value()) << "polygon smoothing";
    glDisable(GL_POLYGON_SMOOTH);
    setCoverageCulling(false);
    EXPECT_FALSE(detail::cullingGrid(detail::kCoverageCullMinimum).has_value()) << "switched off";
}

// Seen whole in the 200 x 150 view most faces cover no pixel centre; the
// faces kept are the same for one thread and many.
TEST_F(CullingGrid, KeepsTheSameFewFacesForAnyThreadCount)
{
    const TriangleMesh& mesh = largeMesh();
    const std::vector<Face> faces(mesh.faces.begin(), mesh.faces.end());
    const ThreadSetting restore;
    std::vector<std::vector<Face>> kept;
    for (int threads : {1, 7}) {
        setThreadCount(threads);
        renderFrame([&] {
            const auto grid = detail::cullingGrid(faces.size());
            ASSERT_TRUE(grid.has_value());
            detail::keepCoveringFaces(*grid, mesh.vertices, faces, kept.emplace_back());
        });
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_LT(kept[0].size(), faces.size() / 2);
    EXPECT_GT(kept[0].size(), 0u);
    EXPECT_TRUE(kept[0] == kept[1]);
}

struct DrawCase {
    const char* name;
    std::function<bool(const TriangleMesh&, const ViewCamera&)> draw;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

std::vector<float> heights(const TriangleMesh& mesh, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(mesh.vertices[i % mesh.vertexCount].z + 0.01f * (i % 13));
    return values;
}

// Every drawing that fills triangles of the mesh.
const DrawCase drawCases[] = {
    {"smooth", [](const TriangleMesh& m, const ViewCamera&) { return drawSmoothShaded(m); }},
    {"flat", [](const TriangleMesh& m, const ViewCamera&) { return drawFlatShaded(m); }},
    {"wireFrame", [](const TriangleMesh& m, const ViewCamera& c) { return drawWireFrame(m, c); }},
    {"vertexColors",
     [](const TriangleMesh& m, const ViewCamera&) { return drawVertexColorMap(m, heights(m, m.vertexCount), {}); }},
    {"faceColors",
     [](const TriangleMesh& m, const ViewCamera&) { return drawFaceColorMap(m, heights(m, m.faceCount), {}); }},
    {"pickRegion", [](const TriangleMesh& m, const ViewCamera&) { return drawPickRegion(m); }},
    {"litBackdrop", [](const TriangleMesh& m, const ViewCamera& c) { return drawRidgeVertices(m, c, {}); }},
};

struct View {
    const char* name;
    float fieldOfView;
    float towardsTheEye;  // fraction of the way from the centre to the eye
    float turn;           // degrees about world z
};

const View views[] = {
    {"whole", 22.5f, 0.0f, 0.0f},
    {"turned", 22.5f, 0.0f, 137.0f},
    {"farAway", 70.0f, -3.0f, 30.0f},
    {"closeUp", 4.0f, 0.0f, 60.0f},
    {"cutByTheNearPlane", 22.5f, 0.86f, 10.0f},
};

class CulledDrawing : public CullFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CulledDrawing, GivesThePictureOfEveryTriangle)
{
    const TriangleMesh& mesh = largeMesh();
    for (const View& view : views) {
        camera = ViewCamera{};
        camera.fieldOfView = view.fieldOfView;
        camera.rotationAngles[2] = view.turn;
        camera.translation = static_cast<Vec3f>(camera.eye * static_cast<double>(view.towardsTheEye));
        const auto draw = [&] { EXPECT_TRUE(GetParam().draw(mesh, camera)); };
        const std::vector<std::uint8_t> every = picture(draw, false);
        EXPECT_TRUE(picture(draw, true) == every) << view.name;
    }
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, CulledDrawing, ::testing::ValuesIn(drawCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace polyfold::testing
