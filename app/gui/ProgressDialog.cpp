/*
 * Shows a running command's progress and collects the user's wish to stop it. The command drives
 * everything by its calls: each one changes the bar or the window and then pumps pending events,
 * which is when clicks and key presses get handled. These end in requestCancel, which sets a flag
 * that the command reads through cancelRequested. show clears that flag, so it has to come before
 * the first query of a run.
 */
#include "app/gui/ProgressDialog.h"

#include "app/gui/RunEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace polyfold::gui {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar(this)), cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Progress of Computation"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setEnabled(false);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::requestCancel);
    resize(300, 90);
}

void ProgressDialog::setRange(int low, int high)
{
    bar_->setRange(low, high);
    letEventsThrough();
}

void ProgressDialog::setStep(int step)
{
    step_ = step;
    letEventsThrough();
}

void ProgressDialog::setPosition(int position)
{
    bar_->setValue(position);
    letEventsThrough();
}

void ProgressDialog::stepIt()
{
    int next = bar_->value() + step_;
    // The overshoot carries over: with range 0 to 100 and step 10, a bar at 95 gives 105 and
    // restarts at 5. Exactly 100 stays at 100.
    if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
    bar_->setValue(next);
    bar_->repaint();
    letEventsThrough();
}

void ProgressDialog::show()
{
    cancelled_ = false;
    cancel_->setEnabled(false);
    // A second show while the window is up must not record the dialog itself as the window to
    // return to.
    if (!isVisible()) activeBefore_ = QApplication::activeWindow();
    QDialog::show();
    raise();
    letEventsThrough();
}

// The window that had the keyboard before the run gets it back.
void ProgressDialog::hide()
{
    QDialog::hide();
    // The QPointer is null if that window was destroyed during the run.
    if (activeBefore_ && activeBefore_->isVisible()) activeBefore_->activateWindow();
    activeBefore_ = nullptr;
    letEventsThrough();
}

// The other windows are blocked while this one is shown, so the input let
// through here and at every other call can only reach this window.
bool ProgressDialog::cancelRequested()
{
    if (!cancel_->isEnabled()) {
        cancel_->setEnabled(true);
        cancel_->setFocus();
    }
    letEventsThrough();
    return cancelled_;
}

void ProgressDialog::requestCancel()
{
    // Escape and the close button arrive here even while Cancel is disabled; such requests are
    // dropped.
    if (cancel_->isEnabled()) cancelled_ = true;
}

// QDialog::reject is not called, because it would hide the window while the command still runs.
void ProgressDialog::reject() { requestCancel(); }

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    requestCancel();
    event->ignore();
}

} // namespace polyfold::gui
