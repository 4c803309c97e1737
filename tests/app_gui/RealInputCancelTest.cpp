// Stopping a smoothing run as a user does: the run is started from the
// menus with the mouse, and Escape is pressed, or Cancel clicked, through
// the X server while the run goes on. The run stops at the next batch
// boundary, the mesh is put back as it was before the command and the
// status bar says so. Runs under a window manager, which hands the
// keyboard to the progress window as a desktop does.
#include "AppFixture.h"
#include "WindowSystemInput.h"

#include "app/gui/ProgressDialog.h"
#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace polyfold::gui::testing {
namespace {

constexpr int iterations = 3000;

enum class Stop { Escape, CancelClick };

class RealInputCancelTest : public AppFixture, public ::testing::WithParamInterface<Stop> {
protected:
    void SetUp() override
    {
        if (!WindowSystemInput::available()) GTEST_SKIP() << "xdotool is not installed";
        AppFixture::SetUp();
        TriangleMesh grid = polyfold::testing::makeGrid(30, 30, 1.0);
        polyfold::testing::addDeterministicNoise(grid, 0.3, 7);
        MeshFileIO io;
        io.setFile(scratch.filePath(QStringLiteral("grid.ply2")).toStdString());
        io.write(grid);
        doc().openFile(io.path.string());
        SmoothingDialog& record = doc().parameters<SmoothingDialog>();
        record.iteration = iterations;
        record.animateFlow = 1;
        record.per = 1;
    }

    // The centre of `action` in the menu bar or in a menu, in screen pixels.
    static QPoint centreOf(QWidget& menu, QAction* action)
    {
        const QRect box = qobject_cast<QMenuBar*>(&menu) ? qobject_cast<QMenuBar*>(&menu)->actionGeometry(action)
                                                         : qobject_cast<QMenu*>(&menu)->actionGeometry(action);
        return menu.mapToGlobal(box.center());
    }

    static QAction* entry(const QList<QAction*>& actions, const QString& text)
    {
        for (QAction* action : actions)
            if (action->text() == text) return action;
        return nullptr;
    }

    WindowSystemInput input;
};

// Each step waits for what the last one opened or for the run to have
// done some batches; the steps run from a timer
// so they go on inside the dialogs' and the run's own event processing.
TEST_P(RealInputCancelTest, StopsTheRunAndRestoresTheMesh)
{
    const auto before = doc().currentMesh()->vertices;
    ProgressDialog& progress = child().shell().progressDialog();
    QAction* edit = entry(frame().menuBar()->actions(), QStringLiteral("&Edit"));
    ASSERT_NE(edit, nullptr);
    QMenu* smoothingMenu = nullptr;
    int stoppedAt = -1;
    bool stopSent = false;
    bool othersBlocked = false;
    const std::vector<std::function<bool()>> steps = {
        [&] {
            input.click(centreOf(*frame().menuBar(), edit));
            return true;
        },
        [&] {
            if (!edit->menu()->isVisible()) return false;
            QAction* smoothing = entry(edit->menu()->actions(), QStringLiteral("Smoothing"));
            smoothingMenu = smoothing->menu();
            input.click(centreOf(*edit->menu(), smoothing));
            return true;
        },
        [&] {
            if (!smoothingMenu->isVisible()) return false;
            input.click(centreOf(*smoothingMenu, entry(smoothingMenu->actions(), QStringLiteral("Shape"))));
            return true;
        },
        [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->windowTitle() != QStringLiteral("Smoothing") || QApplication::activeWindow() != dialog)
                return false;
            input.key(QStringLiteral("Return"));
            return true;
        },
        // A double-click on the mesh while the run goes on picks nothing.
        [&] {
            if (!progress.isVisible() || progress.bar().value() < 5) return false;
            input.click(view().mapToGlobal(view().rect().center()), 1, 2);
            return true;
        },
        [&] {
            if (GetParam() == Stop::Escape && QApplication::activeWindow() != &progress) return false;
            othersBlocked = QApplication::activeModalWidget() == &progress;
            stoppedAt = progress.bar().value();
            if (GetParam() == Stop::Escape) input.key(QStringLiteral("Escape"));
            else input.click(progress.cancelButton().mapToGlobal(progress.cancelButton().rect().center()));
            stopSent = true;
            return true;
        },
    };
    std::size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (next < steps.size() && !input.busy() && steps[next]()) ++next;
    });
    driver.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(stopSent && !progress.isVisible() && !input.busy(), 60000);
    driver.stop();

    EXPECT_TRUE(othersBlocked);
    EXPECT_NE(doc().displayMode(), DisplayMode::PickRegion) << "the view took a double-click during the run";
    EXPECT_EQ(input.lastExitCode(), 0);
    EXPECT_LT(progress.bar().value(), stoppedAt + 200) << "the run went on after the stop";
    EXPECT_LT(progress.bar().value(), iterations);
    EXPECT_TRUE(doc().currentMesh()->vertices == before) << "the mesh was not put back";
    EXPECT_EQ(frame().statusBar()->currentMessage().toStdString(),
              "Cancelled: the mesh is as it was before the command");
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EscapeAndCancel, RealInputCancelTest, ::testing::Values(Stop::Escape, Stop::CancelClick),
                         [](const auto& info) { return info.param == Stop::Escape ? "Escape" : "CancelClick"; });

} // namespace
} // namespace polyfold::gui::testing
