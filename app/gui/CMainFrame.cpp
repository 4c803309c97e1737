/*
 * Turns numeric command ids into actions on the main window or on the document in the current
 * child window. Menu, toolbar and shortcut actions meet in runCommand, which handles window
 * matters itself and passes the rest to runDocumentCommand for timing and status text. Which
 * document is meant is asked of activeChild at each use, not stored, so callers must cope with
 * null. Documents report back through the hooks that makeShell installs, and those hooks update
 * the recent files, the graph dock, the notice and the info panel. A change of current window
 * refreshes menus, title, counts and docks through the subWindowActivated handler.
 */
#include "app/gui/CMainFrame.h"

#include "app/core/CommandRows.h"
#include "app/core/MeshSummary.h"
#include "app/core/MenuTree.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/Artwork.h"
#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldView.h"
#include "app/gui/CommandPrompts.h"
#include "app/gui/CursorGuards.h"
#include "app/gui/DocumentShell.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/InfoPanel.h"
#include "app/gui/LegendOverlay.h"
#include "app/gui/MenuBuilder.h"
#include "app/gui/PanelDock.h"
#include "app/paint/ColorLegendText.h"
#include "app/paint/ViewImage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace polyfold::gui {

namespace {

// Label and pattern are separated by bars and the list ends with two bars, unlike the ";;" form of
// Qt's own file filters.
constexpr const char* openFilter = "All files(*.*)|*.*||";

// These commands need no document window, so commandEnabled accepts them before it looks for a
// current child.
bool isShellCommand(int id)
{
    using namespace CommandId;
    switch (id) {
    case FileNew:
    case FileOpen:
    case AppExit:
    case AppAbout:
    case ViewToolbar:
    case ViewStatusBar:
    case ViewLegend: return true;
    default: return false;
    }
}

// Commands the main window carries out itself but which need a document window; the document's
// hasCommand is not asked about them.
bool isWindowCommand(int id)
{
    using namespace CommandId;
    return id == FileClose || id == WindowNew || id == WindowCascade || id == WindowTile || id == WindowArrange ||
           id == ViewFit || id == ViewGraph || id == ViewInfo || id == FileSaveView;
}

// The ids of recent files are one consecutive block, so the id minus FileMruFirst is the index
// into the list.
bool isRecentFile(int id) { return id >= CommandId::FileMruFirst && id < CommandId::FileMruFirst + RecentFileList::capacity; }

// Web addresses and other non-local URLs are dropped, so a drag holding nothing else gives an
// empty list and is not accepted.
QStringList localFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

// `inner` moved and shrunk as little as needed to lie inside `outer`.
QRect keptInside(QRect inner, const QRect& outer)
{
    // Shrinking comes first because std::clamp needs its lower bound not to exceed its upper one,
    // which holds once the rectangle is no larger than the area.
    inner.setSize(inner.size().boundedTo(outer.size()));
    // QRect::right() is left + width - 1, hence the + 1. In an area 800 wide starting at 0, a
    // window 560 wide may start at 799 - 560 + 1 = 240 at most, so a left edge of 300 becomes 240.
    inner.moveLeft(std::clamp(inner.left(), outer.left(), outer.right() - inner.width() + 1));
    inner.moveTop(std::clamp(inner.top(), outer.top(), outer.bottom() - inner.height() + 1));
    return inner;
}

// Searches depth first and returns the first command in menu order that shows the mode. Entries
// with id 0 are passed over, and a command without a display mode gives an empty optional, which
// compares unequal to the mode.
std::optional<int> commandShowing(const std::vector<MenuEntry>& entries, DisplayMode mode)
{
    for (const MenuEntry& e : entries) {
        if (e.isSubmenu()) {
            if (const auto id = commandShowing(e.children, mode)) return id;
        } else if (e.id != 0 && displayModeOfCommand(e.id) == mode) {
            return e.id;
        }
    }
    return std::nullopt;
}

// The menu path of the command that shows `mode` ("Curvature/Curvature/mean").
QString displayModeName(DisplayMode mode)
{
    // Picking a region is named here before the menu is searched; a mode that no menu command
    // shows falls through to its number, such as "mode 7".
    if (mode == DisplayMode::PickRegion) return QStringLiteral("pick region");
    if (const auto id = commandShowing(documentMenu(), mode)) return commandLabel(*id);
    return QStringLiteral("mode %1").arg(static_cast<int>(mode));
}

} // namespace

SaveChoice askToSaveWithMessageBox(QWidget* parent, const QString& documentName)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Polyfold"),
                    QStringLiteral("Save changes to %1?").arg(documentName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Escape or closing the box counts as Cancel, so dismissing the question keeps the document
    // open.
    box.setEscapeButton(QMessageBox::Cancel);
    // Lives as long as the box is open. runDocumentCommand subtracts the time AskingCursor has
    // added up, so waiting for an answer is not reported as work.
    AskingCursor asking;
    switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
    }
}

QString commandLabel(int id)
{
    const std::optional<std::string> path = menuPathOf(id);
    // A command outside the menu tree has no path, so its tooltip serves as the name.
    if (!path) return promptOf(id).toolTip;
    QString text = QString::fromStdString(*path);
    // Drops the top menu's name: "View/Curvature/mean" becomes "Curvature/mean". Without a slash
    // indexOf gives -1, so mid(0) keeps the whole text.
    text = text.mid(text.indexOf(QLatin1Char('/')) + 1);
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// The public hooks are declared before the private members and so are initialised first. Taking
// the address of defaultChooser_ is fine at that point because it is merely stored, and the
// chooser is built later in the same list.
CMainFrame::CMainFrame(RecentFileList& recentFiles, LastFolder& lastFolder, WindowSettings& windowSettings)
    : errorDisplay(messageBoxErrors(this)),
      askToSave([this](const QString& name) { return askToSaveWithMessageBox(this, name); }),
      fileChooser(&defaultChooser_),
      recentFiles_(recentFiles),
      lastFolder_(lastFolder),
      windowSettings_(windowSettings),
      defaultChooser_(this, lastFolder),
      mdi_(new QMdiArea(this)),
      showsLegend_(windowSettings.showsLegend())
{
    // Set in the body as a replaceable hook; the folder is read when the question is asked, so it
    // follows the last one remembered.
    askViewPicturePath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save View As"), lastFolder_.folder(),
                                            QStringLiteral("PNG image (*.png)"));
    };
    setWindowTitle(QStringLiteral("Polyfold"));
    setWindowIcon(applicationIcon());
    setAcceptDrops(true);
    setCentralWidget(mdi_);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Toolbar and docks must exist before rebuildMenus, which walks the toolbar's actions and
    // hands out hooks that read the docks.
    createToolBar();
    createStatusBar();
    createAccelerators();
    createDocks();
    rebuildMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        // Menus are rebuilt when the presence of a current document flips, not on each switch
        // between two documents; title, counts and docks are refreshed every time.
        if ((activeChild() != nullptr) != documentMenuShown_) rebuildMenus();
        updateTitle();
        updateCounts();
        showDocumentPanels();
    });
    resize(900, 700);
    // The default size is set first, so it stands when there is no stored geometry to restore, and
    // is then fitted to the screen.
    if (!windowSettings_.restoreGeometry(*this)) placeWithinWorkArea();
    // Comes after the toolbar and docks are created, because QMainWindow finds them by object name
    // when it restores a layout.
    windowSettings_.restoreState(*this);
}

// The docks start on the right, hidden; the graph asks for its dock when a
// histogram is shown, the info panel from the View menu.
void CMainFrame::createDocks()
{
    noGraph_ = new QWidget(this);
    graphDock_ = new PanelDock(QStringLiteral("Graph"), QStringLiteral("GraphDock"), this);
    graphDock_->setWidget(noGraph_);
    // Closing the dock by hand marks this document's graph as unwanted; otherwise
    // showDocumentPanels would bring it back at the next window switch.
    graphDock_->closedByUser = [this] {
        if (CChildFrame* child = activeChild()) child->shell().graphWindow().setWanted(false);
    };
    addDockWidget(Qt::RightDockWidgetArea, graphDock_);
    graphDock_->hide();

    infoPanel_ = new InfoPanel(this);
    infoDock_ = new PanelDock(QStringLiteral("Info"), QStringLiteral("InfoDock"), this);
    infoDock_->setWidget(infoPanel_);
    addDockWidget(Qt::RightDockWidgetArea, infoDock_);
    infoDock_->hide();
    // updateInfo does nothing while the dock is hidden, so the panel has to catch up when it
    // appears.
    connect(infoDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) updateInfo();
    });
}

void CMainFrame::showDocumentPanels()
{
    CChildFrame* child = activeChild();
    if (!child) {
        // The placeholder takes the graph's place, since the graph belongs to a document that may
        // be going away.
        graphDock_->setWidget(noGraph_);
        graphDock_->hide();
        updateInfo();
        return;
    }
    GraphWindow& graph = child->shell().graphWindow();
    if (graphDock_->widget() != &graph) {
        // A widget put into a dock that is already visible stays hidden until it is shown
        // explicitly, hence the show() that follows.
        graphDock_->setWidget(&graph);
        graph.show();
    }
    // Wanted is kept per graph, so switching between a document with a graph and one without shows
    // and hides the dock accordingly.
    graphDock_->setVisible(graph.wanted());
    updateInfo();
}

// A histogram of the current document brings its dock up (raised when
// tabbed behind another or floating), without taking the keyboard.
void CMainFrame::showGraph(GraphWindow& graph)
{
    CChildFrame* child = activeChild();
    // A histogram from a document that is not current must not replace the graph on display;
    // showDocumentPanels looks at that graph when its window is activated.
    if (!child || &child->shell().graphWindow() != &graph) return;
    if (graphDock_->widget() != &graph) graphDock_->setWidget(&graph);
    graph.show();
    // Read before show() changes it. The starting width is applied just when the dock appears, so
    // a width the user has dragged survives later histograms; a floating dock has no share in the
    // layout to resize.
    const bool first = graphDock_->isHidden();
    graphDock_->show();
    if (first && !graphDock_->isFloating())
        resizeDocks({graphDock_}, {GraphModel::initialWidth}, Qt::Horizontal);
    graphDock_->raise();
}

void CMainFrame::toggleGraph()
{
    CChildFrame* child = activeChild();
    if (!child) return;
    GraphWindow& graph = child->shell().graphWindow();
    // A hidden dock means the user is asking for the graph, a shown one that it should go. The
    // wish is stored on the graph so that it outlasts a switch to another window.
    graph.setWanted(graphDock_->isHidden());
    if (graph.wanted()) showGraph(graph);
    else graphDock_->hide();
}

void CMainFrame::toggleLegend()
{
    // The views learn of the change through the showsLegend hook set in makeShell, which reads
    // this member, so repainting the views is enough.
    showsLegend_ = !showsLegend_;
    windowSettings_.setShowsLegend(showsLegend_);
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(window)) frame->view().update();
}

void CMainFrame::updateInfo()
{
    // Summarising the mesh is skipped while nobody can see the result; the visibilityChanged
    // handler in createDocks makes up for it.
    if (!infoDock_ || infoDock_->isHidden()) return;
    CChildFrame* child = activeChild();
    if (!child) {
        infoPanel_->showSummary(std::nullopt, QString(), QString());
        return;
    }
    const CPolyfoldDoc& doc = child->shell().document();
    infoPanel_->showSummary(summarizeMesh(doc), displayModeName(doc.displayMode()), child->shell().lastPick);
}

// The picture `render` writes: the view's frame with the counts and, when
// shown, the colour legend's texts painted over it.
void CMainFrame::saveViewPicture(CChildFrame& child)
{
    QString path = askViewPicturePath();
    if (path.isEmpty()) return;
    // A name without a suffix gets one, so "mesh" becomes "mesh.png", while a name that has any
    // suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    CPolyfoldView& view = child.view();
    QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    drawCountsOverlay(image, view.shownVertexCount(), view.shownFaceCount());
    // The legend is empty when there is none to show, and then the picture carries just the
    // counts.
    if (const auto& legend = view.legendOverlay().legend())
        drawColorLegendText(image, *legend, legendBarFor(view.width(), view.height()));
    try {
        savePng(image, QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        errorDisplay(QString::fromUtf8(error.what()));
        return;
    }
    // Reached only after the picture is written, so a failed save does not change the remembered
    // folder.
    lastFolder_.remember(path);
    statusBar()->showMessage(QStringLiteral("Saved the view to %1").arg(QDir::toNativeSeparators(path)));
}

void CMainFrame::placeWithinWorkArea()
{
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // With a work area of 1280 x 680 at the origin, the 900 x 700 window is cut to 900 x 680;
        // its left edge stays at 40 and its top moves from 40 to 0.
        const QRect kept = keptInside(QRect(area.topLeft() + QPoint(40, 40), size()), area);
        resize(kept.size());
        move(kept.topLeft());
    }
}

// The document windows go while the frame is whole, so their last signals
// reach a complete object.
CMainFrame::~CMainFrame()
{
    // subWindowList returns a list of its own, so deleting windows does not disturb the loop.
    for (QMdiSubWindow* window : mdi_->subWindowList()) delete window;
}

void CMainFrame::createToolBar()
{
    using namespace CommandId;
    toolbar_ = addToolBar(QString());
    // QMainWindow saves and restores toolbars by object name, so changing this name would lose the
    // stored position.
    toolbar_->setObjectName(QStringLiteral("ToolBar"));
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setMovable(true);
    toolbar_->setFloatable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    // Id 0 stands for a separator; the image beside it just fills the pair and is not drawn.
    const std::pair<int, ToolbarImage> buttons[] = {
        {FileNew, ToolbarImage::New}, {FileOpen, ToolbarImage::Open}, {FileSave, ToolbarImage::Save},
        {0, ToolbarImage::New}, {AppAbout, ToolbarImage::About}};
    for (const auto& button : buttons) {
        // Named copies, not a structured binding: clang refuses capturing
        // one in a lambda when OpenMP is on.
        const int id = button.first;
        const ToolbarImage image = button.second;
        if (id == 0) {
            toolbar_->addSeparator();
            continue;
        }
        const CommandPrompt prompt = promptOf(id);
        QAction* action = toolbar_->addAction(QIcon(toolbarImage(image)), prompt.toolTip);
        action->setData(id);
        action->setToolTip(prompt.toolTip);
        action->setStatusTip(prompt.statusTip);
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    countsPane_ = new QLabel(bar);
    timePane_ = new QLabel(bar);
    countsPane_->setObjectName(QStringLiteral("counts"));
    timePane_->setObjectName(QStringLiteral("time"));
    bar->addPermanentWidget(countsPane_);
    bar->addPermanentWidget(timePane_);
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(indicator), bar);
        label->setObjectName(QString::fromLatin1(indicator));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
    // An emptied message pane falls back to "Ready". The inner showMessage fires this signal
    // again, but with a text that is not empty, so it stops after one round.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        if (message.isEmpty()) bar->showMessage(QStringLiteral("Ready"));
    });
    bar->showMessage(QStringLiteral("Ready"));
}

// The keyboard table of the main window. Undo, Cut, Copy and Paste are
// taken so that they reach no view, and do nothing.
void CMainFrame::createAccelerators()
{
    using namespace CommandId;
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_H), ViewFit},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndoFramework},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), EditUndoFramework},
        {QKeySequence(Qt::CTRL | Qt::Key_X), 0},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 0},
        {QKeySequence(Qt::CTRL | Qt::Key_C), 0},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), 0},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 0},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 0},
    };
    for (const auto& [sequence, id] : keys) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        // The init-capture gives each action its own copy of the id. These shortcuts do not ask
        // commandEnabled first, so runCommand has to cope with a missing document itself.
        connect(action, &QAction::triggered, this, [this, id = id] { runCommand(id); });
        addAction(action);
    }
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F6));
    // Window switching goes straight to the MDI area and needs no command id.
    connect(next, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    addAction(next);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previous, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
    addAction(previous);
}

// The hooks read the window's state when they are called, not when they are made, so check marks
// and enabling follow later changes. An empty result from `checked` means the command has no check
// state.
MenuHooks CMainFrame::menuHooks()
{
    MenuHooks hooks;
    hooks.enabled = [this](int id) { return commandEnabled(id); };
    // The current display mode and lighting carry a check mark.
    hooks.checked = [this](int id) -> std::optional<bool> {
        // The window's own toggles are answered before a document is looked for, so they keep
        // their marks with no window open. isHidden tells whether a widget was explicitly hidden,
        // so the answer is right even while the main window itself is not on screen.
        if (id == CommandId::ViewToolbar) return !toolbar_->isHidden();
        if (id == CommandId::ViewStatusBar) return !statusBar()->isHidden();
        if (id == CommandId::ViewLegend) return showsLegend_;
        if (id == CommandId::ViewGraph) return !graphDock_->isHidden();
        if (id == CommandId::ViewInfo) return !infoDock_->isHidden();
        CChildFrame* child = activeChild();
        if (!child) return std::nullopt;
        const CPolyfoldDoc& doc = child->shell().document();
        if (const auto mode = displayModeOfCommand(id); mode && doc.hasCommand(id)) return doc.displayMode() == *mode;
        if (const auto lighting = lightingModeOfCommand(id); lighting && doc.firstViewPort())
            return doc.firstViewPort()->lightingMode() == *lighting;
        return std::nullopt;
    };
    hooks.run = [this](int id) { runCommand(id); };
    hooks.recentFiles = [this] { return recentFiles_.files(); };
    return hooks;
}

void CMainFrame::rebuildMenus()
{
    // Recorded before building, because the activation handler and showFrame compare against it to
    // decide whether another rebuild is due.
    documentMenuShown_ = activeChild() != nullptr;
    buildMenus(*menuBar(), documentMenuShown_ ? documentMenu() : mainMenu(), menuHooks());
    for (QAction* top : menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("&Window"))
            connect(top->menu(), &QMenu::aboutToShow, this, [this, menu = top->menu()] { listWindows(*menu); });
    // Toolbar buttons get their enabled state here, so a change that affects them needs a call to
    // rebuildMenus.
    for (QAction* action : toolbar_->actions())
        if (!action->isSeparator()) action->setEnabled(commandEnabled(commandIdOf(*action)));
}

// The Window menu ends with one numbered entry per document window, the
// current one checked.
void CMainFrame::listWindows(QMenu& windowMenu)
{
    // Entries from the last opening carry the windowEntry property and go first, the separator
    // included; otherwise each opening would add another copy of the list.
    for (QAction* action : windowMenu.actions())
        if (action->property("windowEntry").toBool()) {
            windowMenu.removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    QAction* separator = windowMenu.addSeparator();
    separator->setProperty("windowEntry", true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* action = windowMenu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setProperty("windowEntry", true);
        action->setCheckable(true);
        action->setChecked(window == mdi_->currentSubWindow());
        connect(action, &QAction::triggered, mdi_, [this, window] { mdi_->setActiveSubWindow(window); });
    }
}

CChildFrame* CMainFrame::activeChild() const { return qobject_cast<CChildFrame*>(mdi_->currentSubWindow()); }

bool CMainFrame::commandEnabled(int id) const
{
    if (isShellCommand(id)) return true;
    // With two recent files, indexes 0 and 1 are enabled and the id FileMruFirst + 2 is not.
    if (isRecentFile(id)) return id - CommandId::FileMruFirst < recentFiles_.files().size();
    CChildFrame* child = activeChild();
    if (!child) return false;
    return isWindowCommand(id) || child->shell().document().hasCommand(id);
}

// Shortcuts can arrive here without a document window, so commands that need one check `child` and
// otherwise do nothing. Ids not in the switch are tried as recent files and then offered to the
// current document.
void CMainFrame::runCommand(int id)
{
    using namespace CommandId;
    CChildFrame* child = activeChild();
    switch (id) {
    case FileNew: newDocument(); return;
    case FileOpen:
        // With a document window, Open is the document's own command and loads into that window;
        // without one, the chooser leads to a new document.
        if (child) runDocumentCommand(*child, FileOpen);
        else openWithChooser();
        return;
    case FileClose:
        if (child) child->close();
        return;
    case AppExit: close(); return;
    case AppAbout: AboutDialog(this).exec(); return;
    case ViewToolbar: toolbar_->setVisible(toolbar_->isHidden()); return;
    case ViewStatusBar: statusBar()->setVisible(statusBar()->isHidden()); return;
    case WindowNew: newWindow(); return;
    case WindowCascade: mdi_->cascadeSubWindows(); return;
    case WindowTile: mdi_->tileSubWindows(); return;
    case WindowArrange: arrangeIcons(); return;
    case ViewFit:
        if (child) child->view().fitToMesh();
        return;
    case ViewLegend: toggleLegend(); return;
    case ViewGraph: toggleGraph(); return;
    case ViewInfo:
        if (child) infoDock_->setVisible(infoDock_->isHidden());
        return;
    case FileSaveView:
        if (child) saveViewPicture(*child);
        return;
    default: break;
    }
    if (isRecentFile(id)) {
        openRecentFile(id - FileMruFirst);
        return;
    }
    if (child) runDocumentCommand(*child, id);
}

// The command runs under the wait cursor with its name in the message pane;
// afterwards the panes show the mesh's counts and the command's time, not
// counting the time its dialogs were open, and the message pane the notice
// the command left (a cancelled run says so), else "Ready". A mesh opened into the window is
// shown fitted in every view of the document.
void CMainFrame::runDocumentCommand(CChildFrame& child, int id)
{
    DocumentShell& shell = child.shell();
    CPolyfoldDoc& doc = shell.document();
    // An id the document does not know leaves the status bar and the time pane as they were.
    if (!doc.hasCommand(id)) return;
    // Kept to compare after the run: a different mesh pointer is the sign that Open replaced the
    // mesh, and only then are the views fitted again.
    const TriangleMesh* before = doc.currentMesh();
    const QString label = commandLabel(id);
    statusBar()->showMessage(QStringLiteral("%1...").arg(label));
    // Painted at once, because the command then holds the thread and an ordinary update would wait
    // until it had finished.
    statusBar()->repaint();
    const qint64 askedBefore = AskingCursor::totalNanoseconds();
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block ends the wait cursor as soon as the command returns, before the panes
        // are updated.
        BusyCursor busy;
        doc.runCommand(id);
    }
    // If 5.0 s passed and dialogs were open for 3.2 s of them, 1.80 s is shown. The next line
    // holds a negative difference at zero.
    const qint64 working = timer.nsecsElapsed() - (AskingCursor::totalNanoseconds() - askedBefore);
    timePane_->setText(QStringLiteral("%1: %2 s").arg(label).arg(std::max<qint64>(working, 0) * 1e-9, 0, 'f', 2));
    // Clearing the pane brings back "Ready" through the handler in createStatusBar. A notice is
    // taken out as it is shown, so it cannot reappear after the next command.
    if (notice_.isEmpty()) statusBar()->clearMessage();
    else statusBar()->showMessage(std::exchange(notice_, QString()));
    if (id == CommandId::FileOpen && doc.currentMesh() != before) fitViews(shell);
    updateCounts();
    updateInfo();
}

void CMainFrame::fitViews(DocumentShell& shell)
{
    for (CChildFrame* frame : shell.frames()) frame->view().fitToMesh();
}

void CMainFrame::updateCounts()
{
    CChildFrame* child = activeChild();
    const TriangleMesh* mesh = child ? child->shell().document().currentMesh() : nullptr;
    // Counts used vertices and live faces instead of everything stored; without a mesh the pane is
    // blank.
    countsPane_->setText(mesh ? QStringLiteral("%1 vertices, %2 faces")
                                    .arg(mesh->countUsedVertices())
                                    .arg(mesh->countLiveFaces())
                              : QString());
}

void CMainFrame::openWithChooser()
{
    if (const auto name = fileChooser->openFileName(openFilter)) openDocumentFile(QString::fromStdString(*name));
}

// An entry that cannot be opened (the file is gone or no longer a mesh)
// leaves the list.
void CMainFrame::openRecentFile(int index)
{
    if (index >= recentFiles_.files().size()) return;
    // Copied, because opening the file can reorder the list through the fileChanged hook before
    // the path is needed again for removal.
    const QString path = recentFiles_.files()[index];
    if (openDocumentFile(path)) return;
    recentFiles_.remove(path);
    rebuildMenus();
}

// The hooks capture the main window, so no shell may outlive it. They do not capture the shell's
// own shared pointer, which would keep the document alive for good; where a hook needs the
// document or graph, it gets it as an argument.
std::shared_ptr<DocumentShell> CMainFrame::makeShell(const QString& title)
{
    // The lambda looks up errorDisplay at each call, so replacing that member also affects
    // documents already open.
    auto shell = std::make_shared<DocumentShell>(
        title, this, [this](const QString& message) { errorDisplay(message); }, lastFolder_);
    shell->fileChanged = [this](const QString& path) {
        recentFiles_.add(path);
        rebuildMenus();
    };
    shell->mayClose = [this](DocumentShell& closing) { return maySave(closing); };
    // The notice is stored, not shown, because runDocumentCommand sets the message pane after the
    // command returns and would overwrite it.
    shell->presenter().statusDisplay = [this](const QString& message) { notice_ = message; };
    shell->showsLegend = [this] { return showsLegend_; };
    shell->graphWindow().histogramShown = [this](GraphWindow& graph) { showGraph(graph); };
    shell->pickReported = [this](const QString& line) {
        statusBar()->showMessage(line);
        updateInfo();
    };
    return shell;
}

CChildFrame* CMainFrame::newDocument()
{
    // The number is counted up first, so the first document is "Quillet1", and numbers are not
    // reused after a window closes.
    return showFrame(new CChildFrame(makeShell(QStringLiteral("Quillet%1").arg(++untitledCount_))));
}

CChildFrame* CMainFrame::openDocumentFile(const QString& path)
{
    std::shared_ptr<DocumentShell> shell = makeShell(QFileInfo(path).fileName());
    const QString label = QStringLiteral("Open ") + QFileInfo(path).fileName();
    statusBar()->showMessage(label + QStringLiteral("..."));
    statusBar()->repaint();
    QElapsedTimer timer;
    timer.start();
    // The file is loaded before any window is made, so on failure the shell is simply released.
    // Leaving the try block also ends the wait cursor before the error is shown.
    try {
        BusyCursor busy;
        shell->document().openFile(path.toStdString());
    } catch (const std::exception& error) {
        statusBar()->clearMessage();
        errorDisplay(QString::fromUtf8(error.what()));
        return nullptr;
    }
    timePane_->setText(QStringLiteral("%1: %2 s").arg(label).arg(timer.nsecsElapsed() * 1e-9, 0, 'f', 2));
    statusBar()->clearMessage();
    CChildFrame* frame = showFrame(new CChildFrame(std::move(shell)));
    updateCounts();
    return frame;
}

bool CMainFrame::maySave(DocumentShell& shell)
{
    // A document without windows passes unasked, since saving needs a frame to run the command in.
    if (!shell.document().isModified() || shell.frames().empty()) return true;
    switch (askToSave(shell.title())) {
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    case SaveChoice::Save: break;
    }
    runDocumentCommand(*shell.frames().front(), CommandId::FileSaveAs);
    // Whether saving worked is read from the modified flag: after a cancelled or failed save the
    // document is still modified, and the close is refused.
    return !shell.document().isModified();
}

// Every modified document is asked about once; the documents close with
// the main window, their "Graph" windows with them.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    std::vector<DocumentShell*> asked;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        // Two windows on one document share a shell, so the shell's address tells whether the
        // question was already put.
        if (!frame || std::find(asked.begin(), asked.end(), &frame->shell()) != asked.end()) continue;
        asked.push_back(&frame->shell());
        if (!maySave(frame->shell())) {
            // No window has been deleted at this point, so a Cancel on the last document leaves
            // the earlier ones open too.
            event->ignore();
            return;
        }
    }
    // The layout is stored before the windows go, because losing the last one hides the graph dock
    // and that would be stored instead.
    windowSettings_.saveLayout(*this);
    for (QMdiSubWindow* window : mdi_->subWindowList()) delete window;
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(*event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // A file that fails to load shows its error and returns null, and the loop goes on with the
    // next one.
    for (const QString& file : files) openDocumentFile(file);
}

CChildFrame* CMainFrame::newWindow()
{
    CChildFrame* child = activeChild();
    if (!child) return nullptr;
    // The new frame shares the shell, so both windows show the same document and its modified
    // state.
    return showFrame(new CChildFrame(child->sharedShell()));
}

// The first window fills the area of the main window; later ones are sized
// and moved to lie inside it.
CChildFrame* CMainFrame::showFrame(CChildFrame* frame)
{
    // Must be read before addSubWindow, after which the list is no longer empty.
    const bool first = mdi_->subWindowList().isEmpty();
    mdi_->addSubWindow(frame);
    connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::updateTitle);
    frame->resize(560, 440);
    frame->show();
    // The area can still be empty before the main window is laid out; the window then keeps the
    // size of 560 x 440 set above.
    if (first && !mdi_->viewport()->rect().isEmpty()) frame->setGeometry(mdi_->viewport()->rect());
    const QRect area = mdi_->viewport()->rect();
    // In an area of 500 x 400, a later window of 560 x 440 is shrunk to 500 x 400 and moved to the
    // corner.
    if (!area.contains(frame->geometry()) && area.width() > 0 && area.height() > 0)
        frame->setGeometry(keptInside(frame->geometry(), area));
    mdi_->setActiveSubWindow(frame);
    frame->view().setFocus();
    // Activating the frame may already have rebuilt the menus through the activation handler; the
    // flag avoids doing it twice.
    if (!documentMenuShown_) rebuildMenus();
    updateTitle();
    return frame;
}

// Minimised windows are lined up along the bottom of the area.
void CMainFrame::arrangeIcons()
{
    int x = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, mdi_->viewport()->height() - window->height());
        // Each window starts where the one before ended, so widths of 160 give positions 0, 160
        // and 320; windows not minimised take no room in the row.
        x += window->width();
    }
}

void CMainFrame::updateTitle()
{
    CChildFrame* child = activeChild();
    setWindowTitle(child ? QStringLiteral("Polyfold - ") + child->windowTitle() : QStringLiteral("Polyfold"));
}

} // namespace polyfold::gui
