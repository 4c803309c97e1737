// "Progress of Computation": the modeless window with one progress bar that
// long commands advance. Every call lets pending paints through (user input
// stays queued), so the bar and an animated flow are seen while a command
// runs.
#pragma once

#include "app/core/Interfaces.h"

#include <QDialog>

class QProgressBar;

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
    void show() override;
    void hide() override;

    const QProgressBar& bar() const { return *bar_; }

private:
    static void letPaintsThrough();

    QProgressBar* bar_;
    int step_ = 10;
};

} // namespace polyfold::gui
