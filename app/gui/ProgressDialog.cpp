#include "app/gui/ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace polyfold::gui {

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent), bar_(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Progress of Computation"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    resize(300, 60);
}

void ProgressDialog::letPaintsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void ProgressDialog::setRange(int low, int high)
{
    bar_->setRange(low, high);
    letPaintsThrough();
}

void ProgressDialog::setStep(int step)
{
    step_ = step;
    letPaintsThrough();
}

void ProgressDialog::setPosition(int position)
{
    bar_->setValue(position);
    letPaintsThrough();
}

void ProgressDialog::stepIt()
{
    int next = bar_->value() + step_;
    if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
    bar_->setValue(next);
    bar_->repaint();
    letPaintsThrough();
}

void ProgressDialog::show()
{
    QDialog::show();
    raise();
    letPaintsThrough();
}

void ProgressDialog::hide()
{
    QDialog::hide();
    letPaintsThrough();
}

} // namespace polyfold::gui
