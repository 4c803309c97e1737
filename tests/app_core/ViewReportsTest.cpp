// What the views report about a document, in file units: the colour legend
// of a colour-map mode, the info panel's summary and the pick read-out, on a
// sphere of radius 2 whose curvatures, box and volume are known.
#include "app/core/ColorLegendOf.h"
#include "app/core/MenuTree.h"
#include "app/core/MeshSummary.h"
#include "app/core/PickReadout.h"
#include "render/PickRay.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

constexpr double radius = 2.0;

class ViewReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        TriangleMesh sphere = makeIcosphere(radius, 3);
        sphere.normalize();  // as Open does: working coordinates 20 across
        fx.doc.adoptMesh(std::make_unique<TriangleMesh>(std::move(sphere)));
    }
    DocumentFixture fx;
};

struct LegendCase {
    int command;
    const char* title;
    const char* units;
    double mean;  // in file units
    double tolerance;
};

TEST_F(ViewReports, LegendsGiveTheFieldInFileUnits)
{
    const LegendCase cases[] = {
        {CommandId::CurvatureMean, "mean curvature", "1/unit", 1.0 / radius, 0.02},
        {CommandId::CurvatureGauss, "Gaussian curvature", "1/unit\u00b2", 1.0 / (radius * radius), 0.02},
        {CommandId::CurvatureMax, "maximal curvature", "1/unit", 1.0 / radius, 0.1},
        {CommandId::TensorMin, "minimal curvature", "1/unit", 1.0 / radius, 0.1},
        {CommandId::ShowVertexError, "vertex error", "unit", 0.0, 1e-12},
    };
    for (const LegendCase& c : cases) {
        SCOPED_TRACE(c.title);
        fx.doc.runCommand(c.command);
        const std::optional<ColorLegend> legend = colorLegendOf(fx.doc);
        ASSERT_TRUE(legend);
        EXPECT_EQ(legend->title, c.title);
        EXPECT_EQ(legend->units, c.units);
        EXPECT_NEAR(legend->mean, c.mean, c.tolerance);
        // The ends are the scores -2.1 and 2.1: 1.4 deviations either side.
        EXPECT_NEAR(legend->high - legend->mean, legend->mean - legend->low, 1e-12);
        EXPECT_GE(legend->high, legend->low);
    }
}

TEST_F(ViewReports, ModesWithoutAColourScaleHaveNoLegend)
{
    for (const int command : {CommandId::FlatShading, CommandId::SmoothShading, CommandId::WireFrame}) {
        fx.doc.runCommand(command);
        EXPECT_FALSE(colorLegendOf(fx.doc)) << command;
    }
    fx.doc.runCommand(CommandId::CurvatureMean);
    ASSERT_TRUE(colorLegendOf(fx.doc));
    CPolyfoldDoc empty;
    empty.setDisplayMode(fx.doc.displayMode());
    EXPECT_FALSE(colorLegendOf(empty));
}

TEST_F(ViewReports, LegendEndsFollowTheStatistics)
{
    const ColorLegend legend = legendForStatistics("f", "u", 3.0, 0.5, true);
    EXPECT_DOUBLE_EQ(legend.low, 3.0 - 0.7);
    EXPECT_DOUBLE_EQ(legend.high, 3.0 + 0.7);
    EXPECT_TRUE(legend.grayScale);
}

TEST_F(ViewReports, SummaryIsInFileUnits)
{
    const MeshSummary s = summarizeMesh(fx.doc);
    EXPECT_EQ(s.usedVertices, 642);
    EXPECT_EQ(s.liveFaces, 1280);
    EXPECT_EQ(s.components, 1);
    EXPECT_EQ(s.boundaryLoops, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(s.boxMin[k], -radius, 1e-5);
        EXPECT_NEAR(s.boxMax[k], radius, 1e-5);
        EXPECT_NEAR(s.extent[k], 2.0 * radius, 1e-5);
    }
    // An inscribed polyhedron: a little under the ball's volume.
    const double ball = 4.0 / 3.0 * std::numbers::pi * radius * radius * radius;
    EXPECT_LT(s.volume, ball);
    EXPECT_GT(s.volume, 0.97 * ball);
}

// The ray through the view's centre meets the sphere where the eye looks
// at it: the read-out point is on the sphere on the eye's side, in file
// coordinates, with the mean curvature 1 / radius there.
TEST_F(ViewReports, PickReadOutAtTheCentreOfTheView)
{
    fx.doc.runCommand(CommandId::CurvatureMean);
    const ViewCamera camera;
    const PickRay ray = computePickRay(camera, {400, 300, 200, 150});
    const DisplayMode before = fx.doc.displayMode();
    const int face = fx.doc.pick(ray.origin, ray.direction);
    ASSERT_GE(face, 0);
    const std::optional<PickReadout> r = pickReadout(fx.doc, face, ray.origin, ray.direction, before);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->face, face);
    EXPECT_EQ(r->mode, DisplayMode::MeanCurvature);
    const Face& corners = fx.doc.currentMesh()->faces[face];
    EXPECT_EQ(r->vertices, (std::array<int, 3>{corners[0], corners[1], corners[2]}));
    EXPECT_NEAR(r->barycentric[0] + r->barycentric[1] + r->barycentric[2], 1.0, 1e-12);
    for (double w : r->barycentric) EXPECT_GE(w, -1e-9);
    EXPECT_NEAR(length(r->point), radius, 0.02 * radius);
    const Vec3d towardsEye = normalized(camera.eye);
    EXPECT_GT(dot(normalized(r->point), towardsEye), std::cos(5.0 * std::numbers::pi / 180.0));
    double mean = -1.0;
    for (const auto& [name, value] : r->values)
        if (name == "meanCurvature") mean = value;
    EXPECT_NEAR(mean, 1.0 / radius, 0.05);
    const std::string json = pickReadoutJson(*r);
    EXPECT_EQ(json.find("{\"face\":" + std::to_string(face) + ",\"vertices\":["), 0u) << json;
    EXPECT_NE(json.find("\"mode\":18"), std::string::npos) << json;
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_FALSE(pickReadout(fx.doc, -1, ray.origin, ray.direction, before));
}

} // namespace
