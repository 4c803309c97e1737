// "About Polyfold": the program's picture, its version line and OK.
#pragma once

#include <QDialog>

namespace polyfold::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace polyfold::gui
