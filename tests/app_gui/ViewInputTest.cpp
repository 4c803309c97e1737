// The view's mouse, wheel and key navigation, the counts overlay and the
// double-click ray.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/CountsOverlay.h"
#include "app/paint/CountsOverlayText.h"
#include "render/PickRay.h"

#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

namespace polyfold::gui::testing {
namespace {

using ViewInputTest = AppFixture;

// One drag and the camera it must leave. rotation2 and rotation3 count the axes from 1, so they
// are compared with rotationAngles[1] and [2]; fieldOfView is the final value, not a change.
struct Drag {
    Qt::MouseButton button;
    QPoint by;
    float rotation2;
    float rotation3;
    float fieldOfView;
};

// Each row is one press, one move and one release. The left button gives whole degrees, cut
// towards zero: 10 pixels make 3 degrees, -10 make -3 and not -4, and 2 make none. The right
// button uses only the vertical part, 20 pixels to a degree of field of view, so {5, -20} narrows
// 22.5 to 21.5 and leaves the angles alone.
TEST_F(ViewInputTest, DragsTurnAndZoomByTheView_sNumbers)
{
    const Drag drags[] = {
        {Qt::LeftButton, {10, 0}, 0.0f, 3.0f, 22.5f},
        {Qt::LeftButton, {2, 0}, 0.0f, 0.0f, 22.5f},
        {Qt::LeftButton, {-10, 0}, 0.0f, -3.0f, 22.5f},
        {Qt::LeftButton, {0, 7}, 2.0f, 0.0f, 22.5f},
        {Qt::RightButton, {0, 20}, 0.0f, 0.0f, 23.5f},
        {Qt::RightButton, {5, -20}, 0.0f, 0.0f, 21.5f},
    };
    const QPoint start(100, 100);
    for (const Drag& drag : drags) {
        SCOPED_TRACE(::testing::PrintToString(drag.by.x()) + "," + ::testing::PrintToString(drag.by.y()));
        // Without a fresh camera the rows would add up, as a drag changes the angles it finds.
        view().camera() = ViewCamera{};
        QTest::mousePress(&view(), drag.button, {}, start);
        QTest::mouseMove(&view(), start + drag.by);
        QTest::mouseRelease(&view(), drag.button, {}, start + drag.by);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[0], 0.0f);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[1], drag.rotation2);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[2], drag.rotation3);
        EXPECT_FLOAT_EQ(view().camera().fieldOfView, drag.fieldOfView);
    }
}

// A slow drag turns as far as a fast one: the pixels of every move count,
// one degree per three pixels in total.
TEST_F(ViewInputTest, SlowDragsTurnByTheirTotalMotion)
{
    // Every step is shorter than three pixels, so cutting each move to whole degrees by itself
    // would give 0 throughout. The last row moves 7 pixels on both axes: 7 / 3 leaves 2 degrees
    // each way, negative for the upward part, and one pixel unused.
    const struct {
        QPoint step;
        int moves;
        float rotation2;
        float rotation3;
    } drags[] = {
        {{2, 0}, 60, 0.0f, 40.0f},   // 120 pixels right
        {{-1, 0}, 10, 0.0f, -3.0f},  // 10 pixels left
        {{0, 2}, 45, 30.0f, 0.0f},   // 90 pixels down
        {{1, -1}, 7, -2.0f, 2.0f},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.moves);
        view().camera() = ViewCamera{};
        QPoint at(200, 150);
        QTest::mousePress(&view(), Qt::LeftButton, {}, at);
        for (int i = 0; i < drag.moves; ++i) {
            at += drag.step;
            QTest::mouseMove(&view(), at);
        }
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, at);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[1], drag.rotation2);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[2], drag.rotation3);
    }
}

// What is left of one drag does not carry into the next.
TEST_F(ViewInputTest, EachDragStartsWithoutRemainder)
{
    // Two pixels are too few for a degree. Three such drags make 6 pixels, which would show as 2
    // degrees if the remainder survived a release.
    for (int drag = 0; drag < 3; ++drag) {
        QTest::mousePress(&view(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&view(), QPoint(102, 100));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, QPoint(102, 100));
    }
    EXPECT_FLOAT_EQ(view().camera().rotationAngles[2], 0.0f);
}

// Ctrl+H, and opening a mesh into the window, turn the view back and zoom so
// that the whole mesh fills it as a fresh window shows it.
TEST_F(ViewInputTest, FitViewResetsRotationPanAndZoom)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    // Qt matches a window's shortcuts only while that window is active, so the key has to wait for
    // the activation, which the window system delivers later.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view().setFocus();
    view().camera().rotationAngles = {10.0f, 20.0f, 30.0f};
    view().camera().translation = {1.0f, 2.0f, 3.0f};
    view().camera().fieldOfView = 50.0f;
    QTest::keyClick(&view(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(view().camera().rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(view().camera().translation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(view().camera().translation.y, 0.0f, 1e-5f);
    EXPECT_NEAR(view().camera().translation.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(view().camera().fieldOfView, 22.5f);
    EXPECT_EQ(view().camera().eye, ViewCamera{}.eye);

    // The menu entry does the same.
    view().camera().rotationAngles = {10.0f, 20.0f, 30.0f};
    view().camera().fieldOfView = 50.0f;
    menuAction(QStringLiteral("View/Fit view"))->trigger();
    EXPECT_EQ(view().camera().rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(view().camera().fieldOfView, 22.5f);

    // FileOpen takes its name from this chooser, so here the window's own open command runs, not
    // doc().openFile as above, and the angles set before it must not outlast it.
    FakeFiles files;
    files.openNames = {writeTetrahedron(QStringLiteral("again.ply2")).toStdString()};
    doc().setFileChooser(&files);
    view().camera().rotationAngles = {5.0f, 5.0f, 5.0f};
    frame().runCommand(CommandId::FileOpen);
    EXPECT_EQ(view().camera().rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(view().camera().fieldOfView, 22.5f);
}

TEST_F(ViewInputTest, MovingWithoutAButtonChangesNothing)
{
    // The first move could only set a starting point. The second gives a real difference of 40 by
    // 30 pixels, which would turn the view if the left button were held.
    QTest::mouseMove(&view(), QPoint(50, 50));
    QTest::mouseMove(&view(), QPoint(90, 80));
    EXPECT_EQ(view().camera().rotationAngles, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(view().camera().fieldOfView, 22.5f);
}

TEST_F(ViewInputTest, WheelTurnsAboutAxis1ByDeltaOver20)
{
    // Degrees are the delta divided by 20 and cut towards zero: 120 gives 6, 50 gives 2 instead of
    // 2.5, and -19 gives 0 instead of -1.
    const std::pair<int, float> notches[] = {{120, 6.0f}, {-120, -6.0f}, {50, 2.0f}, {-19, 0.0f}};
    for (const auto& [delta, degrees] : notches) {
        view().camera() = ViewCamera{};
        const QPointF at(60, 60);
        QWheelEvent wheel(at, view().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view(), &wheel);
        EXPECT_FLOAT_EQ(view().camera().rotationAngles[0], degrees) << "delta " << delta;
    }
}

TEST_F(ViewInputTest, ArrowsMoveAlongTheCamera_sRightAndUp)
{
    const ViewCamera camera;
    const Vec3f right = static_cast<Vec3f>(camera.rightVector());
    const Vec3f up = static_cast<Vec3f>(camera.upVector());
    // Each key starts from a default camera, so the translation it leaves is the step itself.
    // Key_A stands for a key without a movement and expects a zero vector.
    const std::pair<Qt::Key, Vec3f> keys[] = {
        {Qt::Key_Left, -right}, {Qt::Key_Right, right}, {Qt::Key_Up, up}, {Qt::Key_Down, -up}, {Qt::Key_A, {}}};
    for (const auto& [key, moved] : keys) {
        view().camera() = ViewCamera{};
        QTest::keyClick(&view(), key);
        const Vec3f t = view().camera().translation;
        EXPECT_FLOAT_EQ(t.x, moved.x) << key;
        EXPECT_FLOAT_EQ(t.y, moved.y) << key;
        EXPECT_FLOAT_EQ(t.z, moved.z) << key;
    }
}

TEST(CountsOverlayLines, TextOfTheTwoLines)
{
    // No vertices means no overlay, even with 12 faces. With vertices but no faces, the second
    // line stays and its number is left blank instead of 0.
    EXPECT_EQ(countsOverlayLines(0, 0), QStringList{});
    EXPECT_EQ(countsOverlayLines(0, 12), QStringList{});
    EXPECT_EQ(countsOverlayLines(1234, 0), (QStringList{"Vertex:1234", "Face  :"}));
    EXPECT_EQ(countsOverlayLines(4, 4), (QStringList{"Vertex:4", "Face  :4"}));
}

TEST_F(ViewInputTest, OverlayShowsTheOpenedMeshCounts)
{
    EXPECT_FALSE(view().countsOverlay().isVisible());
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    // The counts are read with no event loop in between, so opening a file must update the overlay
    // before openFile returns.
    EXPECT_EQ(view().shownVertexCount(), 4);
    EXPECT_EQ(view().countsOverlay().lines(), (QStringList{"Vertex:4", "Face  :4"}));
    EXPECT_TRUE(view().countsOverlay().isVisible());
}

TEST_F(ViewInputTest, DoubleClickComputesTheRayOfThePixel)
{
    const QPoint at(30, 40);
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(view().lastPickRay().has_value());
    // Taken from the camera and size as they are after the click, so the double-click must not
    // move the camera. The comparison is exact, without a tolerance.
    const PickRay expected = computePickRay(view().camera(), {view().width(), view().height(), at.x(), at.y()});
    EXPECT_EQ(view().lastPickRay()->origin, expected.origin);
    EXPECT_EQ(view().lastPickRay()->direction, expected.direction);
}

// An octahedron around the origin, which the line of sight through the
// window centre meets.
QString writeOctahedron(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // Vertex count, face count, six corners, then eight faces, each led by its corner count 3. The
    // corners run counter-clockwise seen from outside: 0 2 4 has a normal along (1, 1, 1), away
    // from the origin. Keep that order when editing.
    file.write("6\n8\n1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n"
               "3 0 2 4\n3 2 1 4\n3 1 3 4\n3 3 0 4\n3 2 0 5\n3 1 2 5\n3 3 1 5\n3 0 3 5\n");
    return path;
}

TEST_F(ViewInputTest, DoubleClickOnTheMeshPicksAFaceAndShowsItsRegion)
{
    doc().openFile(writeOctahedron(scratch.filePath(QStringLiteral("octahedron.ply2"))).toStdString());
    // The miss comes first because it must leave the flat shading and the absent pick record of a
    // newly opened mesh; after a hit both would already be changed.
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, QPoint(2, 2));  // beside the mesh
    EXPECT_EQ(doc().displayMode(), DisplayMode::FlatShading);
    EXPECT_FALSE(doc().currentMesh()->pickRecord.has_value());
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, QPoint(view().width() / 2, view().height() / 2));
    EXPECT_EQ(doc().displayMode(), DisplayMode::PickRegion);
    ASSERT_TRUE(doc().currentMesh()->pickRecord.has_value());
    EXPECT_EQ(doc().currentMesh()->regionLabels.size(), 8u);
}

TEST_F(ViewInputTest, ErrorsThatCannotBeMeasuredAreExplainedInTheStatusBar)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    FakeDialogs accepting;  // "Subdivision" with its dialog's defaults
    doc().setDialogPresenter(&accepting);
    frame().runCommand(CommandId::Subdivision);
    // The shell's own presenter goes back in before the menu entry runs, since the message is
    // expected in this window's status bar.
    doc().setDialogPresenter(&child().shell().presenter());
    menuAction(QStringLiteral("EXPERIMET/Show Vertex Error"))->trigger();
    EXPECT_TRUE(frame().statusBar()->currentMessage().contains(QStringLiteral("vertex or face count")))
        << frame().statusBar()->currentMessage().toStdString();
}

} // namespace
} // namespace polyfold::gui::testing
