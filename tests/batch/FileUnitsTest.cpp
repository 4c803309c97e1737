// What `info` and `export` report is in the units a user reads everywhere
// else: the file's. The box is that of the used vertices now, the volume is
// in file units cubed, and the working coordinates appear only under names
// that say so.
#include "io/MeshFileIO.h"
#include "tests/batch/BatchRunner.h"
#include "tests/batch/InfoJson.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Takes the mesh by value, so the caller's copy stays as it was. The result is not re-centred: a
// mesh built around the origin ends up around offset.
TriangleMesh moved(TriangleMesh mesh, double scale, Vec3d offset)
{
    // Scaling comes before the shift, so the offset is in final units and is not scaled itself.
    // Both are done in double and rounded to float once; in float, a small sphere far from the
    // origin would be rounded twice.
    for (Vec3f& p : mesh.vertices) p = static_cast<Vec3f>(static_cast<Vec3d>(p) * scale + offset);
    return mesh;
}

// Reads the saved file directly, so the box that info prints is checked against coordinates that
// never passed through info. It spans all vertices in the file, whether or not a face uses them.
std::vector<double> boxOfFile(const std::string& path, bool maximum)
{
    const TriangleMesh m = parseMeshFile(path, "ply2");
    // Starting from the opposite infinity lets the first vertex replace each component. A file
    // without vertices would give back the infinities.
    std::vector<double> corner(3, maximum ? -INFINITY : INFINITY);
    for (const Vec3f& p : m.vertices)
        for (int k = 0; k < 3; ++k) corner[k] = maximum ? std::max<double>(corner[k], p[k]) : std::min<double>(corner[k], p[k]);
    return corner;
}

// After smoothing without re-scaling the mesh is smaller than the file it
// came from: `info` gives the box of what a save writes, a save changes
// nothing `info` reports, and the normalisation record keeps its own name.
TEST(FileUnits, InfoAfterAnEditGivesTheBoxOfTheSavedFile)
{
    TempDir dir;
    // Radius 2 around x = 100 spans 98 to 102, the normalisation box expected at the end. The
    // uneven offset would also expose a box left in centred coordinates.
    dir.writeMesh("ball.ply2", moved(makeIcosphere(2.0, 2), 1.0, {100, -5, 3}));
    // The three info lines are the state after the edit, after the save, and after reopening the
    // saved file; they become info[0], info[1] and info[2].
    const BatchResult r = runBatch(dir,
                                   "open ball.ply2\n"
                                   "\"Edit/Smoothing/Shape\" \"Method=Laplacian Flow\" Iteration=50 "
                                   "\"Volume prevervation by re-scaling=0\" \"Animate flow=0\"\n"
                                   "info\nsave out.ply2\ninfo\nopen out.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> info = linesOf(r.out);
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], info[1]) << "a save changed what info reports";
    const std::vector<double> low = infoNumbers(info[0], "boxMin"), high = infoNumbers(info[0], "boxMax");
    ASSERT_EQ(low.size(), 3u);
    ASSERT_EQ(high.size(), 3u);
    // Compared exactly, so the printed numbers must carry enough digits to give back the floats in
    // the file.
    EXPECT_EQ(low, boxOfFile(dir.file("out.ply2"), false));
    EXPECT_EQ(high, boxOfFile(dir.file("out.ply2"), true));
    // The opened ball is 4 wide in x; requiring less than 3.9 proves that the smoothing took
    // effect, without which the comparisons above would show little.
    EXPECT_LT(high[0] - low[0], 3.9) << "the box shrank with the mesh";
    const std::vector<double> extent = infoNumbers(info[0], "extent");
    ASSERT_EQ(extent.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(extent[k], high[k] - low[k]);
    EXPECT_EQ(infoNumbers(info[2], "boxMin"), low);
    EXPECT_EQ(infoNumbers(info[2], "boxMax"), high);
    EXPECT_NEAR(infoNumbers(info[2], "signedVolume").at(0), infoNumbers(info[0], "signedVolume").at(0), 1e-5);
    // The box the working coordinates were normalised from: the file's.
    ASSERT_EQ(infoNumbers(info[0], "normalisationBoxMin").size(), 3u);
    EXPECT_NEAR(infoNumbers(info[0], "normalisationBoxMin")[0], 98.0, 1e-4);
    EXPECT_NEAR(infoNumbers(info[0], "normalisationBoxMax").at(0), 102.0, 1e-4);
}

TEST(FileUnits, AnEmptyMeshHasNoBox)
{
    TempDir dir;
    dir.write("empty.ply2", "0\n0\n");
    const BatchResult r = runBatch(dir, "open empty.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* key : {"boxMin", "boxMax", "extent", "normalisationBoxMin", "normalisationBoxMax"})
        EXPECT_NE(r.out.find(std::string("\"") + key + "\":null"), std::string::npos) << key << ": " << r.out;
    // A sum over no faces is a real zero, so the volume is the number 0 while the boxes, which
    // have no value, are null.
    EXPECT_EQ(lastInfo(r.out)["signedVolume"], "0") << r.out;
}

// A sphere's volume in file units, wherever it lies: the inscribed polyhedron
// holds the ball of its nearest face plane and lies inside the sphere.
TEST(FileUnits, SignedVolumeOfASphereIsFourThirdsPiRCubedInFileUnits)
{
    struct Case {
        double radius;
        Vec3d centre;
    };
    // The cases cover the unit sphere, a large one far from the origin and a tiny one. Their
    // volumes run from about 4189 down to 4.2e-9, so a missing or wrong scale factor cannot hide.
    for (const Case& c : {Case{1.0, {0, 0, 0}}, Case{10.0, {1000, 0, -50}}, Case{1e-3, {0, 0, 0}}}) {
        SCOPED_TRACE(c.radius);
        TempDir dir;
        const TriangleMesh sphere = moved(makeIcosphere(1.0, 4), c.radius, c.centre);
        dir.writeMesh("sphere.ply2", sphere);
        double nearestPlane = INFINITY;
        for (const Face& f : sphere.faces) {
            // The centre is taken away in double, so that a is measured from the sphere's centre
            // and the plane distance below does not depend on where the sphere lies.
            const Vec3d a = static_cast<Vec3d>(sphere.vertices[f[0]]) - c.centre;
            const Vec3d n = normalized(cross(static_cast<Vec3d>(sphere.vertices[f[1]]) - c.centre - a,
                                             static_cast<Vec3d>(sphere.vertices[f[2]]) - c.centre - a));
            // With a unit normal n and a corner a of the face, |dot(n, a)| is the distance from
            // the centre to the face's plane. The absolute value makes the winding irrelevant.
            nearestPlane = std::min(nearestPlane, std::abs(dot(n, a)));
        }
        const BatchResult r = runBatch(dir, "open sphere.ply2\ninfo\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const double volume = infoNumbers(r.out, "signedVolume").at(0);
        const double ball = 4.0 / 3.0 * std::numbers::pi;
        EXPECT_LE(volume, ball * std::pow(c.radius, 3) * (1 + 1e-5));
        EXPECT_GE(volume, ball * std::pow(nearestPlane, 3) * (1 - 1e-5));
        // Dividing by the radius cubed brings each case to the same target, about 4.19, with one
        // tolerance of about 0.042.
        EXPECT_NEAR(volume / std::pow(c.radius, 3), ball, 0.01 * ball);
    }
}

// `export vertices` gives the file's values, `export workingVertices` the
// normalised ones: file = normalisation box centre + fileScale * working.
TEST(FileUnits, ExportedVerticesAreInFileCoordinates)
{
    TempDir dir;
    // The box runs from 0 to (1, 1, 3), so its centre is (0.5, 0.5, 1.5). The value 1e-7 lies
    // almost 0.5 from that centre, where floats are roughly 3e-8 apart: a value rebuilt from a
    // centred float would miss the exact comparison below.
    const TriangleMesh mesh = meshFrom({{1e-7f, 0.017f, 3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 1e-7f}},
                                       {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}});
    dir.writeMesh("tetra.ply2", mesh);
    const BatchResult r =
        runBatch(dir, "open tetra.ply2\nexport vertices v.csv\nexport workingVertices w.csv\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const double scale = infoNumbers(r.out, "fileScale").at(0);
    const std::vector<double> low = infoNumbers(r.out, "normalisationBoxMin");
    const std::vector<double> high = infoNumbers(r.out, "normalisationBoxMax");
    ASSERT_EQ(low.size(), 3u);
    ASSERT_EQ(high.size(), 3u);
    const std::vector<std::string> file = linesOf(readText(dir.file("v.csv")));
    const std::vector<std::string> working = linesOf(readText(dir.file("w.csv")));
    ASSERT_EQ(file.size(), 4u);
    ASSERT_EQ(working.size(), 4u);
    for (int v = 0; v < 4; ++v) {
        double f[3], w[3];
        int index = -1;
        ASSERT_EQ(std::sscanf(file[v].c_str(), "%d,%lf,%lf,%lf", &index, &f[0], &f[1], &f[2]), 4);
        ASSERT_EQ(std::sscanf(working[v].c_str(), "%d,%lf,%lf,%lf", &index, &w[0], &w[1], &w[2]), 4);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(static_cast<float>(f[k]), mesh.vertices[v][k]) << v << " " << k;
            // For z of vertex 0 the centre is 1.5, so scale * w must supply the other 1.5 to reach
            // 3. The tolerance allows for rounding in the working value.
            EXPECT_NEAR((low[k] + high[k]) / 2 + scale * w[k], f[k], 1e-6) << v << " " << k;
        }
    }
}

// Every attribute `export` knows has its unit in --help.
TEST(FileUnits, HelpGivesTheUnitOfEveryExportableAttribute)
{
    TempDir dir;
    const BatchResult help = runBatch(dir, "", "--help");
    dir.writeMesh("t.ply2", makeTetrahedron());
    // An unknown attribute makes the tool list the ones it knows, so a newly added attribute is
    // checked here without editing the test.
    const BatchResult unknown = runBatch(dir, "open t.ply2\nexport nothing x.csv\n");
    const std::size_t known = unknown.err.find("known: ");
    ASSERT_NE(known, std::string::npos) << unknown.err;
    // The 7 skips "known: ". Splitting runs to the end of the error text, so the list has to be
    // the last thing in it.
    std::istringstream names(unknown.err.substr(known + 7));
    std::vector<std::string> attributes;
    for (std::string name; std::getline(names, name, ',');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(" \n") + 1);
        attributes.push_back(name);
    }
    // Guards against a list that was cut short or split wrongly, which would leave the loop below
    // with little to check.
    EXPECT_GE(attributes.size(), 20u);
    const std::size_t section = help.out.find("Export attributes and their units");
    ASSERT_NE(section, std::string::npos);
    const std::string table = help.out.substr(section, help.out.find("\nMenu commands:", section) - section);
    for (const std::string& name : attributes) {
        // The newline and two blanks tie the match to the start of a row, and the blank after the
        // name keeps it from matching a longer name that begins the same way.
        const std::size_t row = table.find("\n  " + name + " ");
        ASSERT_NE(row, std::string::npos) << name;
        // The 3 covers the newline and two blanks before the name. For "vertices" the text starts
        // at row + 11 and runs to the end of the line; searching from row + 1 steps over the
        // newline that opens the row.
        const std::string unit = table.substr(row + 3 + name.size(), table.find('\n', row + 1) - row - 3 - name.size());
        EXPECT_NE(unit.find_first_not_of(' '), std::string::npos) << name << " has no unit";
    }
    EXPECT_NE(table.find("\n  vertices         file units\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\n  workingVertices  working units"), std::string::npos) << table;
}

// The lists --help shows hold only values the tool accepts.
TEST(FileUnits, HelpListsNoEmptyItem)
{
    TempDir dir;
    const BatchResult help = runBatch(dir, "", "--help");
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.find("\"\""), std::string::npos);
    // Shows that the lists were printed at all; output without any list would pass the check
    // above.
    EXPECT_NE(help.out.find("\"Bilaplacian (Kobbelt)\"\n"), std::string::npos);
}

} // namespace
