// The view's remembered habits and read-outs: the colour legend toggle,
// "Save View As...", the Info dock with the pick read-out, the main window's
// layout across runs, the first window filling the frame, middle-drag pan.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/InfoPanel.h"
#include "app/gui/LegendOverlay.h"
#include "app/gui/PanelDock.h"

#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"

#include <QImage>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

namespace polyfold::gui::testing {
namespace {

class ViewHabitsTest : public AppFixture {
protected:
    // A closed sphere: every ray through the middle of the view meets it.
    std::string writeSphere()
    {
        MeshFileIO io;
        io.setFile(scratch.filePath(QStringLiteral("sphere.ply2")).toStdString());
        io.write(polyfold::testing::makeIcosphere(1.0, 2));
        return io.path.string();
    }
};

TEST_F(ViewHabitsTest, LegendToggleShowsTheScaleAndIsRemembered)
{
    doc().openFile(writeSphere());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    frame().runCommand(CommandId::CurvatureMean);
    EXPECT_FALSE(view().legendOverlay().isVisible());
    frame().runCommand(CommandId::ViewLegend);
    QTRY_VERIFY(view().legendOverlay().legend().has_value());
    EXPECT_EQ(view().legendOverlay().legend()->title, "mean curvature");
    EXPECT_TRUE(view().legendOverlay().isVisible());
    frame().runCommand(CommandId::FlatShading);
    QTRY_VERIFY(!view().legendOverlay().legend().has_value());

    restart();
    EXPECT_TRUE(frame().showsLegend());
}

// The saved picture is the view's frame with the counts over it.
TEST_F(ViewHabitsTest, SaveViewAsWritesThePictureOfTheView)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    const QString path = scratch.filePath(QStringLiteral("view"));
    frame().askViewPicturePath = [&] { return path; };
    frame().runCommand(CommandId::FileSaveView);
    const QImage saved(path + QStringLiteral(".png"));
    ASSERT_FALSE(saved.isNull()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saved.size(), view().size() * view().devicePixelRatio());
    const QImage frameOnly = view().grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(saved.pixelColor(saved.width() / 2, saved.height() / 2),
              frameOnly.pixelColor(saved.width() / 2, saved.height() / 2));
    EXPECT_NE(saved.pixelColor(10, 14), frameOnly.pixelColor(10, 14));  // "Vertex:4" written over it
    frame().askViewPicturePath = [] { return QString(); };
    frame().runCommand(CommandId::FileSaveView);  // cancelled: nothing
    EXPECT_TRUE(errors.isEmpty());
}

// A double-click on the mesh reports the face in the status bar and in the
// Info dock, beside the counts and pieces.
TEST_F(ViewHabitsTest, DoubleClickReportsThePickInTheInfoDock)
{
    doc().openFile(writeSphere());
    frame().runCommand(CommandId::ViewFit);
    frame().runCommand(CommandId::ViewInfo);
    EXPECT_TRUE(frame().infoDock().isVisible());
    const QString before = frame().infoPanel().text();
    EXPECT_TRUE(before.contains(QStringLiteral("Vertices: 162"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("Components: 1"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("Boundary loops: 0"))) << before.toStdString();
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, view().rect().center());
    EXPECT_EQ(doc().displayMode(), DisplayMode::PickRegion);
    EXPECT_TRUE(frame().statusBar()->currentMessage().startsWith(QStringLiteral("Face "))) <<
        frame().statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(frame().infoPanel().text().contains(QStringLiteral("Pick: Face "))) <<
        frame().infoPanel().text().toStdString();
}

TEST_F(ViewHabitsTest, LayoutIsRememberedAndTheFirstWindowFillsTheFrame)
{
    const QRect area = frame().mdiArea().viewport()->rect();
    EXPECT_EQ(child().geometry(), area);
    frame().runCommand(CommandId::ViewInfo);
    frame().resize(800, 620);
    QCoreApplication::processEvents();
    const QSize size = frame().size();
    frame().close();
    restart();
    EXPECT_EQ(frame().size(), size);
    EXPECT_TRUE(frame().infoDock().isVisible());
}

// A middle drag moves the model with the pointer, the arrow keys' way.
TEST_F(ViewHabitsTest, MiddleDragPans)
{
    const QPoint start(100, 100);
    QTest::mousePress(&view(), Qt::MiddleButton, {}, start);
    QTest::mouseMove(&view(), start + QPoint(40, 0));
    QTest::mouseRelease(&view(), Qt::MiddleButton, {}, start + QPoint(40, 0));
    const Vec3f moved = view().camera().translation;
    const Vec3d right = view().camera().rightVector();
    EXPECT_GT(dot(static_cast<Vec3d>(moved), right), 0.0);
    EXPECT_NEAR(length(static_cast<Vec3d>(moved)),
                40.0 * view().camera().visibleHeightAtCenter() / view().height(), 1e-4);
    EXPECT_FLOAT_EQ(view().camera().rotationAngles[2], 0.0f);
}

} // namespace
} // namespace polyfold::gui::testing
