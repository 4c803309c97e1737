// What the document needs from the outside world. The desktop shell, the
// batch tool and the tests each implement these.
#pragma once

#include "app/core/RecordTable.h"
#include "render/ViewCamera.h"
#include "render/ViewSetup.h"

#include <optional>
#include <string>
#include <vector>

namespace polyfold {

// Shows a parameter record modally; the record is edited in place only when
// the user confirms. Also shows error messages.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // True on OK (record updated), false on Cancel (record untouched).
    virtual bool showModal(const RecordTable& table, void* record) = 0;
    virtual void showError(const std::string& message) = 0;
    // A one-line notice that needs no answer (a cancelled run, a fallback
    // taken); the desktop shows it in the status bar, the batch tool on
    // standard error.
    virtual void showStatus(const std::string&) {}
};

// The document's first view.
class ViewPort {
public:
    virtual ~ViewPort() = default;
    virtual ViewCamera& camera() = 0;
    // Draws at once (the view runs the document's scene).
    virtual void redrawNow() = 0;
    virtual void setLineWidthAndPointSize(float lineWidth, float pointSize) = 0;
    virtual void setShownCounts(int vertices, int faces) = 0;
    virtual LightingMode lightingMode() const = 0;
    // Sets the lighting mode and repeats the light set-up.
    virtual void setLightingMode(LightingMode mode) = 0;
};

// The modeless progress bar.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setRange(int low, int high) = 0;
    virtual void setStep(int step) = 0;
    virtual void setPosition(int position) = 0;
    virtual void stepIt() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Asked at every batch boundary of a batched run; true stops the run.
    virtual bool cancelRequested() { return false; }
};

// File-open and file-save dialogs; nothing means cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::string> openFileName(const std::string& filter) = 0;
    virtual std::optional<std::string> saveFileName() = 0;
};

// The histogram window: shown and handed the values of the displayed field,
// with the ramp the surface colours them in (grey or the colour ramp).
class HistogramSink {
public:
    virtual ~HistogramSink() = default;
    virtual void showHistogram(std::vector<double> values, bool grayScale) = 0;
};


// The frame that shows the document: told when the document's file changes
// (a successful Open or Save As) so it can retitle the window and update the
// recent-file list.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual void documentFileChanged(const std::string& path) = 0;
};

} // namespace polyfold
