#include "app/gui/CPolyfoldApp.h"

#include <QCoreApplication>

namespace polyfold::gui {

CPolyfoldApp::CPolyfoldApp()
    : CPolyfoldApp(std::make_unique<QSettings>(QString::fromLatin1(organisation), QString::fromLatin1(applicationName)))
{
}

CPolyfoldApp::CPolyfoldApp(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)), recentFiles_(*settings_), mainFrame_(std::make_unique<CMainFrame>(recentFiles_))
{
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
}

void CPolyfoldApp::start(const QStringList& files)
{
    mainFrame_->show();
    if (files.isEmpty()) mainFrame_->newDocument();
    for (const QString& file : files) mainFrame_->openDocumentFile(file);
}

} // namespace polyfold::gui
