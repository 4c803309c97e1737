// The batch tool's view commands: `render --legend`, `pick` with its
// read-out, "View/Fit view" and the pieces `info` counts.
#include "tests/batch/BatchRunner.h"
#include "tests/support/MeshGenerators.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

class ViewCommands : public ::testing::Test {
protected:
    TempDir dir;
    std::string sphere = dir.writeMesh("sphere.ply2", makeIcosphere(1.0, 2));
};

// The legend takes the right edge and nothing else: every pixel left of its
// texts is the picture without it; the bar runs from black at the bottom
// through (0.5, 1, 0) at the mean to pale pink at the top. A mode without a
// colour scale gets no legend.
TEST_F(ViewCommands, RenderLegendAddsTheColourScaleAtTheRightEdgeOnly)
{
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Visualization/Curvature/Curvature/mean\"\n"
                                   "render plain.png 320x240\n"
                                   "render legend.png 320x240 --legend\n"
                                   "\"Visualization/Flat Shading\"\n"
                                   "render flat.png 320x240\n"
                                   "render flat-legend.png --legend 320x240\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QImage plain(QString::fromStdString(dir.file("plain.png")));
    const QImage legend(QString::fromStdString(dir.file("legend.png")));
    ASSERT_EQ(plain.size(), QSize(320, 240));
    ASSERT_EQ(legend.size(), plain.size());
    int changed = 0;
    int leftmost = 320;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (plain.pixel(x, y) == legend.pixel(x, y)) continue;
            ++changed;
            leftmost = std::min(leftmost, x);
        }
    EXPECT_GT(changed, 16 * 160);
    EXPECT_GE(leftmost, 170);  // the title's cell, right-aligned to the bar
    // Bar: x 280..296, y 48..216; a pixel spans a fortieth of a deviation,
    // so its colour is within a few levels of the score at its edge.
    const auto near = [](QColor c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 14 && std::abs(c.green() - g) <= 14 && std::abs(c.blue() - b) <= 14;
    };
    EXPECT_TRUE(near(legend.pixelColor(288, 132), 128, 255, 0)) << legend.pixelColor(288, 132).name().toStdString();
    EXPECT_TRUE(near(legend.pixelColor(288, 215), 0, 0, 0)) << legend.pixelColor(288, 215).name().toStdString();
    EXPECT_TRUE(near(legend.pixelColor(288, 49), 255, 191, 255)) << legend.pixelColor(288, 49).name().toStdString();
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("flat.png"))),
              QImage(QString::fromStdString(dir.file("flat-legend.png"))));
}

TEST_F(ViewCommands, RenderRefusesAStrayWord)
{
    const BatchResult r = runBatch(dir, "open sphere.ply2\nrender a.png 64x48 --legend extra\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("usage: render PATH.png [WxH] [--legend]"), std::string::npos) << r.err;
}

// Each pick prints one JSON line: the face hit under the centre of the view
// with its corners and the point on the unit sphere facing the eye, or
// {"face":-1} for a miss, which changes nothing.
TEST_F(ViewCommands, PickPrintsTheReadOut)
{
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Visualization/Curvature/Curvature/mean\"\n"
                                   "render before.png 320x240\n"
                                   "pick 160 120\n"
                                   "pick 2 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0].find("{\"face\":"), 0u) << lines[0];
    EXPECT_EQ(lines[0].find("{\"face\":-1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"vertices\":["), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"mode\":18"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"meanCurvature\":"), std::string::npos) << lines[0];
    double x = 0, y = 0, z = 0;
    const std::size_t point = lines[0].find("\"point\":[");
    ASSERT_NE(point, std::string::npos);
    ASSERT_EQ(std::sscanf(lines[0].c_str() + point, "\"point\":[%lf,%lf,%lf]", &x, &y, &z), 3) << lines[0];
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 0.06);
    EXPECT_GT(26 * x - 48 * y + 40 * z, 0.0);  // on the eye's side
    EXPECT_EQ(lines[1], "{\"face\":-1}");
}

// After turning, "View/Fit view" gives the picture of a freshly opened mesh.
TEST_F(ViewCommands, FitViewTurnsBackToTheOpenedView)
{
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "render opened.png 160x120\n"
                                   "\"Option/View Direction\" Rx=30 Ry=40 Rz=50\n"
                                   "render turned.png 160x120\n"
                                   "\"View/Fit view\"\n"
                                   "render fitted.png 160x120\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QImage opened(QString::fromStdString(dir.file("opened.png")));
    EXPECT_NE(opened, QImage(QString::fromStdString(dir.file("turned.png"))));
    EXPECT_EQ(opened, QImage(QString::fromStdString(dir.file("fitted.png"))));
}

TEST_F(ViewCommands, InfoCountsComponentsAndBoundaryLoops)
{
    dir.writeMesh("two.ply2", joinMeshes(makeCylinder(1.0, 2.0, 12, 3), makeIcosphere(1.0, 1), {5.0f, 0.0f, 0.0f}));
    const BatchResult r = runBatch(dir, "info\nopen two.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"components\":0,\"boundaryLoops\":0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"components\":2,\"boundaryLoops\":2"), std::string::npos) << lines[1];
}

} // namespace
