/*
 * Starts the application on one mesh file, brings its windows into a series of states and saves
 * each as a PNG in the given folder. Commands go through the main frame as a menu choice would,
 * while dialogs are opened with show instead of exec, so the function keeps control and needs no
 * user. The order matters: later pictures build on the shading mode, docks and parameters that
 * earlier steps left. A failed picture does not end the run but makes the result 1.
 */
#include "app/gui/ScreenshotRun.h"

#include "app/core/MenuTree.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldApp.h"
#include "app/gui/DocumentShell.h"
#include "app/gui/ProgressDialog.h"
#include "app/gui/QtFileChooser.h"
#include "app/gui/RecordDialog.h"
#include "app/paint/ViewImage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <exception>

namespace polyfold::gui {

namespace {

// Pumps events until the window system shows the widget, for 5 seconds at most. Running out of
// time is not an error; the caller goes on and takes its picture anyway.
void waitUntilExposed(QWidget& widget)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (widget.windowHandle() && widget.windowHandle()->isExposed()) break;
    }
    // Exposure may come before layout and painting have settled, so a few short rounds follow,
    // each limited to 20 ms.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool savePicture(QWidget& widget, const QDir& directory, const QString& name)
{
    waitUntilExposed(widget);
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    try {
        // grab renders the widget itself rather than copying the screen, so windows lying over it
        // do not appear in the picture.
        savePng(widget.grab().toImage(), QFile::encodeName(path).toStdString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "polyfold: %s\n", e.what());
        return false;
    }
    return true;
}

} // namespace

int runScreenshots(const QString& directory, const QString& meshFile)
{
    const QDir target(directory);
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "polyfold: cannot create %s\n", qPrintable(directory));
        return 1;
    }
    // A settings file of its own, so the run leaves the user's recent files alone.
    QTemporaryDir scratch;
    // The temporary folder is declared before the application and therefore destroyed after it, so
    // the settings file's folder still exists while the application shuts down.
    CPolyfoldApp app(std::make_unique<QSettings>(scratch.filePath(QStringLiteral("polyfold.ini")), QSettings::IniFormat));
    CMainFrame& frame = app.mainFrame();
    bool failed = false;
    // Errors go to stderr, since a message box would wait for a click that never comes.
    frame.errorDisplay = [&failed](const QString& message) {
        std::fprintf(stderr, "polyfold: %s\n", qPrintable(message));
        failed = true;
    };
    app.start({meshFile});
    // An error while opening the mesh ends the run here, before the active child is used without a
    // null check.
    if (failed) return 1;
    CChildFrame* child = frame.activeChild();
    child->showMaximized();
    CPolyfoldDoc& doc = child->shell().document();

    using namespace CommandId;
    const std::pair<int, const char*> modes[] = {
        {FlatShading, "flat"}, {SmoothShading, "smooth"}, {WireFrame, "wire-frame"}, {CurvatureMean, "curvature-mean"}};
    bool ok = true;
    for (const auto& [id, name] : modes) {
        frame.runCommand(id);
        // savePicture stands before "&& ok", so it runs even after an earlier failure; the other
        // way round, one failure would skip the remaining pictures.
        ok = savePicture(frame, target, QString::fromLatin1(name)) && ok;
    }
    GraphWindow& graph = child->shell().graphWindow();
    // CurvatureMean was the last mode run, and the graph is expected to be open after it. A hidden
    // graph counts as a failure.
    if (graph.isVisible()) ok = savePicture(graph, target, QStringLiteral("graph")) && ok;
    else ok = false;

    // The same map and histogram in grey; then flat shading, checked in the
    // Visualization menu.
    doc.parameters<VisualizationDialog>().grayScale = 1;
    // The command is run again so that the views are brought up to date with the changed grey
    // setting.
    frame.runCommand(CurvatureMean);
    ok = savePicture(graph, target, QStringLiteral("graph-gray")) && ok;
    ok = savePicture(frame, target, QStringLiteral("curvature-mean-gray")) && ok;
    // Back to colour, because CurvatureMean is run once more for the legend picture.
    doc.parameters<VisualizationDialog>().grayScale = 0;
    frame.runCommand(FlatShading);
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("Visualization")) {
            QMenu& menu = *top->menu();
            // popup returns at once, whereas exec would block until the menu is closed.
            menu.popup(frame.menuBar()->mapToGlobal(frame.menuBar()->actionGeometry(top).bottomLeft()));
            ok = savePicture(menu, target, QStringLiteral("menu-visualization")) && ok;
            menu.close();
        }

    // The dialog works on the document's real record, but it is closed without OK, so the
    // parameters stay unchanged.
    RecordDialog dialog(tableOf<SmoothingDialog>(), &doc.parameters<SmoothingDialog>(), &frame);
    dialog.show();
    ok = savePicture(dialog, target, QStringLiteral("dialog-smoothing")) && ok;
    dialog.close();
    RecordDialog decimation(tableOf<DecimationDialog>(), &doc.parameters<DecimationDialog>(), &frame);
    decimation.show();
    ok = savePicture(decimation, target, QStringLiteral("dialog-decimation")) && ok;
    decimation.close();

    // The colour legend and the Info dock beside the docked graph.
    frame.runCommand(CurvatureMean);
    // Running ViewLegend while the legend is showing would hide it, hence the test.
    if (!frame.showsLegend()) frame.runCommand(ViewLegend);
    frame.runCommand(ViewInfo);
    ok = savePicture(frame, target, QStringLiteral("curvature-mean-legend-info")) && ok;
    // These commands take the dock and the legend away again and return to flat shading for the
    // pictures that follow.
    frame.runCommand(ViewInfo);
    frame.runCommand(ViewLegend);
    frame.runCommand(FlatShading);

    // The progress window of a batched run part-way, Cancel offered.
    ProgressDialog& progress = child->shell().progressDialog();
    progress.setRange(0, 200);
    progress.show();
    progress.setPosition(70);
    // Called for its side effect of enabling Cancel; the answer is not needed. It has to follow
    // show, which disables the button. The bar stands at 70 of 200, or 35 percent.
    progress.cancelRequested();
    ok = savePicture(progress, target, QStringLiteral("progress")) && ok;
    progress.hide();

    QMessageBox question(QMessageBox::Warning, QStringLiteral("Polyfold"),
                         QStringLiteral("Save changes to %1?").arg(child->shell().title()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &frame);
    question.show();
    ok = savePicture(question, target, QStringLiteral("save-prompt")) && ok;
    question.close();

    QFileDialog open(&frame, QStringLiteral("Open"), QFileInfo(meshFile).absolutePath());
    // The filter list starts with the "Meshes" line, followed by "All files(*.*)" as it stands.
    open.setNameFilters(openFilters("All files(*.*)|*.*||"));
    open.show();
    ok = savePicture(open, target, QStringLiteral("dialog-open")) && ok;
    open.close();

    AboutDialog about(&frame);
    about.show();
    ok = savePicture(about, target, QStringLiteral("about")) && ok;
    about.close();
    // Success needs both: all pictures saved, and no error message reported by a command along the
    // way.
    return ok && !failed ? 0 : 1;
}

} // namespace polyfold::gui
