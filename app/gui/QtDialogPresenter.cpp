#include "app/gui/QtDialogPresenter.h"

#include "app/gui/RecordDialog.h"

#include <QMessageBox>
#include <QPointer>

namespace polyfold::gui {

ErrorDisplay messageBoxErrors(QWidget* parent)
{
    return [target = QPointer<QWidget>(parent)](const QString& message) {
        QMessageBox::critical(target, QStringLiteral("Polyfold"), message);
    };
}

QtDialogPresenter::QtDialogPresenter(QWidget* parent, ErrorDisplay showError)
    : parent_(parent), showError_(std::move(showError))
{
}

bool QtDialogPresenter::showModal(const RecordTable& table, void* record)
{
    RecordDialog dialog(table, record, parent_);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogPresenter::showError(const std::string& message)
{
    if (showError_) showError_(QString::fromStdString(message));
}

} // namespace polyfold::gui
