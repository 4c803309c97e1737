// The application: its settings (the recent-file list and the folder the
// file dialogs start in), the main window and the start-up from the command
// line.
#pragma once

#include "app/gui/CMainFrame.h"
#include "app/gui/LastFolder.h"
#include "app/gui/RecentFileList.h"
#include "app/gui/WindowSettings.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace polyfold::gui {

class CPolyfoldApp {
public:
    static constexpr const char* organisation = "Local AppWizard-Generated Applications";
    static constexpr const char* applicationName = "Polyfold";

    // The process set-up the desktop needs before its QApplication exists:
    // freed memory kept for reuse, the thread setting read, a runtime
    // folder, the views' GL format.
    static void prepareProcess();

    // The settings under the organisation and application name.
    CPolyfoldApp();
    // The settings of an explicit file (tests).
    explicit CPolyfoldApp(std::unique_ptr<QSettings> settings);

    // Shows the main window, then a window per file that loads it; one
    // empty document window when there is no file or none could be loaded.
    void start(const QStringList& files);

    CMainFrame& mainFrame() { return *mainFrame_; }
    RecentFileList& recentFiles() { return recentFiles_; }

private:
    std::unique_ptr<QSettings> settings_;
    RecentFileList recentFiles_;
    LastFolder lastFolder_;
    WindowSettings windowSettings_;
    std::unique_ptr<CMainFrame> mainFrame_;
};

} // namespace polyfold::gui
