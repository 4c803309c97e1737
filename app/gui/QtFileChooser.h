// The file-open and file-save dialogs of the desktop.
#pragma once

#include "app/core/Interfaces.h"

#include <QString>
#include <QWidget>

namespace polyfold::gui {

// A filter in the "Description|pattern|...||" form of the document turned
// into Qt's "Description (pattern)" lines; the description is kept as it
// stands when it already names its pattern in parentheses.
QString qtFileFilter(const std::string& filter);

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> openFileName(const std::string& filter) override;
    std::optional<std::string> saveFileName() override;

private:
    QWidget* parent_;
};

} // namespace polyfold::gui
