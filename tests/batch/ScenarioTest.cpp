// Whole workflows on the real meshes, as a researcher scripts them.
#include "tests/batch/BatchRunner.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <regex>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// The numeric value of `key` in each `info` line of the output, in order.
std::vector<double> infoValues(const std::string& out, const std::string& key)
{
    std::vector<double> values;
    // The key goes into the expression unescaped, so it must hold no regex metacharacters. The
    // quotes on both sides demand a whole-key match, and a value printed as null or as a string is
    // skipped, which shortens the result.
    const std::regex pattern("\"" + key + "\":(-?[0-9.eE+-]+)");
    // The iterator refers to `out` and `pattern` without copying them, so both must outlive the
    // loop; the default-constructed `end` marks the end of the sequence.
    for (std::sregex_iterator it(out.begin(), out.end(), pattern), end; it != end; ++it)
        values.push_back(std::stod((*it)[1].str()));
    return values;
}

// Keeps a path with spaces as one argument in a batch script; a quote inside the path is not
// escaped.
std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

TEST(Scenario, CurvatureOfTheArmadilloRendersExportsAndHistograms)
{
    POLYFOLD_REQUIRE_SHARED(mesh, "armadillo.off");
    TempDir dir;
    const BatchResult r = runBatch(dir, "open " + quoted(mesh) +
                                            "\n\"Visualization/Curvature/Curvature/mean\"\n"
                                            "render mean.png 400x300\nhistogram hist.png\nhistogram hist.csv\n"
                                            "export maxCurvature kmax.csv\nexport minCurvature kmin.csv\n"
                                            "export maxDirection dmax.csv\nexport minDirection dmin.csv\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Comparing whole vectors also checks that `info` printed exactly one line, and that the
    // renders and exports before it left the display mode at 18.
    EXPECT_EQ(infoValues(r.out, "displayMode"), std::vector<double>{18});
    for (const char* name : {"kmax.csv", "kmin.csv", "dmax.csv", "dmin.csv"}) {
        const std::string text = readText(dir.file(name));
        // Scalar and direction exports must have the same number of lines, so a direction takes
        // one line just as a curvature does. Counting newlines also requires the last line to be
        // terminated.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26002) << name;
    }
    EXPECT_GT(readText(dir.file("mean.png")).size(), 1000u);
}

TEST(Scenario, EverySmoothingMethodKeepsTheVolumeOfTheBunny)
{
    POLYFOLD_REQUIRE_SHARED(mesh, "bunny-closed.off");
    // Explicit cotangent flows are stable only for steps below the squared
    // edge length, hence the small step there.
    const std::pair<const char*, const char*> methods[] = {
        {"Laplacian Flow", "0.5"},
        {"Laplacian Flow (implicit)", "0.5"},
        {"Mean Curvature Flow (Desbrun)", "0.001"},
        {"Mean Curvature Flow (Desbrun, implicit)", "0.01"},
        {"Modified Mean Curvature Flow (Curvature along Median)", "0.5"},
        {"Taubin Smoothing (k=0.1)", "0.5"},
        {"Taubin Smoothing (k=0.1, w = 1/d)", "0.5"},
        {"Taubin Smoothing (k=0.1, w = Desbrun)", "0.5"},
        {"Bilaplacian (Kobbelt)", "0.1"}};
    for (const auto& [method, step] : methods) {
        // A fresh directory and a fresh open per method keep one flow's result from becoming the
        // next one's input.
        TempDir dir;
        // The first `info` gives the volume as opened, the second the volume after three
        // iterations. Each assignment containing spaces is quoted as a whole, name and value
        // together.
        const BatchResult r =
            runBatch(dir, "open " + quoted(mesh) + "\ninfo\n\"Edit/Smoothing/Shape\" \"Method=" + method +
                              "\" Iteration=3 \"Step Size=" + step + "\" \"Animate flow=0\"\ninfo\n");
        ASSERT_EQ(r.exitCode, 0) << method << r.err;
        const std::vector<double> volume = infoValues(r.out, "signedVolume");
        ASSERT_EQ(volume.size(), 2u);
        // The tolerance is relative: a volume of 2 may drift by 0.0002. The absolute value keeps
        // it positive when the signed volume is negative.
        EXPECT_NEAR(volume[1], volume[0], 1e-4 * std::abs(volume[0])) << method;
    }
}

struct SchemeCase {
    const char* mesh;
    const char* method;
};

class SubdivisionCounts : public ::testing::TestWithParam<SchemeCase> {};

// One level adds a vertex per edge and splits every face in four; with E
// edges, F faces and B boundary edges, E = (3F + B) / 2 and B doubles.
TEST_P(SubdivisionCounts, TwoLevelsGiveTheExpectedCounts)
{
    POLYFOLD_REQUIRE_SHARED(mesh, GetParam().mesh);
    TempDir dir;
    // The script uses this line twice, so the second level refines the result of the first.
    const std::string level = std::string("\"Edit/Subdivision\" \"method=") + GetParam().method + "\"\n";
    const BatchResult r = runBatch(dir, "open " + quoted(mesh) + "\ninfo\n" + level + level + "info\nsave out.ply2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto used = infoValues(r.out, "usedVertices");
    const auto faces = infoValues(r.out, "liveFaces");
    const auto boundary = infoValues(r.out, "boundaryEdges");
    ASSERT_EQ(used.size(), 2u);
    double v = used[0], f = faces[0], b = boundary[0];
    for (int i = 0; i < 2; ++i) {
        // The vertex count must be updated first, as it needs the faces and boundary edges of the
        // level before. For a single triangle (v=3, f=1, b=3) the first pass gives 6, 4, 6 and the
        // second 15, 16, 12.
        v += (3 * f + b) / 2;
        f *= 4;
        b *= 2;
    }
    // Exact comparison of doubles works here: 3f + b counts every edge twice, so the halving
    // leaves no fraction.
    EXPECT_EQ(used[1], v);
    EXPECT_EQ(faces[1], f);
    EXPECT_EQ(boundary[1], b);
    EXPECT_TRUE(std::filesystem::exists(dir.file("out.ply2")));
}

// The schemes share one expectation per mesh because they may differ in where they put vertices,
// but not in how they split faces.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SubdivisionCounts,
    ::testing::Values(SchemeCase{"fandisk.off", "Loop"}, SchemeCase{"fandisk.off", "Modified butterfly"},
                      SchemeCase{"fandisk.off", "Linear"}, SchemeCase{"fandisk.off", "Normal averaging(angle)"},
                      SchemeCase{"three-peaks.off", "Loop"}, SchemeCase{"three-peaks.off", "Modified butterfly"},
                      SchemeCase{"three-peaks.off", "Linear"},
                      SchemeCase{"three-peaks.off", "Normal averaging(angle)"}));

TEST(Scenario, DecimatingTheArmadilloKeepsTheRequestedVertices)
{
    POLYFOLD_REQUIRE_SHARED(mesh, "armadillo.off");
    TempDir dir;
    // The rate is the share removed, so 0.9 keeps a tenth. The `undo` brings the full mesh back
    // first; without it the second run would start from 13001 vertices and leave about 1300
    // instead of 2600.
    const BatchResult r = runBatch(dir, "open " + quoted(mesh) +
                                            "\n\"Edit/Simplification (not yet)\" \"Reduction rate (0-1)=0.5\"\n"
                                            "save half.ply2\ninfo\nundo\n"
                                            "\"Edit/Simplification (not yet)\" \"Reduction rate (0-1)=0.9\"\n"
                                            "save tenth.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(infoValues(r.out, "usedVertices"), (std::vector<double>{13001, 2600}));
    // Slots equal to used vertices mean that the removed vertices leave no gaps in the arrays by
    // the time `info` runs.
    EXPECT_EQ(infoValues(r.out, "vertexSlots"), (std::vector<double>{13001, 2600}));
    EXPECT_EQ(infoValues(r.out, "boundaryEdges"), (std::vector<double>{0, 0}));
    // A PLY2 file starts with its vertex count. Including the newline in the five characters rules
    // out a longer number such as 26001.
    EXPECT_EQ(readText(dir.file("tenth.ply2")).substr(0, 5), "2600\n");
}

TEST(Scenario, NoisyFandiskSmoothedAdaptivelyThenItsTensor)
{
    POLYFOLD_REQUIRE_SHARED(mesh, "fandisk.off");
    TempDir dir;
    // The two `info` lines stand on either side of the tensor command, so their differences are
    // due to that command and the render after it.
    const BatchResult r = runBatch(dir, "open " + quoted(mesh) +
                                            "\n\"Edit/Smoothing/Noise\"\nrender noisy.png 400x300\n"
                                            "\"Edit/Smoothing/Shape(Adaptive)\"\n\"Visualization/Flat Shading\"\n"
                                            "render smoothed.png 400x300\ninfo\n"
                                            "\"Edit/Smoothing/Curvature Tensor\"\nrender lines.png 400x300\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(infoValues(r.out, "displayMode"), (std::vector<double>{2, 14}));
    // Exact equality, because computing the tensor must not move any vertex.
    EXPECT_EQ(infoValues(r.out, "signedVolume")[0], infoValues(r.out, "signedVolume")[1]);
    for (const char* name : {"noisy.png", "smoothed.png", "lines.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_NE(readText(dir.file("noisy.png")), readText(dir.file("smoothed.png")));
}

} // namespace
