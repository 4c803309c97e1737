// One open document with the Qt windows that serve it: the dialogs, the
// file chooser, the progress window and the "Graph" window, and the child
// frames showing it. Shared by its frames; it ends with the last of them.
#pragma once

#include "app/core/CPolyfoldDoc.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/ProgressDialog.h"
#include "app/gui/QtDialogPresenter.h"
#include "app/gui/QtFileChooser.h"

#include <QString>

#include <functional>
#include <vector>

namespace polyfold::gui {

class CChildFrame;
class CPolyfoldView;

class DocumentShell : public DocumentHost {
public:
    // `dialogParent` parents the modal dialogs; `showError` shows a
    // command's error; the file dialogs start in `lastFolder`.
    DocumentShell(QString title, QWidget* dialogParent, ErrorDisplay showError, LastFolder& lastFolder);
    DocumentShell(const DocumentShell&) = delete;
    DocumentShell& operator=(const DocumentShell&) = delete;

    CPolyfoldDoc& document() { return doc_; }
    QtDialogPresenter& presenter() { return presenter_; }
    QtFileChooser& fileChooser() { return chooser_; }
    GraphWindow& graphWindow() { return graph_; }
    ProgressDialog& progressDialog() { return progress_; }
    const QString& title() const { return title_; }

    // Frames register themselves; the first registered frame's view is the
    // document's first view until that frame closes.
    void addFrame(CChildFrame* frame);
    void removeFrame(CChildFrame* frame);
    const std::vector<CChildFrame*>& frames() const { return frames_; }

    // Schedules a repaint of every view of the document but `view`.
    void updateViewsExcept(const CPolyfoldView* view);

    // Called with the new path after a successful Open or Save As.
    std::function<void(const QString& path)> fileChanged;
    // Whether the views show the colour legend of colour-map modes.
    std::function<bool()> showsLegend;
    // The read-out line of the last pick in a view of the document, and the
    // call that reports a new one.
    QString lastPick;
    std::function<void(const QString& line)> pickReported;
    // Asked before the document's last window closes: false keeps it open.
    std::function<bool(DocumentShell& shell)> mayClose;
    void documentFileChanged(const std::string& path) override;

private:
    void retitleFrames();
    void chooseFirstView();

    QtDialogPresenter presenter_;
    QtFileChooser chooser_;
    ProgressDialog progress_;
    GraphWindow graph_;
    QString title_;
    std::vector<CChildFrame*> frames_;
    CPolyfoldDoc doc_;  // last, so it goes before the windows it talks to
};

} // namespace polyfold::gui
