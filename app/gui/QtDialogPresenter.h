// Shows the document's parameter records as modal dialogs and its errors as
// message boxes.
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

private:
    QWidget* parent_;
    ErrorDisplay showError_;
};

} // namespace polyfold::gui
