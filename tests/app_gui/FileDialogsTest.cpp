// The file dialogs: Open offers the readable mesh formats first and keeps
// "All files(*.*)", Save As offers the writable formats and starts with the
// document's file, and both start in the folder last used, kept in the
// settings.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "io/MeshFileIO.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace polyfold::gui::testing {
namespace {

using FileDialogsTest = AppFixture;

TEST(FileFilters, OpenOffersEveryReadableFormatFirst)
{
    // The argument lists a label and its pattern separated by bars and closed by two bars. Its
    // single pair becomes the second filter, behind the one for meshes.
    const QStringList filters = openFilters("All files(*.*)|*.*||");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], QStringLiteral("Meshes (*.ply2 *.ply *.plyR *.data *.obj *.off *.stl)"));
    EXPECT_EQ(filters[1], QStringLiteral("All files(*.*)"));
    // The extension must be followed by a space or the closing bracket; otherwise "*.ply" would be
    // found inside "*.ply2" and a missing format would go unnoticed.
    for (std::string_view extension : MeshFileIO::supportedReadExtensions())
        EXPECT_TRUE(filters[0].contains(QStringLiteral("*.") + QString::fromLatin1(extension) + ' ') ||
                    filters[0].contains(QStringLiteral("*.") + QString::fromLatin1(extension) + ')'));
}

TEST(FileFilters, SaveOffersEachWritableFormatOnce)
{
    const QStringList filters = saveFilters();
    QStringList extensions;
    for (const QString& filter : filters) extensions << extensionOfFilter(filter);
    // Comparing whole lists checks the order as well, and a format offered twice would make the
    // list too long.
    EXPECT_EQ(extensions, (QStringList{"ply2", "plyR", "obj", "off", "ply"}));
    EXPECT_EQ(filters[0], QStringLiteral("PLY2 mesh (*.ply2)"));
}

TEST(FileFilters, SaveStartsWithTheDocument_sFile)
{
    // A document's own path wins over the last folder, and its extension stays if it can be
    // written. Otherwise only the last suffix is exchanged for ply2, so scan.v2.data becomes
    // scan.v2.ply2 and keeps its inner dot. Without a document the dialog starts in the last
    // folder.
    const struct {
        const char* current;
        const char* lastFolder;
        const char* start;
    } cases[] = {
        {"/data/bunny.obj", "/elsewhere", "/data/bunny.obj"},
        {"/data/bunny.stl", "/elsewhere", "/data/bunny.ply2"},   // stl is read only
        {"/data/scan.v2.data", "", "/data/scan.v2.ply2"},
        {"", "/elsewhere", "/elsewhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saveStartPath(QString::fromUtf8(c.current), QString::fromUtf8(c.lastFolder)),
                  QString::fromUtf8(c.start))
            << c.current;
}

// Runs `ask` while `answer` handles the file dialog it shows.
void withFileDialog(const std::function<void()>& ask, const std::function<void(QFileDialog&)>& answer)
{
    // Tells a dialog that was handled from a call that showed none, or showed something other than
    // a QFileDialog.
    bool answered = false;
    // Queued before ask, which blocks until the dialog closes; the timer then fires in the
    // dialog's event loop. For that reason answer has to accept or reject the dialog, or ask would
    // never return.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
            answered = true;
        }
    });
    ask();
    EXPECT_TRUE(answered);
}

TEST_F(FileDialogsTest, OpenStartsInTheLastFolderAndRemembersIt)
{
    const QString mesh = writeTetrahedron(QStringLiteral("tetra.ply2"));
    QtFileChooser& chooser = child().shell().fileChooser();
    QStringList shownFilters;
    std::optional<std::string> name;
    withFileDialog([&] { name = chooser.openFileName("All files(*.*)|*.*||"); },
                   [&](QFileDialog& dialog) {
                       shownFilters = dialog.nameFilters();
                       dialog.selectFile(mesh);
                       // QFileDialog declares accept as protected, so it is called by name through
                       // the meta-object system.
                       QMetaObject::invokeMethod(&dialog, "accept");
                   });
    ASSERT_TRUE(name.has_value());
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link, which would make equal files look different as plain text.
    EXPECT_EQ(QFileInfo(QString::fromStdString(*name)).canonicalFilePath(), QFileInfo(mesh).canonicalFilePath());
    EXPECT_EQ(shownFilters, openFilters("All files(*.*)|*.*||"));

    // A new run of the application starts its dialogs in that folder.
    restart();
    // The chooser above belonged to the application that restart has replaced, so the new one is
    // fetched through child() again. Only the settings file links the two runs.
    QString startFolder;
    withFileDialog([&] { child().shell().fileChooser().openFileName("All files(*.*)|*.*||"); },
                   [&](QFileDialog& dialog) {
                       startFolder = dialog.directory().absolutePath();
                       dialog.reject();
                   });
    EXPECT_EQ(QFileInfo(startFolder).canonicalFilePath(), QFileInfo(scratch.path()).canonicalFilePath());
}

TEST_F(FileDialogsTest, SaveAsStartsWithTheOpenedFileAndItsFormat)
{
    const QString mesh = writeTetrahedron(QStringLiteral("tetra.ply2"));
    // The file is opened without the chooser, so the name offered below can only come from the
    // document.
    doc().openFile(mesh.toStdString());
    QString selected;
    QString filter;
    QString suffix;
    std::optional<std::string> name;
    withFileDialog([&] { name = child().shell().fileChooser().saveFileName(); },
                   [&](QFileDialog& dialog) {
                       // value(0) yields an empty string when nothing is selected, so the
                       // comparison below fails instead of reading past the list.
                       selected = dialog.selectedFiles().value(0);
                       filter = dialog.selectedNameFilter();
                       dialog.selectNameFilter(QStringLiteral("Wavefront OBJ (*.obj)"));
                       // Selecting a filter from code does not send the signal that a user's
                       // choice sends. It is emitted by hand, so that whatever listens to it can
                       // change the default suffix to obj.
                       emit dialog.filterSelected(QStringLiteral("Wavefront OBJ (*.obj)"));
                       suffix = dialog.defaultSuffix();
                       dialog.reject();
                   });
    // A rejected dialog yields no name at all, rather than an empty one.
    EXPECT_FALSE(name.has_value());
    EXPECT_EQ(QFileInfo(selected).canonicalFilePath(), QFileInfo(mesh).canonicalFilePath());
    EXPECT_EQ(filter, QStringLiteral("PLY2 mesh (*.ply2)"));
    EXPECT_EQ(suffix, QStringLiteral("obj"));
}

} // namespace
} // namespace polyfold::gui::testing
