// The main window: the document windows in an MDI area, the menus of the
// menu tree (the main menu with no document window, the document menu when
// one is current), the accelerators, the toolbar and the status bar.
#pragma once

#include "app/gui/QtDialogPresenter.h"
#include "app/gui/QtFileChooser.h"
#include "app/gui/RecentFileList.h"

#include <QMainWindow>

#include <memory>

class QMdiArea;
class QMenu;
class QToolBar;

namespace polyfold::gui {

class CChildFrame;
struct MenuHooks;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(RecentFileList& recentFiles);
    ~CMainFrame() override;

    // A new empty document in a new window titled "Quillet" and a running number.
    CChildFrame* newDocument();
    // A new document window that loads `path`; a file that fails to load
    // shows the error and leaves the window empty.
    CChildFrame* openDocumentFile(const QString& path);
    // Another window on the current document; nothing without one.
    CChildFrame* newWindow();

    // The current document window (the last active one while another
    // top-level window has the focus), or nothing.
    CChildFrame* activeChild() const;
    QMdiArea& mdiArea() { return *mdi_; }
    QToolBar& toolBar() { return *toolbar_; }

    // Runs a menu, toolbar or accelerator command.
    void runCommand(int id);
    bool commandEnabled(int id) const;

    // How errors are shown (message boxes unless replaced).
    ErrorDisplay errorDisplay;
    // Asks for the file of Open when no document window is current.
    FileChooser* fileChooser;

private:
    void createToolBar();
    void createStatusBar();
    void createAccelerators();
    void rebuildMenus();
    void listWindows(QMenu& windowMenu);
    void arrangeIcons();
    void updateTitle();
    void openWithChooser();
    CChildFrame* showFrame(CChildFrame* frame);
    MenuHooks menuHooks();

    RecentFileList& recentFiles_;
    QtFileChooser defaultChooser_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    int untitledCount_ = 0;
    bool documentMenuShown_ = false;
};

} // namespace polyfold::gui
