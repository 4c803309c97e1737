// Further views of one document, the "Graph" window, the progress window
// and the toolbar.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/ProgressDialog.h"

#include <QMdiArea>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

namespace polyfold::gui::testing {
namespace {

using WindowsTest = AppFixture;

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
    CChildFrame& second = child();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(&first.shell(), &second.shell());
    EXPECT_EQ(doc().firstView, &first.view());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("tetra.ply2:1"));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("tetra.ply2:2"));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second.view()));
    EXPECT_GT(nonWhitePixels(second.view().grabFramebuffer()), 100);
    // The window shows the white clear colour, not the background behind it.
    const QImage shown = second.view().grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2) & 0xffffff, 0xffffffu);

    first.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(second.shell().document().firstView, &second.view());
    EXPECT_EQ(second.windowTitle(), QStringLiteral("tetra.ply2"));
}

TEST_F(WindowsTest, GraphWindowAppearsWithTheFirstHistogramAndOnlyHidesOnClose)
{
    GraphWindow& graph = child().shell().graphWindow();
    EXPECT_FALSE(graph.isVisible());
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Graph"));
    EXPECT_EQ(graph.size(), QSize(300, 200));

    graph.showHistogram({1.0, 2.0, 2.0, 3.0, 10.0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    EXPECT_EQ(graph.model().valueCount, 5);
    EXPECT_EQ(graph.model().binCount, 270);

    graph.resize(330, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph.model().binCount, 300);

    graph.close();
    EXPECT_FALSE(graph.isVisible());
    graph.showHistogram({4.0, 5.0});
    EXPECT_TRUE(graph.isVisible());
    EXPECT_EQ(graph.model().valueCount, 2);
}

TEST_F(WindowsTest, MeanCurvatureShowsTheHistogram)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    frame().runCommand(CommandId::CurvatureMean);
    EXPECT_TRUE(child().shell().graphWindow().isVisible());
    EXPECT_EQ(child().shell().graphWindow().model().valueCount, 4);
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
    progress.stepIt();
    progress.stepIt();
    EXPECT_EQ(progress.bar().value(), 2);
    progress.hide();
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(WindowsTest, ToolbarButtonsAndTips)
{
    QStringList tips;
    for (QAction* action : frame().toolBar().actions())
        tips << (action->isSeparator() ? QStringLiteral("|") : action->toolTip() + "/" + action->statusTip());
    EXPECT_EQ(tips, (QStringList{"New/Create a new document", "Open/Open an existing document",
                                 "Save/Save the active document", "|",
                                 "About/Display program information, version number and copyright"}));
    EXPECT_EQ(frame().toolBar().allowedAreas(), Qt::AllToolBarAreas);

    menuAction(QStringLiteral("View/Toolbar"))->trigger();
    EXPECT_TRUE(frame().toolBar().isHidden());
    EXPECT_FALSE(menuAction(QStringLiteral("View/Toolbar"))->isChecked());
}

} // namespace
} // namespace polyfold::gui::testing
