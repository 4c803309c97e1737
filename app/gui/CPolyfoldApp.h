// The application: its settings (the recent-file list and nothing else),
// the main window and the start-up from the command line.
#pragma once

#include "app/gui/CMainFrame.h"
#include "app/gui/RecentFileList.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace polyfold::gui {

class CPolyfoldApp {
public:
    static constexpr const char* organisation = "Local AppWizard-Generated Applications";
    static constexpr const char* applicationName = "Polyfold";

    // The settings under the organisation and application name.
    CPolyfoldApp();
    // The settings of an explicit file (tests).
    explicit CPolyfoldApp(std::unique_ptr<QSettings> settings);

    // Shows the main window, then with no file one empty document window,
    // else a window per file that loads it.
    void start(const QStringList& files);

    CMainFrame& mainFrame() { return *mainFrame_; }
    RecentFileList& recentFiles() { return recentFiles_; }

private:
    std::unique_ptr<QSettings> settings_;
    RecentFileList recentFiles_;
    std::unique_ptr<CMainFrame> mainFrame_;
};

} // namespace polyfold::gui
