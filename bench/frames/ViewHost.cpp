// polyfold-frames-host FILE WxH [MENU PATH]: the desktop app as `polyfold
// FILE` starts it (the same windows and start-up, on a settings file of its
// own so no remembered layout interferes), with the main window sized so
// that the 3-D view is exactly W x H pixels, after running the menu command
// at MENU PATH if one is given ("Visualization/Smooth Shading"). Once
// ready, prints one line
//   window ID at X,Y
// (the top-level X window the view is presented in, and the view's centre on
// the screen) and goes on as the app does until it is ended.
#include "app/gui/CPolyfoldApp.h"
#include "app/gui/CPolyfoldView.h"
#include "app/gui/DocumentShell.h"
#include "app/core/MenuTree.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

int sizeTheView(polyfold::gui::CMainFrame& frame, QSize wanted, const QString& menuPath)
{
    auto* view = frame.findChild<polyfold::gui::CPolyfoldView*>();
    if (!view) {
        std::fprintf(stderr, "polyfold-frames-host: no view\n");
        return 1;
    }
    if (!menuPath.isEmpty()) {
        const std::optional<int> id = polyfold::commandAtMenuPath(menuPath.toStdString());
        if (!id || !view->shell().document().runCommand(*id)) {
            std::fprintf(stderr, "polyfold-frames-host: no command at %s\n", menuPath.toLocal8Bit().constData());
            return 1;
        }
    }
    // The document window and the main window grow or shrink together, so
    // the first keeps filling the second as it does at start. The window
    // manager may place and size the main window late: retry a while.
    QMdiSubWindow* document = nullptr;
    for (QWidget* w = view->parentWidget(); w && !document; w = w->parentWidget())
        document = qobject_cast<QMdiSubWindow*>(w);
    for (int attempt = 0; attempt < 50 && view->size() != wanted; ++attempt) {
        const QSize change = wanted - view->size();
        frame.resize(frame.size() + change);
        if (document) document->resize(document->size() + change);
        QApplication::processEvents();
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(100);
        while (pause.isActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (view->size() != wanted) {
        std::fprintf(stderr, "polyfold-frames-host: the view stays %dx%d\n", view->width(), view->height());
        return 1;
    }
    const QPoint centre = view->mapToGlobal(view->rect().center());
    std::printf("window %llu at %d,%d\n", static_cast<unsigned long long>(frame.winId()), centre.x(), centre.y());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    polyfold::gui::CPolyfoldApp::prepareProcess();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    int width = 0, height = 0;
    if (arguments.size() < 2 || arguments.size() > 3 ||
        std::sscanf(arguments[1].toLatin1().constData(), "%dx%d", &width, &height) != 2 || width < 64 || height < 48) {
        std::fprintf(stderr, "usage: polyfold-frames-host FILE WxH [MENU PATH]\n");
        return 2;
    }
    QTemporaryDir settingsFolder;
    polyfold::gui::CPolyfoldApp app(
        std::make_unique<QSettings>(settingsFolder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    app.start({arguments[0]});
    int status = 0;
    QTimer::singleShot(0, [&] {
        status = sizeTheView(app.mainFrame(), {width, height}, arguments.value(2));
        if (status) QApplication::exit(status);
    });
    const int exitCode = QApplication::exec();
    return status ? status : exitCode;
}
