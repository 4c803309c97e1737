/*
 * Drives the document through its commands, with recording fakes for dialogs, view, file chooser,
 * histogram and progress window, and checks what the commands leave behind. A test first queues
 * file names or dialog edits in the fakes, then calls runCommand, then reads the mesh, the display
 * mode, the undo copy and the recorded calls. File names are taken from the front of a queue, and
 * an empty queue counts as a cancelled file dialog. Dialog edits and recorded lists stay in place
 * between commands, so counts add up until a test clears them. The view fake runs the scene's data
 * steps inside each redraw, so the data of the mode can be checked as soon as a command returns.
 */
#include "app/core/CommandRows.h"
#include "app/core/MenuTree.h"
#include "mesh/FaceAndVertexNormals.h"
#include "smoothing/SolverError.h"
#include "subdivision/SubdivisionMethod.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

class Document : public ::testing::Test {
protected:
    DocumentFixture fx;
    // Must stay declared before the two paths below: their initialisers write files into this
    // directory, and members are initialised in the order of declaration.
    TempDir dir;
    std::string sphere = dir.writeMesh("sphere.ply2", makeIcosphere(1.0, 2));
    std::string tetra = dir.writeMesh("tetra.ply2", makeTetrahedron());

    // Also used for files that fail to read: runCommand returns true for a cancelled or failed
    // open as well, so callers check errors and mesh themselves. The assertion ends only this
    // helper, not the calling test.
    void open(const std::string& path)
    {
        fx.files.openNames.push_back(path);
        ASSERT_TRUE(fx.doc.runCommand(CommandId::FileOpen));
    }
};

TEST_F(Document, OpenSetsFlatShadingNormalsAndRecentFile)
{
    open(sphere);
    ASSERT_TRUE(fx.doc.currentMesh());
    // An icosahedron has 20 faces and each of the two refinements splits them in four: 20 * 4 * 4
    // = 320.
    EXPECT_EQ(fx.doc.currentMesh()->countLiveFaces(), 320);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 2);
    EXPECT_FALSE(fx.doc.sceneNeedsRecompute());  // the redraw ran the scene and cleared it
    EXPECT_FALSE(fx.doc.currentMesh()->vertexNormals.empty());
    EXPECT_EQ(fx.files.lastFilter, "All files(*.*)|*.*||");
    EXPECT_EQ(fx.host.files, std::vector<std::string>{sphere});
    // After an open both pointers name the same mesh object; no separate smoothed copy exists yet.
    EXPECT_EQ(fx.doc.smoothedMesh(), fx.doc.currentMesh());
}

TEST_F(Document, CancelledOpenChangesNothing)
{
    open(sphere);
    const TriangleMesh* before = fx.doc.currentMesh();
    EXPECT_TRUE(fx.doc.runCommand(CommandId::FileOpen));  // no name queued: cancelled
    EXPECT_EQ(fx.doc.currentMesh(), before);
    EXPECT_TRUE(fx.dialogs.errors.empty());
}

TEST_F(Document, FailedOpenKeepsMeshUndoCopyAndModeAndReportsTheError)
{
    open(sphere);
    fx.dialogs.editTitle = "Noise";
    ASSERT_TRUE(fx.doc.runCommand(CommandId::Noise));
    fx.doc.runCommand(CommandId::WireFrame);
    // The noisy positions, the undo copy's address and the wire frame mode are all distinct from
    // what a fresh open would leave, so a partial replacement would show in at least one of them.
    const Vec3fArray noisy = fx.doc.currentMesh()->vertices;
    const TriangleMesh* undo = fx.doc.undoCopy();
    // Declares 3 vertices and 1 face but ends in the middle of the second vertex.
    const std::string broken = dir.write("broken.ply2", "3 1\n0 0 0\n1 0");
    open(broken);
    ASSERT_EQ(fx.dialogs.errors.size(), 1u);
    EXPECT_NE(fx.dialogs.errors[0].find("broken.ply2"), std::string::npos);
    EXPECT_EQ(fx.doc.currentMesh()->vertices, noisy);
    EXPECT_EQ(fx.doc.undoCopy(), undo);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 3);
    // Only the first open reached the host; the failed path must not enter the recent files.
    EXPECT_EQ(fx.host.files.size(), 1u);
}

TEST_F(Document, UndoWithoutCopyDoesNothingAndUndoTwiceRestoresOnce)
{
    open(sphere);
    const int redraws = fx.view.redraws;
    fx.doc.runCommand(CommandId::Undo);
    // With no undo copy there is not even a redraw.
    EXPECT_EQ(fx.view.redraws, redraws);

    const Vec3fArray original = fx.doc.currentMesh()->vertices;
    fx.doc.runCommand(CommandId::Noise);
    ASSERT_NE(fx.doc.currentMesh()->vertices, original);
    const Vec3fArray noisy = fx.doc.currentMesh()->vertices;
    fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(fx.doc.currentMesh()->vertices, original);
    // The undo uses up its copy. That is why the second Undo below finds nothing to restore and
    // leaves the original positions in place instead of bringing the noise back.
    EXPECT_FALSE(fx.doc.undoCopy());
    EXPECT_FALSE(fx.doc.currentMesh()->vertexRing.absent());
    fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(fx.doc.currentMesh()->vertices, original);
}

TEST_F(Document, OpenKeepsTheUndoCopyOfThePreviousMesh)
{
    open(sphere);
    fx.doc.runCommand(CommandId::Noise);
    open(tetra);
    EXPECT_EQ(fx.doc.currentMesh()->vertexCount, 4);
    fx.doc.runCommand(CommandId::Undo);
    // The copy made before the noise belongs to the sphere and survives the open, so the undo
    // replaces the 4-vertex tetrahedron with the 320-face sphere.
    EXPECT_EQ(fx.doc.currentMesh()->countLiveFaces(), 320);
}

TEST_F(Document, UndoTurnsLineGraphModeIntoFlatShading)
{
    open(sphere);
    fx.doc.runCommand(CommandId::Noise);
    // Set after the noise, because that command itself leaves mode 2 and the check below would
    // then prove nothing.
    fx.doc.setDisplayMode(static_cast<DisplayMode>(12));
    fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 2);
}

TEST_F(Document, CancelledDialogChangesNothing)
{
    open(sphere);
    // One refusal is queued. The fake applies the edits only to a confirmed dialog, so a noise
    // size of 0.5 must never reach the stored parameters, which keep 0.05.
    fx.dialogs.answers = {false};
    fx.dialogs.editTitle = "Noise";
    fx.dialogs.edits = {{"Noise Size", "0.5"}};
    const Vec3fArray before = fx.doc.currentMesh()->vertices;
    fx.doc.runCommand(CommandId::Noise);
    EXPECT_EQ(fx.doc.currentMesh()->vertices, before);
    EXPECT_FALSE(fx.doc.undoCopy());
    EXPECT_FLOAT_EQ(fx.doc.parameters<NoiseDialog>().noiseSize, 0.05f);
}

TEST_F(Document, DialogValuesPersistForTheNextCommand)
{
    open(sphere);
    fx.dialogs.editTitle = "Smoothing";
    fx.dialogs.edits = {{"Iteration", "25"}, {"Animate flow", "0"}};
    fx.doc.runCommand(CommandId::Shape);
    EXPECT_EQ(fx.doc.parameters<SmoothingDialog>().iteration, 25);
    // With the edits gone, the second dialog is confirmed unchanged, so 25 can only come from the
    // values kept by the document.
    fx.dialogs.edits.clear();
    fx.doc.runCommand(CommandId::Shape);
    EXPECT_EQ(fx.doc.parameters<SmoothingDialog>().iteration, 25);
}

// A command and the number of the display mode expected after it; 99 means that the command must
// leave the mode alone.
struct ModeCase {
    int command;
    int mode;
};

class CommandModes : public Document, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CommandModes, LeavesItsDisplayMode)
{
    open(sphere);
    // A value that no command here sets. A command that shows a mode has to replace it, while one
    // that does not must carry it through its own redraws.
    fx.doc.setDisplayMode(static_cast<DisplayMode>(99));
    fx.doc.runCommand(GetParam().command);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandModes,
    ::testing::Values(ModeCase{CommandId::FlatShading, 2}, ModeCase{CommandId::SmoothShading, 1},
                      ModeCase{CommandId::WireFrame, 3}, ModeCase{CommandId::Points, 26},
                      ModeCase{CommandId::NonManifoldPoints, 21}, ModeCase{CommandId::EdgeNotYet, 6},
                      ModeCase{CommandId::DirectionMax, 5}, ModeCase{CommandId::DirectionMin, 16},
                      ModeCase{CommandId::CurvatureMax, 10}, ModeCase{CommandId::CurvatureMin, 20},
                      ModeCase{CommandId::CurvatureMean, 18}, ModeCase{CommandId::CurvatureGauss, 19},
                      ModeCase{CommandId::CurvatureTotal, 17}, ModeCase{CommandId::TensorMax, 14},
                      ModeCase{CommandId::TensorMin, 15}, ModeCase{CommandId::EdgeCurvature, 22},
                      ModeCase{CommandId::Noise, 2}, ModeCase{CommandId::Simplification, 2},
                      ModeCase{CommandId::Subdivision, 99}, ModeCase{CommandId::Shape, 99},
                      ModeCase{CommandId::Enhancement, 99}, ModeCase{CommandId::LightingRed, 99},
                      ModeCase{CommandId::VisualizationOption, 99}, ModeCase{CommandId::ViewDirection, 99}));

TEST_F(Document, CommandsWithoutMeshDoNothingExceptThoseThatNeedNone)
{
    fx.doc.runCommand(CommandId::FlatShading);
    // 0 is the mode of a document that has shown nothing yet.
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 0);
    fx.doc.runCommand(CommandId::Shape);
    // The command has to stop before its dialog, not after the user has filled it in.
    EXPECT_TRUE(fx.dialogs.shownTitles.empty());
    fx.doc.runCommand(CommandId::NonManifoldPoints);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 21);
    fx.doc.runCommand(CommandId::LightingBlue);
    EXPECT_EQ(fx.view.lighting, LightingMode::Blue);
}

TEST_F(Document, MeanCurvatureHistogramHasOneValuePerVertexSlot)
{
    open(sphere);
    fx.doc.runCommand(CommandId::CurvatureMean);
    ASSERT_EQ(fx.histogram.shown.size(), 1u);
    const std::vector<double>& values = fx.histogram.shown[0];
    // One value for each vertex slot, in vertex order, so that values[v] can be compared with the
    // curvatures of vertex v below.
    ASSERT_EQ(values.size(), static_cast<std::size_t>(fx.doc.currentMesh()->vertexCount));
    for (std::size_t v = 0; v < values.size(); ++v)
        EXPECT_DOUBLE_EQ(values[v], (fx.doc.currentMesh()->maxCurvature[v] + fx.doc.currentMesh()->minCurvature[v]) * 0.5);
}

TEST_F(Document, EdgeCurvatureHistogramHasThreeValuesPerFace)
{
    open(sphere);
    fx.doc.runCommand(CommandId::EdgeCurvature);
    ASSERT_EQ(fx.histogram.shown.size(), 1u);
    // The values are counted per face and not per distinct edge: 320 faces give 960 values.
    EXPECT_EQ(fx.histogram.shown[0].size(), 3u * fx.doc.currentMesh()->faceCount);
}

// The histogram is drawn in the ramp of the surface: grey for a curvature
// map with "Gray-Scale" on, the colour ramp for the edge map, which has no
// grey variant. Switching the option recolours a shown curvature histogram.
TEST_F(Document, HistogramRampFollowsTheSurface_sRamp)
{
    open(sphere);
    fx.doc.runCommand(CommandId::CurvatureMean);
    fx.dialogs.editTitle = "Visualization";
    fx.dialogs.edits = {{"Gray-Scale", "1"}};
    fx.doc.runCommand(CommandId::VisualizationOption);
    fx.doc.runCommand(CommandId::CurvatureGauss);
    fx.doc.runCommand(CommandId::EdgeCurvature);
    // Four histograms in order: the mean curvature in colour, the same one recoloured when the
    // option is switched on, the Gauss curvature in grey, and the edge map, which stays in colour.
    EXPECT_EQ(fx.histogram.grayScale, (std::vector<bool>{false, true, true, false}));
    // Recolouring hands over the same values again, and only the ramp differs.
    EXPECT_EQ(fx.histogram.shown[1], fx.histogram.shown[0]);

    fx.dialogs.edits = {{"Gray-Scale", "0"}};
    fx.doc.runCommand(CommandId::VisualizationOption);  // edge map shown: nothing to recolour
    EXPECT_EQ(fx.histogram.shown.size(), 4u);
}

// A command and whether it must mark the document modified; the name becomes part of the test's
// name.
struct ModifyingCase {
    const char* name;
    int command;
    bool modifies;
};

class ModifiedState : public Document, public ::testing::WithParamInterface<ModifyingCase> {};

// Commands that change the geometry mark the document modified; open and
// save clear the mark; display commands leave it alone.
TEST_P(ModifiedState, SetByGeometryEditsClearedByOpenAndSave)
{
    open(tetra);
    EXPECT_FALSE(fx.doc.isModified());
    fx.doc.runCommand(GetParam().command);
    EXPECT_EQ(fx.doc.isModified(), GetParam().modifies);
    fx.files.saveNames.push_back(dir.file("saved.ply2"));
    fx.doc.runCommand(CommandId::FileSaveAs);
    EXPECT_FALSE(fx.doc.isModified());
    // Run a second time so that a modifying command sets the mark again; otherwise the open below
    // would have nothing to clear after the save.
    fx.doc.runCommand(GetParam().command);
    open(sphere);
    EXPECT_FALSE(fx.doc.isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModifiedState,
    ::testing::Values(ModifyingCase{"noise", CommandId::Noise, true}, ModifyingCase{"shape", CommandId::Shape, true},
                      ModifyingCase{"subdivision", CommandId::Subdivision, true},
                      ModifyingCase{"simplification", CommandId::Simplification, true},
                      ModifyingCase{"mean", CommandId::CurvatureMean, false},
                      ModifyingCase{"wireframe", CommandId::WireFrame, false},
                      ModifyingCase{"lighting", CommandId::LightingRed, false}),
    [](const ::testing::TestParamInfo<ModifyingCase>& info) { return std::string(info.param.name); });

TEST_F(Document, RecomputeAfterSmoothingRebuildsTheModesData)
{
    open(sphere);
    fx.doc.runCommand(CommandId::CurvatureMax);
    const double before = fx.doc.currentMesh()->maxCurvature[0];
    fx.dialogs.editTitle = "Smoothing";
    // Re-scaling is turned off because a smoothed sphere brought back to its old volume could keep
    // nearly its old curvature, and the comparison with the first value would then say little.
    fx.dialogs.edits = {{"Volume prevervation by re-scaling", "0"}, {"Animate flow", "0"}};
    fx.doc.runCommand(CommandId::Shape);
    EXPECT_FALSE(fx.doc.sceneNeedsRecompute());
    EXPECT_NE(fx.doc.currentMesh()->maxCurvature[0], before);
    // The mode is still the maximum curvature, so the last histogram must come from the redraw
    // after smoothing and hold the new values, not those of the first command.
    EXPECT_TRUE(std::ranges::equal(fx.histogram.shown.back(), fx.doc.currentMesh()->maxCurvature));
}

// What is thrown in the middle of the command, and the exact text the user must see. A solver
// error keeps its own message; running out of memory is reported with the menu path of the
// command.
struct CommandFailure {
    const char* name;
    std::function<void()> raise;
    const char* message;
};

TEST_F(Document, RunTimeErrorInsideACommandRestoresTheMeshAndReportsIt)
{
    const CommandFailure failures[] = {
        {"solver", [] { throw SolverError("too many steps in routine"); }, "too many steps in routine"},
        {"memory", [] { throw std::bad_alloc(); },
         "out of memory in \"Edit/Smoothing/Shape\": the command was abandoned and the mesh kept as it was before it"},
    };
    for (const CommandFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Each failure gets its own document, so the error list and the progress calls start empty
        // and can be compared as a whole.
        DocumentFixture fresh;
        fresh.files.openNames.push_back(sphere);
        fresh.doc.runCommand(CommandId::FileOpen);
        const Vec3fArray before = fresh.doc.currentMesh()->vertices;
        // Thrown from the first progress step, when smoothing is already under way. The fake
        // forgets the function as it calls it, so the second run further down goes through.
        fresh.progress.failOnStep = failure.raise;
        fresh.dialogs.editTitle = "Smoothing";
        fresh.dialogs.edits = {{"Iteration", "20"}, {"Animate flow", "0"}};
        EXPECT_TRUE(fresh.doc.runCommand(CommandId::Shape));
        EXPECT_EQ(fresh.dialogs.errors, std::vector<std::string>{failure.message});
        EXPECT_EQ(fresh.doc.currentMesh()->vertices, before);
        // The smoothed mesh must again be the current one, not a result abandoned half way.
        EXPECT_EQ(fresh.doc.smoothedMesh(), fresh.doc.currentMesh());
        // The progress window has to be closed on the error path too.
        EXPECT_EQ(fresh.progress.calls.back(), "hide");
        // The document is still usable.
        fresh.doc.runCommand(CommandId::Shape);
        // The dialog edits are still in force, so this is the same smoothing of 20 iterations, now
        // completed.
        EXPECT_NE(fresh.doc.currentMesh()->vertices, before);
    }
}

TEST_F(Document, DataAfterTheDeclaredCountsOpensWithAWarning)
{
    open(dir.write("trailing.ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n0\n0\n"));
    ASSERT_TRUE(fx.doc.currentMesh());
    EXPECT_EQ(fx.doc.currentMesh()->countLiveFaces(), 1);
    EXPECT_TRUE(fx.dialogs.errors.empty());
    ASSERT_EQ(fx.dialogs.statuses.size(), 1u);
    EXPECT_NE(fx.dialogs.statuses[0].find("trailing.ply2:7: data after the 3 vertices and 1 face"), std::string::npos)
        << fx.dialogs.statuses[0];
}

// Noise far beyond the mesh's size moves vertices to where file coordinates
// no longer fit a float: the save is refused, the old file and the mesh stay.
// A command whose result a save could not write (a coordinate beyond the
// float range in file units, or not finite) is refused with the command and
// the value named, and undone: the mesh is the one the command started from,
// and a save then writes the file's own values.
TEST_F(Document, CommandsThatOverflowAreRefusedAndUndone)
{
    // One overflowing command: the radius of the sphere in file units, the dialog edits that drive
    // it too far, and the quoted menu path that must open the error message.
    struct Case {
        const char* name;
        double radius;
        int command;
        const char* dialog;
        FieldAssignments edits;
        const char* menuPath;
    };
    // A float ends near 3.4e38. A sphere of radius 1e38 leaves room for a factor of only about
    // 3.4, while the last case starts at 50 and gets beyond the limit through the noise alone.
    const Case cases[] = {
        {"inflating shape", 1e38, CommandId::Shape, "Smoothing",
         {{"Step Size", "-1"}, {"Volume prevervation by re-scaling", "0"}, {"Animate flow", "0"}},
         "\"Edit/Smoothing/Shape\""},
        {"huge shape step", 1e38, CommandId::Shape, "Smoothing", {{"Step Size", "1e30"}, {"Animate flow", "0"}},
         "\"Edit/Smoothing/Shape\""},
        {"huge noise", 1e38, CommandId::Noise, "Noise", {{"Noise Size", "1e30"}}, "\"Edit/Smoothing/Noise\""},
        {"noise beyond the float range", 50.0, CommandId::Noise, "Noise", {{"Noise Size", "3e38"}},
         "\"Edit/Smoothing/Noise\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleMesh sphereMesh = makeIcosphere(c.radius, 2);
        const std::string path = dir.writeMesh("big.ply2", sphereMesh);
        // The file's text is kept to compare with the save at the end of the round.
        const std::string old = readText(path);
        open(path);
        const Vec3fArray before = fx.doc.currentMesh()->vertices;
        // The cases share one document, so the error of the round before has to go before
        // counting.
        fx.dialogs.errors.clear();
        fx.dialogs.editTitle = c.dialog;
        fx.dialogs.edits = c.edits;
        fx.doc.runCommand(c.command);
        ASSERT_EQ(fx.dialogs.errors.size(), 1u);
        const std::string& error = fx.dialogs.errors[0];
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the command's path.
        EXPECT_EQ(error.rfind(std::string(c.menuPath) + " overflowed: vertex ", 0), 0u) << error;
        // The named value is either a huge finite number, printed with a positive exponent, or
        // infinite.
        EXPECT_TRUE(error.find("e+") != std::string::npos || error.find("inf") != std::string::npos) << error;
        EXPECT_NE(error.find("undone"), std::string::npos) << error;
        EXPECT_EQ(fx.doc.currentMesh()->vertices, before);

        fx.files.saveNames.push_back(dir.file("again.ply2"));
        fx.doc.runCommand(CommandId::FileSaveAs);
        // Still the one error of the refused command: the save itself adds none.
        EXPECT_EQ(fx.dialogs.errors.size(), 1u);
        EXPECT_EQ(readText(dir.file("again.ply2")), old);
    }
}

TEST_F(Document, SaveWritesFileCoordinatesAndAddsExtension)
{
    open(tetra);
    // No extension is given; the document appends .ply2 and hands the host the completed name.
    fx.files.saveNames.push_back(dir.file("copy"));
    fx.doc.runCommand(CommandId::FileSaveAs);
    const std::string text = readText(dir.file("copy.ply2"));
    EXPECT_EQ(text.substr(0, 4), "4\n4\n");
    // The mesh in memory is scaled for display, so finding the tetrahedron's own corner shows that
    // the save converts back to file coordinates.
    EXPECT_NE(text.find("\n-1 -1 1\n"), std::string::npos);
    EXPECT_EQ(fx.host.files.back(), dir.file("copy.ply2"));
}

TEST_F(Document, FailedSaveReportsAndKeepsCoordinatesExactly)
{
    open(sphere);
    fx.doc.runCommand(CommandId::Noise);
    const Vec3fArray before = fx.doc.currentMesh()->vertices;
    // Two ways to fail: an extension in the wrong case, and a folder that does not exist. Each
    // must leave one error and no file.
    for (const std::string& name : {dir.file("mesh.PLY2"), dir.file("missing/folder/mesh.ply2")}) {
        fx.files.saveNames.push_back(name);
        fx.doc.runCommand(CommandId::FileSaveAs);
        EXPECT_FALSE(std::filesystem::exists(name));
    }
    EXPECT_EQ(fx.dialogs.errors.size(), 2u);
    // Compared exactly, since converting to file coordinates and back could shift the last digits;
    // a failed save must not leave such rounding behind.
    EXPECT_EQ(fx.doc.currentMesh()->vertices, before);
}

TEST_F(Document, SimplificationCompactsAndKeepsTheFileRecord)
{
    open(sphere);
    // The top of the box and the file scale are recorded before the command, since they belong to
    // the file as read and must not follow the reduced mesh.
    const float top = fx.doc.currentMesh()->boxMax[2];
    const double scale = fx.doc.currentMesh()->fileScale;
    fx.doc.runCommand(CommandId::Simplification);
    const TriangleMesh& m = *fx.doc.currentMesh();
    // No removed face and, below, no unused vertex may keep a slot: the arrays are packed after
    // the reduction.
    EXPECT_EQ(m.countLiveFaces(), m.faceCount);
    EXPECT_EQ(m.countUsedVertices(), m.vertexCount);
    // 162 is the vertex count of the sphere before the command.
    EXPECT_LT(m.vertexCount, 162);
    EXPECT_EQ(m.boxMax[2], top);
    EXPECT_EQ(m.fileScale, scale);
    EXPECT_EQ(fx.doc.decimatedMesh(), fx.doc.currentMesh());
    EXPECT_TRUE(fx.doc.undoCopy());
}

TEST_F(Document, SubdivisionByMethodText)
{
    open(tetra);
    fx.dialogs.editTitle = "ﾀﾞｲｱﾛｸﾞ";
    // A text that names no scheme still subdivides. Each face is split in four, which gives 4 * 4
    // = 16 faces, and each of the 6 edges adds a vertex to the 4 corners, which gives 10.
    fx.dialogs.edits = {{"method", "anything else"}};
    fx.doc.runCommand(CommandId::Subdivision);
    EXPECT_EQ(fx.doc.currentMesh()->countLiveFaces(), 16);
    EXPECT_EQ(fx.doc.currentMesh()->countUsedVertices(), 10);
    EXPECT_EQ(static_cast<int>(fx.doc.displayMode()), 2);
}

// The redraw after a subdivision in the line-graph mode keeps the normals a
// scheme left for the refined positions instead of making them again, and
// makes them where the scheme moved vertices after its normals (normal
// averaging): either way the normals shown are those of a fresh computation.
TEST_F(Document, SubdivisionRedrawShowsNormalsOfTheRefinedMesh)
{
    for (const std::string& method : subdivisionSchemeLabels()) {
        SCOPED_TRACE(method);
        // Opened anew for each scheme, so that every one refines the same sphere and the counts do
        // not multiply from round to round.
        open(sphere);
        // Has to follow the open, which sets flat shading.
        fx.doc.setDisplayMode(DisplayMode::LineGraphs);
        fx.dialogs.editTitle = "ﾀﾞｲｱﾛｸﾞ";
        fx.dialogs.edits = {{"method", method}};
        fx.doc.runCommand(CommandId::Subdivision);
        const TriangleMesh& mesh = *fx.doc.currentMesh();
        EXPECT_TRUE(mesh.isCurrent(Attribute::VertexNormals));
        EXPECT_TRUE(mesh.isCurrent(Attribute::FaceNormals));
        // The reference normals are computed on a separate mesh, because computing them on the
        // document's own would overwrite the ones under test.
        TriangleMesh fresh;
        fresh.copyGeometryFrom(mesh);
        computeFaceAndVertexNormals(fresh);
        EXPECT_TRUE(std::ranges::equal(mesh.vertexNormals, fresh.vertexNormals));
        EXPECT_TRUE(std::ranges::equal(mesh.faceNormals, fresh.faceNormals));
    }
}

// The long commands without iterations advance the progress window once per
// phase and hide it at the end.
TEST_F(Document, SubdivisionAndSimplificationStepThroughTheirPhases)
{
    // The upper end of the range equals the number of stepIt calls, 2 for subdivision and 3 for
    // simplification. A phase added to a command must change both, or the bar ends short or runs
    // over.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {CommandId::Subdivision, {"range 0 2", "step 1", "position 0", "show", "stepIt", "stepIt", "hide"}},
        {CommandId::Simplification,
         {"range 0 3", "step 1", "position 0", "show", "stepIt", "stepIt", "stepIt", "hide"}},
    };
    for (const auto& [command, calls] : cases) {
        SCOPED_TRACE(command);
        open(sphere);
        // Dropped so that the list holds the calls of this command only.
        fx.progress.calls.clear();
        fx.doc.runCommand(command);
        EXPECT_EQ(fx.progress.calls, calls);
    }
}

// Each command that shows a display mode or a lighting mode carries the
// check mark of exactly that mode.
TEST_F(Document, CheckMarkTablesMatchWhatTheCommandsSet)
{
    open(sphere);
    for (const CommandRow& row : documentCommandRows()) {
        const int id = row.id;
        // Rows whose command the document does not handle are passed over.
        if (!fx.doc.hasCommand(id)) continue;
        SCOPED_TRACE(id);
        // Both modes are reset to values outside the real ones before each command, so a mode left
        // by the previous row cannot pass for one set by this row. No file names are queued, so
        // file commands among the rows end as cancelled.
        fx.doc.setDisplayMode(static_cast<DisplayMode>(99));
        fx.view.lighting = static_cast<LightingMode>(9);
        fx.doc.runCommand(id);
        // A command without a check mark for a display mode gives no value here and is not tested
        // for one.
        if (const auto mode = displayModeOfCommand(id)) {
            EXPECT_EQ(fx.doc.displayMode(), *mode);
        }
        if (const auto lighting = lightingModeOfCommand(id)) {
            EXPECT_EQ(fx.view.lighting, *lighting);
        }
    }
}

TEST_F(Document, ViewDirectionShowsTheViewsAnglesAndAppliesTheNewOnes)
{
    open(tetra);
    fx.view.cam.rotationAngles = {10, 20, 30};
    fx.dialogs.editTitle = "View Angle";
    fx.dialogs.edits = {{"Rx", "45"}};
    fx.doc.runCommand(CommandId::ViewDirection);
    // The dialog was filled from the camera before it was shown: only Rx was edited, and Ry still
    // has the 20 set on the view.
    EXPECT_FLOAT_EQ(fx.doc.parameters<ViewAngleDialog>().ry, 20);
    EXPECT_EQ(fx.view.cam.rotationAngles, (std::array<float, 3>{45, 20, 30}));
    EXPECT_EQ(fx.view.shownVertices, 4);
}

TEST_F(Document, VisualizationOptionSetsLineWidthAndPointSize)
{
    fx.dialogs.editTitle = "Visualization";
    fx.dialogs.edits = {{"Line width", "2.5"}, {"Point size", "7"}};
    // Runs with no mesh open; the two sizes belong to the view and not to the mesh.
    fx.doc.runCommand(CommandId::VisualizationOption);
    EXPECT_FLOAT_EQ(fx.view.lineWidth, 2.5f);
    EXPECT_FLOAT_EQ(fx.view.pointSize, 7.0f);
}

TEST_F(Document, CommandsWithoutOperationAreNotInTheTable)
{
    // False is the answer for an id without an operation, unlike a cancelled command, which
    // returns true.
    EXPECT_FALSE(fx.doc.runCommand(CommandId::EditUndoFramework));
}

TEST(MenuPaths, ResolveToCommandIds)
{
    EXPECT_EQ(commandAtMenuPath("Edit/Smoothing/Shape"), CommandId::Shape);
    EXPECT_EQ(commandAtMenuPath("Visualization/Curvature/Curvature/mean"), CommandId::CurvatureMean);
    // Paths have to be spelled as the menu spells them, odd spellings included.
    EXPECT_EQ(commandAtMenuPath("Visualization/Ligthing/Red"), CommandId::LightingRed);
    EXPECT_EQ(commandAtMenuPath("Option/View Direction"), CommandId::ViewDirection);
    EXPECT_EQ(commandAtMenuPath("File/Save As..."), CommandId::FileSaveAs);
    // A submenu is no command, so its path gives no id.
    EXPECT_FALSE(commandAtMenuPath("Edit/Smoothing"));
    EXPECT_FALSE(commandAtMenuPath("Edit/Edge Flip"));
    // The reverse direction: the path comes back with the full menu text, including the part in
    // brackets.
    EXPECT_EQ(menuPathOf(CommandId::Simplification), "Edit/Simplification (not yet)");
}

} // namespace
