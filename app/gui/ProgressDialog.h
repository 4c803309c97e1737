// "Progress of Computation": the window with one progress bar that long
// commands advance. Every call lets pending events through (letEventsThrough),
// so the bar and an animated flow are seen while a command runs and a stop
// asked for is seen at the next boundary. While shown it blocks input to
// the other windows, and a run that
// asks whether to stop (at each batch boundary) enables its Cancel button:
// Cancel, Escape or closing the window then stop the run.
#pragma once

#include "app/core/Interfaces.h"

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;

namespace polyfold::gui {

class ProgressDialog : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void setRange(int low, int high) override;
    void setStep(int step) override;
    void setPosition(int position) override;
    // Advances by the step; past the upper end the bar starts again from the
    // lower end.
    void stepIt() override;
    // Shows the window with Cancel disabled and no stop requested.
    void show() override;
    void hide() override;
    // Enables Cancel, lets pending events through and tells whether a stop
    // was asked for since the window was shown.
    bool cancelRequested() override;

    const QProgressBar& bar() const { return *bar_; }
    QPushButton& cancelButton() { return *cancel_; }

    // Escape: a stop request while Cancel is enabled.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void requestCancel();

    QProgressBar* bar_;
    QPushButton* cancel_;
    int step_ = 10;
    bool cancelled_ = false;
    QPointer<QWidget> activeBefore_;
};

} // namespace polyfold::gui
