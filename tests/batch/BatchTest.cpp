/*
 * Runs the batch program as a separate process on short scripts and checks its exit code, its two
 * output streams and the files it leaves behind. A fixture writes the input meshes into a
 * temporary directory, runBatch runs a script there, and the tests read back info lines, CSV
 * exports and PNG pictures. A run without errors exits with 0, a failed script line gives 1 and
 * wrong usage 2. A run stops at the first failed line unless it is given --keep-going, so the
 * order of lines in a script matters.
 */
#include "tests/batch/BatchRunner.h"
#include "tests/batch/InfoJson.h"
#include "tests/support/MeshEdges.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Gives each test its own directory with two icospheres. `dir` has to stay the first member,
// because members are initialised in the order they are declared and both mesh paths are made by
// writing into it.
class Batch : public ::testing::Test {
protected:
    TempDir dir;
    // Two subdivisions of the 20 faces of an icosahedron give 20 * 4 * 4 = 320 faces and, for a
    // closed sphere, 320 / 2 + 2 = 162 vertices. The tests below rely on both numbers.
    std::string sphere = dir.writeMesh("sphere.ply2", makeIcosphere(1.0, 2));
    // 1e38 still fits a float, whose largest value is about 3.4e38, so the file opens but a large
    // smoothing step overflows.
    std::string huge = dir.writeMesh("huge.ply2", makeIcosphere(1e38, 2));
};

// The comment and the blank line in the script must be skipped. Switching to wire frame and saving
// change no geometry, so no undo copy appears, and the saved file starts with the two counts, 8
// characters with their line ends.
TEST_F(Batch, OpenWireFrameSaveInfo)
{
    const BatchResult r = runBatch(dir,
                                   "# a comment\n"
                                   "open sphere.ply2\n"
                                   "\n"
                                   "\"Visualization/Wire Frame\"\n"
                                   "save out.ply2\n"
                                   "info\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastInfo(r.out)["usedVertices"], "162") << r.out;
    EXPECT_EQ(lastInfo(r.out)["liveFaces"], "320");
    EXPECT_EQ(lastInfo(r.out)["displayMode"], "3");
    EXPECT_EQ(lastInfo(r.out)["hasUndo"], "false");
    EXPECT_EQ(lastInfo(r.out)["boundaryEdges"], "0");
    EXPECT_EQ(readText(dir.file("out.ply2")).substr(0, 8), "162\n320\n");
}

TEST_F(Batch, UndoWithoutCopyChangesNothing)
{
    const BatchResult r = runBatch(dir, "open sphere.ply2\ninfo\nundo\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The output is two info lines. Cutting after the first line end compares them as whole texts,
    // so a change in any printed field would show.
    const std::size_t split = r.out.find('\n');
    EXPECT_EQ(r.out.substr(0, split + 1), r.out.substr(split + 1));
}

// One script that must fail. `line` counts from 1 and includes blank lines, `message` is a part of
// the expected error text, and `name` becomes the test's name, so it has to be unique and made of
// letters, digits and underscores.
struct ErrorCase {
    const char* name;
    const char* script;
    int line;
    const char* message;
};

class BatchErrors : public Batch, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(BatchErrors, StopWithLineNumberAndWriteNothing)
{
    const ErrorCase& c = GetParam();
    const BatchResult r = runBatch(dir, c.script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:" + std::to_string(c.line) + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Each script ends by saving after.ply2, so its absence shows that the run stopped at the
    // failed line or that the save itself was refused.
    EXPECT_FALSE(std::filesystem::exists(dir.file("after.ply2")));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, BatchErrors,
    ::testing::Values(
        ErrorCase{"unknown_command", "open sphere.ply2\nfrobnicate\nsave after.ply2\n", 2, "unknown command"},
        ErrorCase{"unknown_label", "open sphere.ply2\n\"Edit/Smoothing/Shape\" Iterations=3\nsave after.ply2\n", 2,
                  "no field \"Iterations\""},
        ErrorCase{"not_a_number", "open sphere.ply2\n\"Edit/Smoothing/Noise\" \"Noise Size=big\"\nsave after.ply2\n",
                  2, "needs a number"},
        ErrorCase{"out_of_range", "open sphere.ply2\n\n\"Edit/Smoothing/Shape\" Iteration=0\nsave after.ply2\n", 3,
                  "between 1 and 10000"},
        ErrorCase{"reduction_rate_above_one",
                  "open sphere.ply2\n\"Edit/Simplification (not yet)\" \"Reduction rate (0-1)=1.5\"\nsave after.ply2\n", 2,
                  "\"Reduction rate (0-1)\" must be between 0 and 1, not 1.5"},
        ErrorCase{"reduction_rate_negative",
                  "open sphere.ply2\n\"Edit/Simplification (not yet)\" \"Reduction rate (0-1)=-1\"\nsave after.ply2\n", 2,
                  "must be between 0 and 1, not -1"},
        ErrorCase{"beyond_the_float_range", "open sphere.ply2\n\"Edit/Smoothing/Noise\" \"Noise Size=1e39\"\nsave after.ply2\n",
                  2, "\"Noise Size\" is out of range: 1e39 is beyond the range of a float"},
        ErrorCase{"overflowing_result",
                  "open huge.ply2\n\"Edit/Smoothing/Shape\" \"Step Size=1e30\" \"Animate flow=0\"\nsave after.ply2\n", 2,
                  "\"Edit/Smoothing/Shape\" overflowed: vertex 0 got "},
        ErrorCase{"missing_file", "open nowhere.ply2\nsave after.ply2\n", 1, "nowhere.ply2"},
        ErrorCase{"garbled_file", "open sphere.ply2\nopen script.txt\nsave after.ply2\n", 2, "script.txt"},
        ErrorCase{"unknown_extension", "open sphere.ply2\nsave after.PLY2\nsave after.ply2\n", 2, "ply2"},
        ErrorCase{"unterminated_quote", "open sphere.ply2\n\"Edit/Subdivision\nsave after.ply2\n", 2,
                  "unterminated"},
        ErrorCase{"save_without_mesh", "save after.ply2\n", 1, "no mesh"},
        ErrorCase{"misspelled_method",
                  "open sphere.ply2\n\"Edit/Smoothing/Shape\" \"Method=Laplacian flow\"\nsave after.ply2\n", 2,
                  "\"Method\" takes one of: \"Laplacian Flow\", \"Laplacian Flow (implicit)\""},
        ErrorCase{"lower_case_scheme", "open sphere.ply2\n\"Edit/Subdivision\" method=loop\nsave after.ply2\n", 2,
                  "\"method\" takes one of: \"Loop\", \"Modified butterfly\", \"Linear\", \"Normal averaging(angle)\""},
        ErrorCase{"blank_method", "open sphere.ply2\n\"Edit/Smoothing/Shape\" Method=\nsave after.ply2\n", 2,
                  "takes one of"},
        ErrorCase{"pick_without_mesh", "pick 1 1\nsave after.ply2\n", 1, "no mesh to pick on"},
        ErrorCase{"pick_outside_the_view", "open sphere.ply2\nrender a.png 64x48\npick 64 10\nsave after.ply2\n", 3,
                  "inside the 64x48 view"},
        ErrorCase{"pick_not_a_pixel", "open sphere.ply2\npick 10 -1\nsave after.ply2\n", 2, "inside the 800x600 view"},
        ErrorCase{"pick_one_coordinate", "open sphere.ply2\npick 10\nsave after.ply2\n", 2, "usage: pick X Y"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Batch, RefusedMethodLeavesNoUndoCopy)
{
    // --keep-going lets info run after the refused line. hasUndo stays false only if the method is
    // checked before the command makes its undo copy.
    const BatchResult r =
        runBatch(dir, "open sphere.ply2\n\"Edit/Smoothing/Shape\" \"Method=Laplacian flow\"\ninfo\n", "--keep-going");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lastInfo(r.out)["hasUndo"], "false") << r.out;
}

TEST_F(Batch, StandardOutputHoldsOnlyTheInfoLineAfterAnImplicitFlow)
{
    const std::string script = "open sphere.ply2\n"
                               "\"Edit/Smoothing/Shape\" \"Method=Mean Curvature Flow (Desbrun, implicit)\" "
                               "Iteration=2 \"Step Size=0.01\"\n"
                               "info\n";
    // The implicit flow reports its iterations, and those must not mix with the info lines a
    // caller parses. So the quiet run has one line of output and no iteration text, and --verbose
    // adds that text to standard error alone.
    const BatchResult quiet = runBatch(dir, script);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 1) << quiet.out;
    EXPECT_EQ(quiet.out.front(), '{');
    EXPECT_EQ(quiet.err.find("iter="), std::string::npos);

    const BatchResult verbose = runBatch(dir, script, "--verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_NE(verbose.err.find("iter=   1 err="), std::string::npos) << verbose.err;
}

TEST_F(Batch, RefusedLineChangesNothingBeforeTheCommandRuns)
{
    // Here Iteration is out of range while Step Size alone raises no complaint. The line is
    // refused as a whole, so the smoothing does not run with the good half and no undo copy is
    // made.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Edit/Smoothing/Shape\" Iteration=0 \"Step Size=0.9\"\n"
                                   "info\n",
                                   "--keep-going");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lastInfo(r.out)["hasUndo"], "false") << r.out;
}

TEST_F(Batch, KeepGoingReportsEveryFailureAndKeepsTheDocument)
{
    // The header promises three vertices and a face, but the file ends after one vertex.
    dir.write("bad.ply2", "3\n1\n0 0 0\n");
    const BatchResult r = runBatch(dir, "open sphere.ply2\ninfo\nopen bad.ply2\ninfo\nnonsense\n", "--keep-going");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:3:"), std::string::npos);
    EXPECT_NE(r.err.find("script.txt:5:"), std::string::npos);
    const std::size_t split = r.out.find('\n');
    ASSERT_NE(split, std::string::npos);
    // The second info line describes the sphere again, so the failed open left the old mesh in
    // place.
    EXPECT_EQ(r.out.substr(0, split + 1), r.out.substr(split + 1));
}

TEST_F(Batch, SetThenRunUsesTheRecord)
{
    // `set` only stores the method; the line after it runs the command with no fields of its own
    // and must use what was stored. Subdivision splits each face into four, 320 * 4 = 1280.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "set \"Edit/Subdivision\" method=Linear\n"
                                   "\"Edit/Subdivision\"\n"
                                   "info\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastInfo(r.out)["liveFaces"], "1280") << r.out;
    EXPECT_EQ(lastInfo(r.out)["hasUndo"], "true");
}

TEST_F(Batch, ExportWritesOneRowPerElement)
{
    // The mean curvature command is what fills maxCurvature, so it must come before that export.
    // The failing ridgeMark export stands last, because without --keep-going the lines after it
    // would not run. The 162 rows are one per vertex, numbered from 0.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Visualization/Curvature/Curvature/mean\"\n"
                                   "export maxCurvature kmax.csv\n"
                                   "export faces faces.csv\n"
                                   "export ridgeMark marks.csv\n");
    EXPECT_EQ(r.exitCode, 1);  // only "Local Max" makes ridge marks
    EXPECT_NE(r.err.find("script.txt:5:"), std::string::npos);
    const std::string kmax = readText(dir.file("kmax.csv"));
    EXPECT_EQ(std::count(kmax.begin(), kmax.end(), '\n'), 162);
    EXPECT_EQ(kmax.substr(0, 2), "0,");
    EXPECT_EQ(readText(dir.file("faces.csv")).substr(0, 2), "0,");
    EXPECT_FALSE(std::filesystem::exists(dir.file("marks.csv")));
}

TEST_F(Batch, FaceAngleExportsItsLineGraphsAsSortedEdgeRows)
{
    // The cube's 12 edges are creases, while the diagonals that split its square sides lie flat
    // and must not appear. All 12 are convex, so the ridges repeat the creases and the ravines
    // have no rows.
    const TriangleMesh cube = makeBlock(2.0, 1);
    dir.writeMesh("cube.ply2", cube);
    const BatchResult r = runBatch(dir,
                                   "open cube.ply2\n"
                                   "\"Edit/Edge Detection/Face Angle\" \"Threshold=Constant Angle (0-180)\"\n"
                                   "export creaseLines creases.csv\n"
                                   "export ridgeLines ridges.csv\n"
                                   "export ravineLines ravines.csv\n"
                                   "info\n"
                                   "\"Edit/Smoothing/Noise\"\n"
                                   "export creaseLines stale.csv\n");
    EXPECT_EQ(r.exitCode, 1);  // the noise released the creases
    EXPECT_NE(r.err.find("script.txt:8: the mesh has no creaseLines"), std::string::npos) << r.err;
    EXPECT_EQ(lastInfo(r.out)["displayMode"], "12") << r.out;
    std::string expected;
    for (const auto& [u, w] : boxEdgesOf(cube, 1.0f)) expected += std::to_string(u) + "," + std::to_string(w) + "\n";
    // Checks the expected rows themselves, since an empty list would otherwise match an empty
    // export.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 12);
    EXPECT_EQ(readText(dir.file("creases.csv")), expected);
    EXPECT_EQ(readText(dir.file("ridges.csv")), expected);
    EXPECT_EQ(readText(dir.file("ravines.csv")), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("stale.csv")));
}

// The crest circle of makeRoundedCrest through "Local Max" with "Edge": the
// marks are the circle's vertices, the ridge lines its edges but one (u < w
// per row), and a plyR file gives the same marks back.
TEST_F(Batch, LocalMaxExportsMarksAndLinesAndSavesThemInPlyR)
{
    constexpr int slices = 120;
    dir.writeMesh("crest.ply2", makeRoundedCrest(0.5, slices));
    // The saved marks are exported again right after crest.plyR is opened. This has to come before
    // the second Local Max, which computes marks anew and would hide a loss in the file. That
    // second run shows vertices instead of edges, so its mode is 7 where the first gave 12.
    const BatchResult r = runBatch(dir,
                                   "open crest.ply2\n"
                                   "\"Edit/Edge Detection/Local Max\" \"(5) Visualization=Edge\" "
                                   "\"(2) Curvature Tensor=0\"\n"
                                   "info\n"
                                   "export ridgeMark marks.csv\n"
                                   "export ravineMark ravines.csv\n"
                                   "export ridgeLines ridges.csv\n"
                                   "save crest.plyR\n"
                                   "open crest.plyR\n"
                                   "export ridgeMark reread.csv\n"
                                   "export ravineMark reread-ravines.csv\n"
                                   "\"Edit/Edge Detection/Local Max\" \"(5) Visualization=Vertex\" \"Ridge direction=1\"\n"
                                   "info\n"
                                   "export ridgeDirection directions.csv\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<InfoValues> info = infoLines(r.out);
    ASSERT_EQ(info.size(), 2u) << r.out;
    EXPECT_EQ(info[0].at("displayMode"), "12") << r.out;
    EXPECT_EQ(info[1].at("displayMode"), "7") << r.out;

    // Vertex 0 stands alone and the rest come in rings of 120, so ring k, counted from 0, starts
    // at 1 + 120 * k. With 60 rings there are 1 + 60 * 120 = 7201 vertices, and the crest takes
    // 120 of them from `first` on.
    const int first = 1 + kRoundedCrestRing * slices;
    std::string marks, lines;
    for (int v = 0; v < 1 + 60 * slices; ++v)
        marks += std::to_string(v) + (v >= first && v < first + slices ? ",1\n" : ",0\n");
    EXPECT_EQ(readText(dir.file("marks.csv")), marks);
    EXPECT_EQ(readText(dir.file("reread.csv")), marks);
    EXPECT_EQ(readText(dir.file("reread-ravines.csv")), readText(dir.file("ravines.csv")));
    const std::string ridges = readText(dir.file("ridges.csv"));
    EXPECT_EQ(std::count(ridges.begin(), ridges.end(), '\n'), slices - 1);
    std::istringstream rows(ridges);
    for (int u, w; rows >> u && rows.ignore(1) && rows >> w;) {
        EXPECT_LT(u, w);
        // Neighbours on the ring differ by 1, except the pair that closes it: `first` and `first`
        // + 119 differ by slices - 1.
        EXPECT_TRUE(u >= first && w < first + slices && (w - u == 1 || w - u == slices - 1)) << u << "," << w;
    }
    const std::string directions = readText(dir.file("directions.csv"));
    EXPECT_EQ(std::count(directions.begin(), directions.end(), '\n'), 1 + 60 * slices);
}

TEST_F(Batch, HelpListsEveryRecordWithItsLabels)
{
    // The script is empty because --help must answer without needing one. The labels are looked
    // for letter by letter, odd spellings included, as scripts have to name fields the same way.
    const BatchResult r = runBatch(dir, "", "--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* text : {"SmoothingDialog", "RidgeDialog", "VisualizationDialog", "NoiseDialog",
                             "AdaptiveSmoothingDialog", "ProgressDialog", "AngleDialog", "TensorSmoothDialog",
                             "DecimationDialog", "ViewAngleDialog", "SubdivisionDialog", "SeedDialog",
                             "Iteration: integer, default \"10\", 1 to 10000", "Histgram 1", "Direction/Treshold",
                             "Constant Angle (0-180)", "\"Edit/Smoothing/Shape\"", "\"Edit/Smoothing/Shape(Adaptive)\"",
                             "\"Edit/Smoothing/Curvature Tensor\"", "Meet at vertex effect[0:1]", "pick X Y",
                             "vertexErrors", "faceErrors", "regionLabels", "\"EXPERIMET/Show Vertex Error\"",
                             "\"EXPERIMET/Show Face Error\"",
                             "\"Edit/Edge Detection/Local Max\""})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(Batch, AdaptiveSmoothingKeepsAnUndoCopyAndTensorSmoothingEndsInItsMode)
{
    // Three info lines mark the stages. The adaptive smoothing has to move the noisy vertices, so
    // noisy.csv and smoothed.csv differ. Tensor smoothing must leave positions alone, so
    // tensor.csv equals smoothed.csv. Its `max` field decides the mode shown afterwards, 15 for
    // min and 14 for max.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Edit/Smoothing/Noise\"\n"
                                   "export vertices noisy.csv\n"
                                   "\"Edit/Smoothing/Shape(Adaptive)\" \"Outer Iteration=3\" \"Animate flow=0\"\n"
                                   "info\n"
                                   "export vertices smoothed.csv\n"
                                   "\"Edit/Smoothing/Curvature Tensor\" max=min \"Direction/Iteration=2\"\n"
                                   "info\n"
                                   "\"Edit/Smoothing/Curvature Tensor\" max=max\n"
                                   "info\n"
                                   "export vertices tensor.csv\n"
                                   "export maxDirection dmax.csv\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<InfoValues> info = infoLines(r.out);
    ASSERT_EQ(info.size(), 3u) << r.out;
    EXPECT_EQ(info[0].at("hasUndo"), "true") << r.out;
    EXPECT_EQ(info[1].at("displayMode"), "15") << r.out;
    EXPECT_EQ(info[2].at("displayMode"), "14") << r.out;
    EXPECT_NE(readText(dir.file("noisy.csv")), readText(dir.file("smoothed.csv")));
    EXPECT_EQ(readText(dir.file("smoothed.csv")), readText(dir.file("tensor.csv")));
    const std::string directions = readText(dir.file("dmax.csv"));
    EXPECT_EQ(std::count(directions.begin(), directions.end(), '\n'), 162);
}

TEST_F(Batch, AdaptiveSmoothingRefusesAPowerBelowOne)
{
    // The label L~2* is written without quotes, and its value 0 lies below the smallest allowed
    // one. The error has to name the field as the script spells it.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Edit/Smoothing/Shape(Adaptive)\" L~2*=0\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("L~2*"), std::string::npos) << r.err;
}

TEST_F(Batch, UsageErrorsExitTwo)
{
    TempDir other;
    // Usage errors get 2 to set them apart from a failed script line, which gives 1. An unknown
    // flag and a script that cannot be read both count as usage errors.
    EXPECT_EQ(runBatch(dir, "info\n", "--bogus").exitCode, 2);
    const std::string command = "'" POLYFOLD_BATCH_EXE "' /nonexistent/script 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

TEST_F(Batch, ReadsEverySharedMesh)
{
    if (sharedDataDir().empty() || !std::filesystem::exists(sharedDataDir())) GTEST_SKIP() << "no shared data";
    for (const auto& entry : std::filesystem::directory_iterator(sharedDataDir())) {
        if (entry.path().extension() == ".md") continue;
        // The path is quoted so that blanks in it do not split the argument. The meshes differ, so
        // only the presence of a face count is checked, not its value.
        const BatchResult r = runBatch(dir, "open \"" + entry.path().string() + "\"\ninfo\n");
        EXPECT_EQ(r.exitCode, 0) << entry.path() << r.err;
        EXPECT_EQ(lastInfo(r.out).count("liveFaces"), 1u) << r.out;
    }
}

} // namespace

namespace {

TEST_F(Batch, RendersModesAndWritesTheHistogram)
{
    // The histogram needs the colour map of the mean curvature, so both histogram lines follow
    // that command. The refused .jpg comes last, where stopping the run loses nothing that is
    // checked.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "render flat.png 64x48\n"
                                   "\"Visualization/Curvature/Curvature/mean\"\n"
                                   "render mean.png\n"
                                   "histogram hist.png\n"
                                   "histogram hist.csv\n"
                                   "render wrong.jpg\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:7:"), std::string::npos) << r.err;
    const std::string flat = readText(dir.file("flat.png"));
    // Stops here on a missing or empty picture, because substr(1, 3) throws on an empty string.
    ASSERT_GT(flat.size(), 8u);
    EXPECT_EQ(flat.substr(1, 3), "PNG");
    EXPECT_GT(readText(dir.file("mean.png")).size(), 8u);
    EXPECT_GT(readText(dir.file("hist.png")).size(), 8u);
    const std::string csv = readText(dir.file("hist.csv"));
    EXPECT_NE(csv.find("mean="), std::string::npos) << csv.substr(0, 200);
    EXPECT_NE(csv.find("bin,lowerEdge,count"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("wrong.jpg")));
}

TEST_F(Batch, HistogramBeforeAnyColourMapIsAnError)
{
    const BatchResult r = runBatch(dir, "open sphere.ply2\nhistogram h.csv\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:2: no histogram"), std::string::npos) << r.err;
}

} // namespace

namespace {

// "Edge (not yet)" shows ridge marks; a mesh without any draws flat shading.
TEST_F(Batch, ModeWithoutItsDataDrawsFlatShading)
{
    // The three pictures share one size and one view, so equal drawing gives equal bytes. The wire
    // frame is there to show that the comparison can tell two modes apart.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Visualization/Edge (not yet)\"\n"
                                   "render marks.png 96x72\n"
                                   "\"Visualization/Flat Shading\"\n"
                                   "render flat.png 96x72\n"
                                   "\"Visualization/Wire Frame\"\n"
                                   "render wire.png 96x72\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readText(dir.file("marks.png")), readText(dir.file("flat.png")));
    EXPECT_NE(readText(dir.file("wire.png")), readText(dir.file("flat.png")));
}

} // namespace

namespace {

// Rows "index,value" of an exported attribute, the values as text.
std::vector<std::string> exportedValues(const std::string& csv)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find('\n', start);
        // For a last row without a line end `end` is npos; substr then stops at the end of the
        // text and `start` moves there too, which ends the loop. The rows "0,5" and "1,7" give "5"
        // and "7".
        const std::string row = csv.substr(start, end - start);
        values.push_back(row.substr(row.find(',') + 1));
        start = end == std::string::npos ? csv.size() : end + 1;
    }
    return values;
}

TEST_F(Batch, ErrorsRightAfterOpeningAreZeroAndExported)
{
    // Errors are measured against the mesh as it was opened, so with no edit in between each of
    // the 162 vertices and 320 faces gives exactly 0. Standard error must be empty, as the counts
    // still fit and no warning is due.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"EXPERIMET/Show Vertex Error\"\n"
                                   "export vertexErrors vertex.csv\n"
                                   "\"EXPERIMET/Show Face Error\"\n"
                                   "export faceErrors face.csv\n"
                                   "histogram face-hist.csv\n"
                                   "info\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(exportedValues(readText(dir.file("vertex.csv"))), std::vector<std::string>(162, "0"));
    EXPECT_EQ(exportedValues(readText(dir.file("face.csv"))), std::vector<std::string>(320, "0"));
    EXPECT_EQ(lastInfo(r.out)["displayMode"], "29") << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// After Subdivision the ideal no longer fits: a warning, flat shading, and
// nothing to export.
TEST_F(Batch, ErrorModesOfAResizedMeshWarnAndDrawFlatShading)
{
    // Subdivision makes 1280 faces out of 320. The error mode then only warns and the run goes on;
    // the failure comes from the export at the end, which has no values to write. Both pictures
    // show the subdivided mesh, so they can be compared byte for byte.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "\"Edit/Subdivision\"\n"
                                   "\"EXPERIMET/Show Vertex Error\"\n"
                                   "render vertex.png 96x72\n"
                                   "\"Visualization/Flat Shading\"\n"
                                   "render flat.png 96x72\n"
                                   "export vertexErrors vertex.csv\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("warning: Errors not measured"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script.txt:7: the mesh has no vertexErrors"), std::string::npos) << r.err;
    EXPECT_EQ(readText(dir.file("vertex.png")), readText(dir.file("flat.png")));
}

TEST_F(Batch, PickAtAPixelOfTheLastRenderShowsTheRegion)
{
    // Pixels refer to the last picture, 320x240: 160 120 is its centre and 2 2 lies in a corner
    // beside the sphere. A miss prints face -1 and a warning but is no error, so the run still
    // exits with 0.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "render before.png 320x240\n"
                                   "pick 160 120\n"
                                   "info\n"
                                   "export regionLabels labels.csv\n"
                                   "pick 2 2\n"
                                   "info\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << r.out;  // read-out, info, miss, info
    EXPECT_EQ(parseInfoLine(lines[1])["displayMode"], "30") << r.out;
    EXPECT_EQ(lines[2], "{\"face\":-1}");
    EXPECT_EQ(lines[3], lines[1]);  // the miss changed nothing
    const std::vector<std::string> labels = exportedValues(readText(dir.file("labels.csv")));
    ASSERT_EQ(labels.size(), 320u);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "0"), 1);
    EXPECT_GT(std::count(labels.begin(), labels.end(), "1"), 0);
    EXPECT_NE(r.err.find("warning: pick: no face under pixel (2, 2)"), std::string::npos) << r.err;
}

// Splits a CSV line at commas.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each field runs from `start` to the next comma, and what follows the last comma is added
    // below. So "a,,b" gives "a", "" and "b", and an empty line gives one empty field.
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Each sample of each stroke is one row "stroke,max|min,sample,face,b1,b2",
// the maximal family of a stroke first, samples numbered from 0; the mask
// has one row per face. The pen-and-ink modes draw something else than flat
// shading once their data exist.
TEST_F(Batch, StrokesAndTheirMaskAreExportedAndDrawn)
{
    // The flat picture is taken before the strokes exist, as the reference for both pen-and-ink
    // pictures. The info line comes last, so its mode 23 belongs to the silhouette.
    const BatchResult r = runBatch(dir,
                                   "open sphere.ply2\n"
                                   "render flat.png 96x72\n"
                                   "\"Visualization/Curvature/Stroke/max\" \"Amount of Seed=4\"\n"
                                   "export strokes strokes.csv\n"
                                   "render strokes.png 96x72\n"
                                   "\"Visualization/Silhouette\"\n"
                                   "export strokeMask mask.csv\n"
                                   "render silhouette.png 96x72\n"
                                   "info\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastInfo(r.out)["displayMode"], "23") << r.out;

    std::istringstream strokes(readText(dir.file("strokes.csv")));
    std::vector<std::string> expectedOrder;
    for (int s = 0; s < 4; ++s)
        for (const char* family : {"max", "min"}) expectedOrder.push_back(std::to_string(s) + "," + family);
    std::vector<std::string> order;
    int expectedSample = 0;
    for (std::string line; std::getline(strokes, line);) {
        const std::vector<std::string> f = fieldsOf(line);
        ASSERT_EQ(f.size(), 6u) << line;
        const std::string key = f[0] + "," + f[1];
        // A changed key opens a new run of samples and starts their count at 0 again. Rows of one
        // stroke that are not together would add its key twice and make the final order comparison
        // fail.
        if (order.empty() || order.back() != key) {
            order.push_back(key);
            expectedSample = 0;
        }
        EXPECT_EQ(std::stoi(f[2]), expectedSample++) << line;
        EXPECT_GE(std::stoi(f[3]), 0);
        EXPECT_LT(std::stoi(f[3]), 320);
        // b1 and b2 are two of the three weights of a point in its face, so their sum lies between
        // 0 and 1; the upper bound allows for rounding.
        EXPECT_GE(std::stod(f[4]) + std::stod(f[5]), 0.0);
        EXPECT_LE(std::stod(f[4]) + std::stod(f[5]), 1.0 + 1e-12);
    }
    EXPECT_EQ(order, expectedOrder);

    const std::string mask = readText(dir.file("mask.csv"));
    EXPECT_EQ(std::count(mask.begin(), mask.end(), '\n'), 320);
    EXPECT_EQ(mask.substr(0, 2), "0,");
    EXPECT_NE(readText(dir.file("strokes.png")), readText(dir.file("flat.png")));
    EXPECT_NE(readText(dir.file("silhouette.png")), readText(dir.file("flat.png")));
}

TEST_F(Batch, ExportingStrokesBeforeAnyIsAnError)
{
    const BatchResult r = runBatch(dir, "open sphere.ply2\nexport strokes s.csv\n");
    // No stroke command has run, so the line fails and no file may be left behind, not even an
    // empty one.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:2:"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.csv")));
}

} // namespace
