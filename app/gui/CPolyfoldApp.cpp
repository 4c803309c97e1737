/*
 * Brings the application up in stages: process-wide set-up first, then the settings, then the main
 * frame that works on them, and finally the files from the command line. The settings helpers and
 * the frame hold references into this object, so the declaration order of the members decides both
 * construction and teardown.
 */
#include "app/gui/CPolyfoldApp.h"

#include "app/gui/Artwork.h"
#include "app/gui/CPolyfoldView.h"
#include "app/gui/RuntimeDirectory.h"
#include "mesh/Parallel.h"
#include "mesh/ProcessMemory.h"

#include <QApplication>
#include <QMdiArea>

namespace polyfold::gui {

void CPolyfoldApp::prepareProcess()
{
    keepFreedMemoryForReuse();
    // The thread setting is read now, so that a warning about it comes first.
    threadCount();
    ensureRuntimeDirectory();
    // Contexts created after this call take the format unless they are given one of their own.
    QSurfaceFormat::setDefaultFormat(viewSurfaceFormat());
}

CPolyfoldApp::CPolyfoldApp()
    : CPolyfoldApp(std::make_unique<QSettings>(QString::fromLatin1(organisation), QString::fromLatin1(applicationName)))
{
}

CPolyfoldApp::CPolyfoldApp(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)),
      recentFiles_(*settings_),
      lastFolder_(*settings_),
      windowSettings_(*settings_),
      mainFrame_(std::make_unique<CMainFrame>(recentFiles_, lastFolder_, windowSettings_))
{
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
    QApplication::setWindowIcon(applicationIcon());
}

void CPolyfoldApp::start(const QStringList& files)
{
    mainFrame_->show();
    for (const QString& file : files) mainFrame_->openDocumentFile(file);
    if (mainFrame_->mdiArea().subWindowList().isEmpty()) mainFrame_->newDocument();
}

} // namespace polyfold::gui
