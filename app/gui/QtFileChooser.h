// The file-open and file-save dialogs of the desktop: Open offers the
// readable mesh formats first, Save As the writable ones; both start in the
// folder of the file last chosen.
#pragma once

#include "app/core/Interfaces.h"
#include "app/gui/LastFolder.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace polyfold::gui {

// A filter in the "Description|pattern|...||" form of the document turned
// into Qt's "Description (pattern)" lines; the description is kept as it
// stands when it already names its pattern in parentheses.
QString qtFileFilter(const std::string& filter);

// The Open dialog's filters: "Meshes (...)" with every readable extension,
// then the lines of the document's filter.
QStringList openFilters(const std::string& documentFilter);
// One line per writable format, in the order of the writers (ply2 first).
QStringList saveFilters();
// The extension a save filter stands for: "obj" for "Wavefront OBJ (*.obj)".
QString extensionOfFilter(const QString& filter);
// Where Save As starts: the document's file when it has a writable
// extension, else its name with ".ply2"; without a file, the last folder.
QString saveStartPath(const QString& currentFile, const QString& lastFolder);

class QtFileChooser : public FileChooser {
public:
    QtFileChooser(QWidget* parent, LastFolder& lastFolder) : parent_(parent), lastFolder_(lastFolder) {}

    // The document's file, where Save As starts; empty for none.
    QString currentFile;

    std::optional<std::string> openFileName(const std::string& filter) override;
    std::optional<std::string> saveFileName() override;

private:
    QWidget* parent_;
    LastFolder& lastFolder_;
};

} // namespace polyfold::gui
