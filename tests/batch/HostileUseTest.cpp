// The batch tool used as a hostile user would: coordinates at the edge of the
// float range, output to /dev/stdout, files with data after their counts,
// exports into folders that do not exist.
#include "app/session/MeshReport.h"
#include "tests/batch/BatchRunner.h"
#include "tests/batch/InfoJson.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// JSON numbers are finite: no "inf" or "nan" anywhere in a line.
void expectJsonNumbers(const std::string& line)
{
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

// Vertices at x = +-3e38: the extent exceeds the float range, yet the mesh
// opens with a finite scale, saves over itself and opens again with the same
// coordinates up to rounding relative to its size.
TEST(HostileUse, MeshSpanningMoreThanTheFloatRangeSurvivesSaveOverItself)
{
    TempDir dir;
    const std::vector<Vec3f> original = {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 1e38f, 0}, {0, 0, 1e38f}};
    dir.write("huge.ply2", "4\n2\n-3e38 0 0\n3e38 0 0\n0 1e38 0\n0 0 1e38\n3 0 1 2\n3 0 3 1\n");
    const BatchResult r = runBatch(dir, "open huge.ply2\ninfo\nsave huge.ply2\nopen huge.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> info = linesOf(r.out);
    ASSERT_EQ(info.size(), 2u) << r.out;
    for (const std::string& line : info) {
        expectJsonNumbers(line);
        EXPECT_EQ(parseInfoLine(line)["fileScale"], "3.0000000054977561e+37") << line;
    }
    const TriangleMesh back = parseMeshFile(dir.file("huge.ply2"), "ply2");
    ASSERT_EQ(back.vertexCount, 4);
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.vertices[v][k], original[v][k], 1e-8 * 6e38) << v << " " << k;
}

TEST(HostileUse, InfoPrintsNullForValuesJsonCannotHold)
{
    auto mesh = std::make_unique<TriangleMesh>(makeTetrahedron());
    mesh->fileScale = std::numeric_limits<double>::infinity();
    mesh->boxMax[1] = std::numeric_limits<float>::quiet_NaN();
    mesh->buildConnectivity();
    CPolyfoldDoc doc;
    doc.adoptMesh(std::move(mesh));
    const std::string line = infoJson(doc);
    expectJsonNumbers(line);
    EXPECT_EQ(parseInfoLine(line)["fileScale"], "null") << line;
    EXPECT_NE(line.find(",null,"), std::string::npos) << line;
}

// Standard output redirected to a file or a pipe: the exported rows follow
// the earlier output, and /dev/stdout stays the machine's link.
TEST(HostileUse, ExportToDevStdoutFollowsEarlierOutput)
{
    for (const char* redirect : {" > out.txt", " | cat > out.txt"}) {
        SCOPED_TRACE(redirect);
        TempDir dir;
        dir.writeMesh("t.ply2", makeSingleTriangle());
        dir.write("script.txt", "open t.ply2\ninfo\nexport faces /dev/stdout\ninfo\n");
        const std::string command = "cd '" + dir.file("") + "' && '" POLYFOLD_BATCH_EXE "' script.txt" + redirect;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::vector<std::string> out = linesOf(readText(dir.file("out.txt")));
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0].substr(0, 1), "{");
        EXPECT_EQ(out[1], "0,0,1,2");
        EXPECT_EQ(out[2], out[0]);
        EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
    }
}

TEST(HostileUse, ExportIntoAMissingFolderNamesTheCsvFileAndTheFolder)
{
    TempDir dir;
    dir.writeMesh("t.ply2", makeSingleTriangle());
    const BatchResult r = runBatch(dir, "open t.ply2\nexport vertices no/such/rows.csv\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.txt:2: cannot write CSV file 'no/such/rows.csv': the folder 'no/such' does not exist"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("mesh file"), std::string::npos) << r.err;
}

TEST(HostileUse, DataAfterTheDeclaredCountsIsAWarningOnStandardError)
{
    TempDir dir;
    dir.write("marks.ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n0\n2\n");
    const BatchResult r = runBatch(dir, "open marks.ply2\ninfo\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("script.txt:1: warning: marks.ply2:7: data after the 3 vertices and 1 face"), std::string::npos)
        << r.err;
    EXPECT_EQ(lastInfo(r.out)["liveFaces"], "1");
}

// A component that collapses makes implicit steps diverge: they are left
// out, the run says so on standard error and the script goes on.
TEST(HostileUse, LeftOutImplicitStepsAreAWarningOnStandardError)
{
    TempDir dir;
    dir.writeMesh("two.ply2", joinMeshes(makeIcosphere(10.0, 2), makeIcosphere(0.1, 2), {15, 0, 0}));
    const BatchResult r = runBatch(dir, "open two.ply2\n"
                                        "\"Edit/Smoothing/Shape\" \"Method=Mean Curvature Flow (Desbrun, implicit)\" "
                                        "Iteration=20 \"Step Size=0.01\" \"Animate flow=0\"\ninfo\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("script.txt:2: warning: \"Mean Curvature Flow (Desbrun, implicit)\": "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(" of 20 steps did not converge and were left out"), std::string::npos) << r.err;
    EXPECT_EQ(lastInfo(r.out)["hasUndo"], "true");
}

} // namespace
