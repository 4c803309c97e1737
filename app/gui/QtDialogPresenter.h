// Shows the document's parameter records as modal dialogs, its errors as
// message boxes and its notices where the shell puts them.
#pragma once

#include "app/core/Interfaces.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace polyfold::gui {

using ErrorDisplay = std::function<void(const QString& message)>;

// The error display of the desktop: a critical message box over `parent`.
ErrorDisplay messageBoxErrors(QWidget* parent);

class QtDialogPresenter : public DialogPresenter {
public:
    QtDialogPresenter(QWidget* parent, ErrorDisplay showError);

    bool showModal(const RecordTable& table, void* record) override;
    void showError(const std::string& message) override;
    void showStatus(const std::string& message) override;

    // Shows a one-line notice (the main window's status bar); none unless set.
    std::function<void(const QString& message)> statusDisplay;

private:
    QWidget* parent_;
    ErrorDisplay showError_;
};

} // namespace polyfold::gui
