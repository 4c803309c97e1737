#include "app/gui/ScreenshotRun.h"

#include "app/core/MenuTree.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldApp.h"
#include "app/gui/DocumentShell.h"
#include "app/gui/RecordDialog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace polyfold::gui {

namespace {

void waitUntilExposed(QWidget& widget)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (widget.windowHandle() && widget.windowHandle()->isExposed()) break;
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool savePicture(QWidget& widget, const QDir& directory, const QString& name)
{
    waitUntilExposed(widget);
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    if (widget.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "polyfold: cannot write %s\n", qPrintable(path));
    return false;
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
    CPolyfoldApp app(std::make_unique<QSettings>(scratch.filePath(QStringLiteral("polyfold.ini")), QSettings::IniFormat));
    CMainFrame& frame = app.mainFrame();
    bool failed = false;
    frame.errorDisplay = [&failed](const QString& message) {
        std::fprintf(stderr, "polyfold: %s\n", qPrintable(message));
        failed = true;
    };
    app.start({meshFile});
    if (failed) return 1;
    CChildFrame* child = frame.activeChild();
    child->showMaximized();
    CPolyfoldDoc& doc = child->shell().document();

    using namespace CommandId;
    const std::pair<int, const char*> modes[] = {
        {FlatShading, "flat"}, {SmoothShading, "smooth"}, {WireFrame, "wire-frame"}, {CurvatureMean, "curvature-mean"}};
    bool ok = true;
    for (const auto& [id, name] : modes) {
        doc.runCommand(id);
        ok = savePicture(frame, target, QString::fromLatin1(name)) && ok;
    }
    GraphWindow& graph = child->shell().graphWindow();
    if (graph.isVisible()) ok = savePicture(graph, target, QStringLiteral("graph")) && ok;
    else ok = false;

    RecordDialog dialog(tableOf<SmoothingDialog>(), &doc.smoothingDialog, &frame);
    dialog.show();
    ok = savePicture(dialog, target, QStringLiteral("dialog-smoothing")) && ok;
    dialog.close();

    AboutDialog about(&frame);
    about.show();
    ok = savePicture(about, target, QStringLiteral("about")) && ok;
    about.close();
    return ok && !failed ? 0 : 1;
}

} // namespace polyfold::gui
