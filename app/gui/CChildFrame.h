// The child window of a document inside the main window: one view of one
// document. Closing the document's last window first asks the document's
// shell whether it may close (a modified document offers to save).
#pragma once

#include <QMdiSubWindow>

#include <memory>

namespace polyfold::gui {

class CPolyfoldView;
class DocumentShell;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(std::shared_ptr<DocumentShell> shell);
    ~CChildFrame() override;

    CPolyfoldView& view() { return *view_; }
    DocumentShell& shell() { return *shell_; }
    const std::shared_ptr<DocumentShell>& sharedShell() const { return shell_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<DocumentShell> shell_;
    CPolyfoldView* view_;
};

} // namespace polyfold::gui
