/*
 * Connects a document to the windows that serve it and tracks the frames that show it. The order
 * of the frame list matters: the front frame supplies the document's first view and the positions
 * supply the title numbers, so adding or removing a frame recomputes both. A changed file path
 * comes in from the document and goes on to the chooser, the titles and the fileChanged callback.
 */
#include "app/gui/DocumentShell.h"

#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldView.h"

#include <QFileInfo>

#include <algorithm>

namespace polyfold::gui {

DocumentShell::DocumentShell(QString title, QWidget* dialogParent, ErrorDisplay showError, LastFolder& lastFolder)
    : presenter_(dialogParent, std::move(showError)),
      chooser_(dialogParent, lastFolder),
      progress_(dialogParent),
      title_(std::move(title))
{
    doc_.setDialogPresenter(&presenter_);
    doc_.setFileChooser(&chooser_);
    doc_.setProgressSink(&progress_);
    doc_.setHistogramSink(&graph_);
    doc_.setHost(this);
}

void DocumentShell::addFrame(CChildFrame* frame)
{
    frames_.push_back(frame);
    chooseFirstView();
    retitleFrames();
}

void DocumentShell::removeFrame(CChildFrame* frame)
{
    frames_.erase(std::remove(frames_.begin(), frames_.end(), frame), frames_.end());
    chooseFirstView();
    retitleFrames();
}

void DocumentShell::chooseFirstView()
{
    // Null after the last frame has gone, so the document is not left pointing at a closed view.
    doc_.setFirstView(frames_.empty() ? nullptr : &frames_.front()->view());
}

void DocumentShell::updateViewsExcept(const CPolyfoldView* view)
{
    for (CChildFrame* frame : frames_)
        if (&frame->view() != view) frame->view().update();
}

void DocumentShell::documentFileChanged(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    title_ = QFileInfo(name).fileName();
    chooser_.currentFile = name;
    retitleFrames();
    if (fileChanged) fileChanged(name);
}

// One frame shows the plain title; several are numbered "title:1", "title:2".
void DocumentShell::retitleFrames()
{
    // Numbers follow the current positions: when the second of three frames closes, "title:3"
    // becomes "title:2".
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->setWindowTitle(frames_.size() == 1 ? title_ : title_ + QStringLiteral(":%1").arg(i + 1));
}

} // namespace polyfold::gui
