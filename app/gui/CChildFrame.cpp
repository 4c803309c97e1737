/*
 * Ties one MDI window to a shared document shell: the window registers itself when built, asks
 * before the last one closes, and unregisters when destroyed.
 */
#include "app/gui/CChildFrame.h"

#include "app/gui/CPolyfoldView.h"
#include "app/gui/DocumentShell.h"

#include <QCloseEvent>

namespace polyfold::gui {

CChildFrame::CChildFrame(std::shared_ptr<DocumentShell> shell)
    : shell_(std::move(shell)), view_(new CPolyfoldView(*shell_))
{
    // Closing deletes the window, which also drops its share of the shell.
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
    shell_->addFrame(this);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (shell_->frames().size() == 1 && shell_->mayClose && !shell_->mayClose(*shell_)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// The view goes first, while its document still exists.
CChildFrame::~CChildFrame()
{
    shell_->removeFrame(this);
    delete view_;
}

} // namespace polyfold::gui
