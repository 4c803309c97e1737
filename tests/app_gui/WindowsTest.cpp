// Further views of one document, the "Graph" window, the progress window
// and the toolbar.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/PanelDock.h"
#include "app/gui/ProgressDialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <QStatusBar>
#include <QWindow>

namespace polyfold::gui::testing {
namespace {

using WindowsTest = AppFixture;

// Counts pixels whose red, green and blue are not all 255. The mask drops alpha, so white counts
// as white whatever its opacity; a null image gives 0.
int nonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) ++count;
    return count;
}

TEST_F(WindowsTest, NewWindowShowsTheSameDocument)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    CChildFrame& first = child();
    menuAction(QStringLiteral("Window/New Window"))->trigger();
    // The new window is now the current one, so child() gives another frame, while `first` still
    // refers to the old one.
    CChildFrame& second = child();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(&first.shell(), &second.shell());
    EXPECT_EQ(doc().firstViewPort(), &first.view());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("tetra.ply2:1"));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("tetra.ply2:2"));

    // The framebuffer can only be expected to hold a picture after the window has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second.view()));
    EXPECT_GT(nonWhitePixels(second.view().grabFramebuffer()), 100);
    // The window shows the white clear colour, not the background behind it.
    const QImage shown = second.view().grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2) & 0xffffff, 0xffffffu);

    first.close();
    // Closing leaves the frame's deletion as a posted event, which no event loop runs here. It is
    // delivered by hand so that the first view is gone before the document is asked for its first
    // view again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(second.shell().document().firstViewPort(), &second.view());
    // With one window left, the number after the title goes away.
    EXPECT_EQ(second.windowTitle(), QStringLiteral("tetra.ply2"));
}

// "Graph" sits in a dock beside the view: it comes up with the first
// histogram, takes the main window's room (not the status bar's), may float
// as a window kept above the main window, rebins on every resize and only
// hides when closed, coming back with the next histogram.
TEST_F(WindowsTest, GraphDockAppearsWithTheFirstHistogramAndOnlyHidesOnClose)
{
    GraphWindow& graph = child().shell().graphWindow();
    PanelDock& dock = frame().graphDock();
    EXPECT_FALSE(dock.isVisible());
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Graph"));

    graph.showHistogram({1.0, 2.0, 2.0, 3.0, 10.0}, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    // The dock's layout settles in later events, and the width checks below need the final size.
    QTest::qWait(50);
    EXPECT_TRUE(dock.isVisible());
    EXPECT_EQ(dock.widget(), &graph);
    EXPECT_EQ(frame().dockWidgetArea(&dock), Qt::RightDockWidgetArea);
    EXPECT_FALSE(dock.geometry().intersects(frame().statusBar()->geometry()));
    EXPECT_NEAR(graph.width(), 300, 40);
    EXPECT_EQ(graph.model().valueCount, 5);
    // One bin per pixel of width less 30, so a graph 300 pixels wide has 270 bins.
    EXPECT_EQ(graph.model().binCount, graph.width() - 30);

    dock.setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // The transient parent is what makes the window system keep the floating dock above the main
    // window.
    EXPECT_EQ(dock.windowHandle()->transientParent(), frame().windowHandle());
    dock.resize(dock.width() + 37, dock.height());
    // The resize reaches the graph through events, so the comparison is retried until the bins
    // follow the new width.
    QTRY_COMPARE(graph.model().binCount, graph.width() - 30);
    dock.setFloating(false);

    dock.close();
    EXPECT_FALSE(dock.isVisible());
    EXPECT_FALSE(graph.wanted());
    graph.showHistogram({4.0, 5.0}, false);
    EXPECT_TRUE(dock.isVisible());
    EXPECT_EQ(graph.model().valueCount, 2);
}

// Each document keeps its own graph: the dock shows the current one's and
// hides for a document that has shown none.
TEST_F(WindowsTest, GraphDockFollowsTheCurrentDocument)
{
    GraphWindow& first = child().shell().graphWindow();
    first.showHistogram({1.0, 2.0}, false);
    CChildFrame* second = frame().newDocument();
    EXPECT_FALSE(frame().graphDock().isVisible());
    // The dock must also let go of the first graph, or showing the dock again would bring up the
    // wrong document's histogram.
    EXPECT_NE(frame().graphDock().widget(), &first);
    second->shell().graphWindow().showHistogram({3.0, 4.0, 5.0}, false);
    EXPECT_TRUE(frame().graphDock().isVisible());
    EXPECT_EQ(frame().graphDock().widget(), &second->shell().graphWindow());
}

TEST_F(WindowsTest, MeanCurvatureShowsTheHistogram)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    frame().runCommand(CommandId::CurvatureMean);
    EXPECT_TRUE(child().shell().graphWindow().isVisible());
    // One curvature value per vertex, and the tetrahedron has 4.
    EXPECT_EQ(child().shell().graphWindow().model().valueCount, 4);
}

// The "Graph" window comes up beside the mesh window without taking the
// keyboard: Ctrl+O and the arrows still reach the mesh window.
TEST_F(WindowsTest, CurvatureMapLeavesTheFocusInTheMeshWindow)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view().setFocus();
    QCoreApplication::processEvents();
    // If the focus were not in the view to begin with, the checks after the command would prove
    // nothing about it being kept.
    ASSERT_EQ(QApplication::focusWidget(), &view());

    menuAction(QStringLiteral("Visualization/Curvature/Curvature/mean"))->trigger();
    GraphWindow& graph = child().shell().graphWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    QTest::qWait(200);  // time for the window system to hand over an activation
    EXPECT_TRUE(graph.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &frame());
    EXPECT_EQ(QApplication::focusWidget(), &view());

    const Vec3f before = view().camera().translation;
    // The key goes to whichever widget has the focus, not to the view by name, so a graph that had
    // taken the focus would leave the camera still.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_NE(view().camera().translation, before);
}

// With "Gray-Scale" on, the histogram's bars are grey like the surface.
TEST_F(WindowsTest, GrayScaleHistogramIsDrawnInGrey)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    FakeDialogs dialogs;
    dialogs.editTitle = "Visualization";
    dialogs.edits = {{"Gray-Scale", "1"}};
    // The option command takes its edits from this presenter, and the curvature command afterwards
    // draws with them, so the two have to run in this order.
    doc().setDialogPresenter(&dialogs);
    frame().runCommand(CommandId::VisualizationOption);
    frame().runCommand(CommandId::CurvatureMean);
    GraphWindow& graph = child().shell().graphWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    const QImage picture = graph.grab().toImage();
    int bars = 0;
    // Only the inner part of the picture is scanned, leaving out 80 rows at the top and 20 at the
    // bottom. Counting the pixels that are not white guards against an empty picture, in which no
    // comparison would run.
    for (int y = 80; y < picture.height() - 20; ++y)
        for (int x = 20; x < picture.width() - 10; ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c == Qt::white) continue;
            ++bars;
            EXPECT_EQ(c.red(), c.green()) << x << "," << y;
            EXPECT_EQ(c.green(), c.blue()) << x << "," << y;
        }
    EXPECT_GT(bars, 0);
}

TEST_F(WindowsTest, AboutNamesVersionQtRendererAndLicence)
{
    AboutDialog about(&frame());
    const QStringList lines = about.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Polyfold Version 1.0"));
    // qVersion() is the Qt library loaded at run time, which may differ from the one compiled
    // against.
    EXPECT_EQ(lines[1], QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("OpenGL: ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("OpenGL 4.5"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Licence: ")));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(frame().windowIcon().availableSizes().isEmpty());
}

// Windows start inside the screen's work area and the main window's area,
// however many there are.
TEST_F(WindowsTest, NewWindowsArePlacedWithinTheWorkArea)
{
    const QRect screen = frame().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame().frameGeometry())) << frame().frameGeometry().x();
    // A small main window makes eight new windows likely to run over its edge if nothing held them
    // back. The resize has to be processed before the area is measured.
    frame().resize(700, 500);
    QCoreApplication::processEvents();
    // A sub-window's geometry is relative to this viewport, so the viewport's own rect, starting
    // at 0, 0, is the one to compare with.
    const QRect area = frame().mdiArea().viewport()->rect();
    for (int i = 0; i < 8; ++i) {
        CChildFrame* window = frame().newDocument();
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_TRUE(area.contains(window->geometry()));
    }
}

TEST(ProgressDialogTest, StepsAdvanceAndStartAgainPastTheEnd)
{
    ProgressDialog progress;
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Progress of Computation"));
    progress.setRange(0, 10);
    progress.setPosition(0);
    progress.setStep(4);
    progress.show();
    progress.stepIt();
    EXPECT_EQ(progress.bar().value(), 4);
    // From 4 the position goes to 8 and then to 12, which passes the end at 10 and starts again at
    // 12 - 10 = 2.
    progress.stepIt();
    progress.stepIt();
    EXPECT_EQ(progress.bar().value(), 2);
    progress.hide();
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(WindowsTest, ToolbarButtonsAndTips)
{
    QStringList tips;
    // Separators become "|", so one comparison covers texts, order and grouping.
    for (QAction* action : frame().toolBar().actions())
        tips << (action->isSeparator() ? QStringLiteral("|") : action->toolTip() + "/" + action->statusTip());
    EXPECT_EQ(tips, (QStringList{"New/Create a new document", "Open/Open an existing document",
                                 "Save/Save the active document", "|",
                                 "About/Display program information, version number and copyright"}));
    EXPECT_EQ(frame().toolBar().allowedAreas(), Qt::AllToolBarAreas);

    menuAction(QStringLiteral("View/Toolbar"))->trigger();
    // isHidden() tells an explicit hide from a toolbar that is invisible only because its window
    // is.
    EXPECT_TRUE(frame().toolBar().isHidden());
    EXPECT_FALSE(menuAction(QStringLiteral("View/Toolbar"))->isChecked());
}

} // namespace
} // namespace polyfold::gui::testing
