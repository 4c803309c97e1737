// The main window: the document windows in an MDI area, the menus of the
// menu tree (the main menu with no document window, the document menu when
// one is current), the accelerators, the toolbar and the status bar. Every
// document command runs under the wait cursor with its name in the status
// bar, which then shows the mesh's counts and the command's time. Mesh files
// dropped on the window open each in a window of its own. Closing a modified
// document, or the application, first asks whether to save it.
#pragma once

#include "app/gui/LastFolder.h"
#include "app/gui/QtDialogPresenter.h"
#include "app/gui/QtFileChooser.h"
#include "app/gui/RecentFileList.h"
#include "app/gui/WindowSettings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace polyfold::gui {

class CChildFrame;
class DocumentShell;
class GraphWindow;
class InfoPanel;
class PanelDock;
struct MenuHooks;

enum class SaveChoice { Save, Discard, Cancel };

// "Save changes to NAME?" with Save, Discard and Cancel over `parent`.
SaveChoice askToSaveWithMessageBox(QWidget* parent, const QString& documentName);

// The status-bar name of a command: its menu path below the top menu,
// without mnemonics, accelerator text or trailing dots ("Smoothing/Shape").
QString commandLabel(int id);

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(RecentFileList& recentFiles, LastFolder& lastFolder, WindowSettings& windowSettings);
    ~CMainFrame() override;

    // A new empty document in a new window titled "Quillet" and a running number.
    CChildFrame* newDocument();
    // Loads `path` into a new document and shows it in a new window; a file
    // that fails to load shows the error and leaves no window (nothing is
    // returned).
    CChildFrame* openDocumentFile(const QString& path);
    // Another window on the current document; nothing without one.
    CChildFrame* newWindow();

    // The current document window (the last active one while another
    // top-level window has the focus), or nothing.
    CChildFrame* activeChild() const;
    QMdiArea& mdiArea() { return *mdi_; }
    QToolBar& toolBar() { return *toolbar_; }
    // "Graph": the current document's histogram, beside the view or floating.
    PanelDock& graphDock() { return *graphDock_; }
    // "Info": the current document's counts, box, volume, mode and last pick.
    PanelDock& infoDock() { return *infoDock_; }
    const InfoPanel& infoPanel() const { return *infoPanel_; }
    bool showsLegend() const { return showsLegend_; }
    // The status-bar panes with the current mesh's counts and the last
    // command's name and time.
    const QLabel& countsPane() const { return *countsPane_; }
    const QLabel& timePane() const { return *timePane_; }

    // Runs a menu, toolbar or accelerator command.
    void runCommand(int id);
    bool commandEnabled(int id) const;

    // How errors are shown (message boxes unless replaced).
    ErrorDisplay errorDisplay;
    // Asks whether to save a modified document before it closes.
    std::function<SaveChoice(const QString& documentName)> askToSave;
    // Asks for the file of Open when no document window is current.
    FileChooser* fileChooser;
    // Asks for the PNG file of "Save View As..."; empty when cancelled.
    std::function<QString()> askViewPicturePath;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createToolBar();
    void createStatusBar();
    void createAccelerators();
    void createDocks();
    // The docks follow the current document: its graph, its numbers.
    void showDocumentPanels();
    void updateInfo();
    void showGraph(GraphWindow& graph);
    void toggleGraph();
    void toggleLegend();
    void saveViewPicture(CChildFrame& child);
    void rebuildMenus();
    void listWindows(QMenu& windowMenu);
    void arrangeIcons();
    void updateTitle();
    void updateCounts();
    void openWithChooser();
    void openRecentFile(int index);
    void runDocumentCommand(CChildFrame& child, int id);
    void fitViews(DocumentShell& shell);
    // True when the document may close: unmodified, saved or discarded.
    bool maySave(DocumentShell& shell);
    std::shared_ptr<DocumentShell> makeShell(const QString& title);
    CChildFrame* showFrame(CChildFrame* frame);
    void placeWithinWorkArea();
    MenuHooks menuHooks();

    RecentFileList& recentFiles_;
    LastFolder& lastFolder_;
    WindowSettings& windowSettings_;
    QtFileChooser defaultChooser_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    QLabel* countsPane_ = nullptr;
    QLabel* timePane_ = nullptr;
    PanelDock* graphDock_ = nullptr;
    PanelDock* infoDock_ = nullptr;
    InfoPanel* infoPanel_ = nullptr;
    QWidget* noGraph_ = nullptr;  // the graph dock's contents without a document
    bool showsLegend_ = false;
    QString notice_;  // the running command's notice for the status bar
    int untitledCount_ = 0;
    bool documentMenuShown_ = false;
};

} // namespace polyfold::gui
