// "About Polyfold": the program's picture, its version line, the Qt version
// and OpenGL renderer in use, the licence, and OK.
#pragma once

#include <QDialog>

namespace polyfold::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // The lines beside the picture, first the version line.
    QStringList lines() const;
};

} // namespace polyfold::gui
