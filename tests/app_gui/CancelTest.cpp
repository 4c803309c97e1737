// Stopping a smoothing run from its progress window: Cancel or Escape stop
// it at the next batch boundary, the mesh is put back as it was before the
// command and the status bar says so. The window blocks the other windows
// while it is up; commands without batches offer no Cancel.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/ProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace polyfold::gui::testing {
namespace {

// Confirms the dialogs like FakeDialogs and hands notices on to the
// shell's own presenter, whose notices reach the status bar.
class ConfirmingDialogs : public FakeDialogs {
public:
    DialogPresenter* notices = nullptr;
    void showStatus(const std::string& message) override
    {
        FakeDialogs::showStatus(message);
        notices->showStatus(message);
    }
};

class CancelTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        doc().openFile(writeTetrahedronGrid());
        dialogs.editTitle = "Smoothing";
        dialogs.edits = {{"Iteration", "200"}, {"Animate flow", "1"}, {"per", "1"}};
        dialogs.notices = &child().shell().presenter();
        doc().setDialogPresenter(&dialogs);
    }

    // A mesh with interior vertices, so that the flow moves it.
    std::string writeTetrahedronGrid()
    {
        const QString path = scratch.filePath(QStringLiteral("grid.ply2"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QByteArray text = "9\n8\n";
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) text += QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' +
                                                 QByteArray(x == 1 && y == 1 ? "1" : "0") + '\n';
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int a = 3 * y + x, b = a + 1, c = a + 3, d = a + 4;
                text += "3 " + QByteArray::number(a) + ' ' + QByteArray::number(b) + ' ' + QByteArray::number(d) + '\n';
                text += "3 " + QByteArray::number(a) + ' ' + QByteArray::number(d) + ' ' + QByteArray::number(c) + '\n';
            }
        file.write(text);
        return path.toStdString();
    }

    // Runs Shape with the dialog confirmed by the fake and `duringRun` called
    // once the run has asked to be stopped `afterBatches` times.
    void runShape(int afterBatches, const std::function<void(ProgressDialog&)>& duringRun)
    {
        ProgressDialog& progress = child().shell().progressDialog();
        auto* watcher = new QTimer(&frame());
        int seen = 0;
        QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
            if (!progress.isVisible() || !progress.cancelButton().isEnabled()) return;
            if (++seen < afterBatches) return;
            watcher->stop();
            duringRun(progress);
        });
        watcher->start(0);
        frame().runCommand(CommandId::Shape);
        watcher->stop();
        delete watcher;
    }

    ConfirmingDialogs dialogs;
};

TEST_F(CancelTest, CancelButtonStopsTheRunAndRestoresTheMesh)
{
    const auto before = doc().currentMesh()->vertices;
    int batchesDone = -1;
    bool othersBlocked = false;
    runShape(5, [&](ProgressDialog& progress) {
        batchesDone = progress.bar().value();
        othersBlocked = QApplication::activeModalWidget() == &progress;
        QTest::mouseClick(&progress.cancelButton(), Qt::LeftButton);
    });
    EXPECT_GT(batchesDone, 0);
    EXPECT_LT(batchesDone, 200);
    EXPECT_TRUE(othersBlocked);
    EXPECT_EQ(doc().currentMesh()->vertices, before);
    EXPECT_FALSE(child().shell().progressDialog().isVisible());
    EXPECT_EQ(frame().statusBar()->currentMessage(),
              QStringLiteral("Cancelled: the mesh is as it was before the command"));
    EXPECT_TRUE(errors.isEmpty());

    // The next run is not cancelled by the last one's request.
    dialogs.edits = {{"Iteration", "20"}, {"Animate flow", "0"}};
    frame().runCommand(CommandId::Shape);
    EXPECT_NE(doc().currentMesh()->vertices, before);
    EXPECT_EQ(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(CancelTest, EscapeStopsTheRunToo)
{
    const auto before = doc().currentMesh()->vertices;
    runShape(3, [](ProgressDialog& progress) { QTest::keyClick(&progress, Qt::Key_Escape); });
    EXPECT_EQ(doc().currentMesh()->vertices, before);
    EXPECT_EQ(frame().statusBar()->currentMessage(),
              QStringLiteral("Cancelled: the mesh is as it was before the command"));
}

// A run left alone finishes, and its window hid with Cancel unused.
TEST_F(CancelTest, ARunNotCancelledFinishes)
{
    const auto before = doc().currentMesh()->vertices;
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view().setFocus();
    dialogs.edits = {{"Iteration", "30"}, {"Animate flow", "1"}, {"per", "1"}};
    frame().runCommand(CommandId::Shape);
    QTest::qWait(200);  // time for the window system to hand the focus back
    EXPECT_EQ(QApplication::activeWindow(), &frame());
    EXPECT_EQ(QApplication::focusWidget(), &view());
    EXPECT_NE(doc().currentMesh()->vertices, before);
    ProgressDialog& progress = child().shell().progressDialog();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.bar().value(), 30);
}

// Phases without batch boundaries cannot stop: their window offers no Cancel.
TEST(ProgressDialogCancel, CancelIsOfferedOnlyOnceTheRunAsks)
{
    ProgressDialog progress;
    progress.show();
    EXPECT_FALSE(progress.cancelButton().isEnabled());
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(progress.cancelRequested());
    EXPECT_TRUE(progress.cancelButton().isEnabled());
    progress.close();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.cancelRequested());
    progress.hide();
    progress.show();
    EXPECT_FALSE(progress.cancelRequested());
    progress.hide();
}

} // namespace
} // namespace polyfold::gui::testing
