/*
 * Puts a record's dialog, errors and notices on the screen for code that knows only the presenter
 * interface. Message texts are converted from UTF-8 and handed to the display functions; an unset
 * one drops the message.
 */
#include "app/gui/QtDialogPresenter.h"

#include "app/gui/CursorGuards.h"
#include "app/gui/RunEvents.h"
#include "app/gui/RecordDialog.h"

#include <QMessageBox>
#include <QPointer>

namespace polyfold::gui {

ErrorDisplay messageBoxErrors(QWidget* parent)
{
    // The function may outlive the parent widget; the QPointer then becomes null and the box opens
    // without a parent.
    return [target = QPointer<QWidget>(parent)](const QString& message) {
        AskingCursor asking;
        QMessageBox::critical(target, QStringLiteral("Polyfold"), message);
    };
}

QtDialogPresenter::QtDialogPresenter(QWidget* parent, ErrorDisplay showError)
    : parent_(parent), showError_(std::move(showError))
{
}

// The windows under the closed dialog repaint before the command goes on.
bool QtDialogPresenter::showModal(const RecordTable& table, void* record)
{
    bool accepted = false;
    {
        // This block ends before events are pumped, so the dialog and the cursor guard are already
        // destroyed when the windows beneath repaint.
        AskingCursor asking;
        RecordDialog dialog(table, record, parent_);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    letEventsThrough();
    return accepted;
}

void QtDialogPresenter::showError(const std::string& message)
{
    if (showError_) showError_(QString::fromStdString(message));
}

void QtDialogPresenter::showStatus(const std::string& message)
{
    if (statusDisplay) statusDisplay(QString::fromStdString(message));
}

} // namespace polyfold::gui
