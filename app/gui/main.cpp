// polyfold: the desktop workbench. "polyfold [FILE]" opens FILE (or an empty
// document); the undocumented "polyfold --screenshots DIR FILE" saves
// pictures of the windows and quits.
#include "app/gui/CPolyfoldApp.h"
#include "app/gui/ScreenshotRun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    polyfold::gui::CPolyfoldApp::prepareProcess();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QStringLiteral("--screenshots"))
        return polyfold::gui::runScreenshots(arguments[1], arguments[2]);

    polyfold::gui::CPolyfoldApp app;
    app.start(arguments);
    return QApplication::exec();
}
