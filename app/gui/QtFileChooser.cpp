/*
 * Lets the user pick a mesh file to open or save, and builds the filter lines and start path for
 * that. The free functions turn extensions and the document's filter text into Qt name filters,
 * and read an extension back out of such a line. Both dialogs are set up by their own method and
 * then run through chosen, which returns the path or nothing and updates the shared last folder.
 * currentFile has to be set before saveFileName for Save As to start at the document's file.
 */
#include "app/gui/QtFileChooser.h"

#include "app/gui/CursorGuards.h"
#include "app/gui/RunEvents.h"
#include "io/MeshFileIO.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace polyfold::gui {

namespace {

QString patternOf(std::string_view extension) { return QStringLiteral("*.") + QString::fromLatin1(extension); }

QString descriptionOf(std::string_view extension)
{
    static const std::map<std::string_view, const char*> names = {
        {"ply2", "PLY2 mesh"},          {"plyR", "PLY2 mesh with ridge and ravine marks"},
        {"obj", "Wavefront OBJ"},       {"off", "Object File Format"},
        {"ply", "PLY, binary"},
    };
    // An extension missing from the table serves as its own description.
    const auto it = names.find(extension);
    return it == names.end() ? QString::fromLatin1(extension) : QString::fromLatin1(it->second);
}

// Runs a file dialog with the ordinary cursor and remembers the folder of
// the chosen file; the windows under the dialog repaint before the command
// goes on.
std::optional<std::string> chosen(QFileDialog& dialog, LastFolder& lastFolder)
{
    int result = QDialog::Rejected;
    {
        AskingCursor asking;
        result = dialog.exec();
    }
    letEventsThrough();
    // Cancelling returns nothing and leaves the remembered folder as it was.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().front();
    if (name.isEmpty()) return std::nullopt;
    lastFolder.remember(name);
    return name.toStdString();
}

} // namespace

QString qtFileFilter(const std::string& filter)
{
    // Dropping empty parts removes the closing bars: "Mesh|*.ply2;*.obj||" leaves two parts and
    // becomes "Mesh (*.ply2 *.obj)". "All files(*.*)|*.*||" already ends in a parenthesis, so its
    // description is used unchanged.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList lines;
    // Parts are taken in pairs; a last description without a pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        lines << (description.endsWith(QLatin1Char(')')) ? description
                                                         : description + QStringLiteral(" (") + patterns + ')');
    }
    return lines.join(QStringLiteral(";;"));
}

QStringList openFilters(const std::string& documentFilter)
{
    QStringList patterns;
    for (std::string_view extension : MeshFileIO::supportedReadExtensions()) patterns << patternOf(extension);
    QStringList filters{QStringLiteral("Meshes (") + patterns.join(QLatin1Char(' ')) + ')'};
    filters << qtFileFilter(documentFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    return filters;
}

QStringList saveFilters()
{
    QStringList filters;
    // Each line ends in exactly one pattern in parentheses, the form extensionOfFilter needs to
    // find the extension again.
    for (std::string_view extension : MeshFileIO::supportedWriteExtensions())
        filters << descriptionOf(extension) + QStringLiteral(" (") + patternOf(extension) + ')';
    return filters;
}

QString extensionOfFilter(const QString& filter)
{
    // The pattern must stand alone at the end of the line. A list such as "(*.ply2 *.obj)" does
    // not match, because the captured part may not contain a space, and gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)\\)$"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString saveStartPath(const QString& currentFile, const QString& lastFolder)
{
    if (currentFile.isEmpty()) return lastFolder;
    const QFileInfo file(currentFile);
    const std::string extension = MeshFileIO::extensionOf(currentFile.toStdString());
    for (std::string_view writable : MeshFileIO::supportedWriteExtensions())
        if (writable == extension) return file.absoluteFilePath();
    // completeBaseName cuts only the last suffix: if "stl" is not writable, "part.v2.stl" becomes
    // "part.v2.ply2" in the same folder.
    return file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".ply2"));
}

std::optional<std::string> QtFileChooser::openFileName(const std::string& filter)
{
    QFileDialog dialog(parent_, QStringLiteral("Open"), lastFolder_.folder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openFilters(filter));
    return chosen(dialog, lastFolder_);
}

// A name typed without extension gets the one of the chosen format.
std::optional<std::string> QtFileChooser::saveFileName()
{
    const QStringList filters = saveFilters();
    QFileDialog dialog(parent_, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const QString start = saveStartPath(currentFile, lastFolder_.folder());
    // The first format is the fallback when no filter matches the start file's suffix. This needs
    // at least one writable format, since front() on an empty list is undefined.
    QString selected = filters.front();
    if (!currentFile.isEmpty()) {
        const QString extension = QFileInfo(start).suffix();
        for (const QString& f : filters)
            if (extensionOfFilter(f) == extension) selected = f;
        dialog.selectFile(start);
    } else if (!start.isEmpty()) {
        // Without a current file, the start path is the last folder and not a file, so it sets the
        // directory instead of selecting a name.
        dialog.setDirectory(start);
    }
    dialog.selectNameFilter(selected);
    dialog.setDefaultSuffix(extensionOfFilter(selected));
    // The suffix set above fits just the initial filter, so it has to follow when the user picks
    // another format. With the dialog as context object, the connection ends together with the
    // dialog the lambda refers to.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& f) { dialog.setDefaultSuffix(extensionOfFilter(f)); });
    return chosen(dialog, lastFolder_);
}

} // namespace polyfold::gui
