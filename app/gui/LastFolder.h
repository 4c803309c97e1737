// The folder the file dialogs start in: the folder of the file last chosen
// in one of them, kept in the application's settings as "Last Folder".
#pragma once

#include <QSettings>
#include <QString>

namespace polyfold::gui {

class LastFolder {
public:
    // `settings` must outlive this object.
    explicit LastFolder(QSettings& settings) : settings_(settings) {}

    // Empty until a file was chosen (the dialogs then start where they do).
    QString folder() const;
    // Keeps the folder of `file`.
    void remember(const QString& file);

private:
    QSettings& settings_;
};

} // namespace polyfold::gui
