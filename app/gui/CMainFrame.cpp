#include "app/gui/CMainFrame.h"

#include "app/core/MenuTree.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/Artwork.h"
#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldView.h"
#include "app/gui/DocumentShell.h"
#include "app/gui/FrameworkPrompts.h"
#include "app/gui/MenuBuilder.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace polyfold::gui {

namespace {

constexpr const char* openFilter = "All files(*.*)|*.*||";

bool isShellCommand(int id)
{
    using namespace CommandId;
    switch (id) {
    case FileNew:
    case FileOpen:
    case AppExit:
    case AppAbout:
    case ViewToolbar:
    case ViewStatusBar: return true;
    default: return false;
    }
}

bool isWindowCommand(int id)
{
    using namespace CommandId;
    return id == FileClose || id == WindowNew || id == WindowCascade || id == WindowTile || id == WindowArrange;
}

bool isRecentFile(int id) { return id >= CommandId::FileMruFirst && id < CommandId::FileMruFirst + RecentFileList::capacity; }

} // namespace

CMainFrame::CMainFrame(RecentFileList& recentFiles)
    : errorDisplay(messageBoxErrors(this)),
      fileChooser(&defaultChooser_),
      recentFiles_(recentFiles),
      defaultChooser_(this),
      mdi_(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Polyfold"));
    setCentralWidget(mdi_);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    createToolBar();
    createStatusBar();
    createAccelerators();
    rebuildMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        if ((activeChild() != nullptr) != documentMenuShown_) rebuildMenus();
        updateTitle();
    });
    resize(900, 700);
}

// The document windows go while the frame is whole, so their last signals
// reach a complete object.
CMainFrame::~CMainFrame()
{
    for (QMdiSubWindow* window : mdi_->subWindowList()) delete window;
}

void CMainFrame::createToolBar()
{
    using namespace CommandId;
    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName(QStringLiteral("ToolBar"));
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setMovable(true);
    toolbar_->setFloatable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    const std::pair<int, ToolbarImage> buttons[] = {
        {FileNew, ToolbarImage::New}, {FileOpen, ToolbarImage::Open}, {FileSave, ToolbarImage::Save},
        {0, ToolbarImage::New}, {AppAbout, ToolbarImage::About}};
    for (const auto& [id, image] : buttons) {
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
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(indicator), bar);
        label->setObjectName(QString::fromLatin1(indicator));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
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
        connect(action, &QAction::triggered, this, [this, id = id] { runCommand(id); });
        addAction(action);
    }
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F6));
    connect(next, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    addAction(next);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previous, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
    addAction(previous);
}

MenuHooks CMainFrame::menuHooks()
{
    MenuHooks hooks;
    hooks.enabled = [this](int id) { return commandEnabled(id); };
    hooks.checked = [this](int id) -> std::optional<bool> {
        if (id == CommandId::ViewToolbar) return !toolbar_->isHidden();
        if (id == CommandId::ViewStatusBar) return !statusBar()->isHidden();
        return std::nullopt;
    };
    hooks.run = [this](int id) { runCommand(id); };
    hooks.recentFiles = [this] { return recentFiles_.files(); };
    return hooks;
}

void CMainFrame::rebuildMenus()
{
    documentMenuShown_ = activeChild() != nullptr;
    buildMenus(*menuBar(), documentMenuShown_ ? documentMenu() : mainMenu(), menuHooks());
    for (QAction* top : menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("&Window"))
            connect(top->menu(), &QMenu::aboutToShow, this, [this, menu = top->menu()] { listWindows(*menu); });
    for (QAction* action : toolbar_->actions())
        if (!action->isSeparator()) action->setEnabled(commandEnabled(commandIdOf(*action)));
}

// The Window menu ends with one numbered entry per document window, the
// current one checked.
void CMainFrame::listWindows(QMenu& windowMenu)
{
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
    if (isRecentFile(id)) return id - CommandId::FileMruFirst < recentFiles_.files().size();
    CChildFrame* child = activeChild();
    if (!child) return false;
    return isWindowCommand(id) || child->shell().document().hasCommand(id);
}

void CMainFrame::runCommand(int id)
{
    using namespace CommandId;
    CChildFrame* child = activeChild();
    switch (id) {
    case FileNew: newDocument(); return;
    case FileOpen:
        if (child) child->shell().document().runCommand(FileOpen);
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
    default: break;
    }
    if (isRecentFile(id)) {
        const qsizetype index = id - FileMruFirst;
        if (index < recentFiles_.files().size()) openDocumentFile(recentFiles_.files()[index]);
        return;
    }
    if (child) child->shell().document().runCommand(id);
}

void CMainFrame::openWithChooser()
{
    if (const auto name = fileChooser->openFileName(openFilter)) openDocumentFile(QString::fromStdString(*name));
}

CChildFrame* CMainFrame::newDocument()
{
    auto shell = std::make_shared<DocumentShell>(QStringLiteral("Quillet%1").arg(++untitledCount_), this,
                                                 [this](const QString& message) { errorDisplay(message); });
    shell->fileChanged = [this](const QString& path) {
        recentFiles_.add(path);
        rebuildMenus();
    };
    return showFrame(new CChildFrame(std::move(shell)));
}

CChildFrame* CMainFrame::openDocumentFile(const QString& path)
{
    CChildFrame* frame = newDocument();
    try {
        frame->shell().document().openFile(path.toStdString());
    } catch (const std::exception& error) {
        errorDisplay(QString::fromUtf8(error.what()));
    }
    return frame;
}

CChildFrame* CMainFrame::newWindow()
{
    CChildFrame* child = activeChild();
    if (!child) return nullptr;
    return showFrame(new CChildFrame(child->sharedShell()));
}

CChildFrame* CMainFrame::showFrame(CChildFrame* frame)
{
    mdi_->addSubWindow(frame);
    connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::updateTitle);
    frame->resize(560, 440);
    frame->show();
    mdi_->setActiveSubWindow(frame);
    frame->view().setFocus();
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
        x += window->width();
    }
}

void CMainFrame::updateTitle()
{
    CChildFrame* child = activeChild();
    setWindowTitle(child ? QStringLiteral("Polyfold - ") + child->windowTitle() : QStringLiteral("Polyfold"));
}

} // namespace polyfold::gui
