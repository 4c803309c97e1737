// Start-up window, the menus built from the menu tree with their enabled
// states, and the accelerators.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/RuntimeDirectory.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace polyfold::gui::testing {
namespace {

using StartupTest = AppFixture;

// Checks the start-up window and its titles, the menu texts and enabled states, two accelerators
// and the runtime folder. Most tests use the application fixture: they find entries by menu path,
// run commands on the frame and compare the menus with fixed rows or with the document's command
// table. The menu bar depends on whether a document window is open, so its top texts are read
// before and after the close. The runtime folder test opens no window and changes the process
// environment, which SavedVariable puts back for the tests that follow.
QStringList topMenuTexts(CMainFrame& frame)
{
    QStringList texts;
    for (QAction* action : frame.menuBar()->actions()) texts << action->text();
    return texts;
}

TEST_F(StartupTest, StartsWithOneEmptyWindowTitledQuillet1)
{
    ASSERT_EQ(frame().mdiArea().subWindowList().size(), 1);
    EXPECT_EQ(child().windowTitle(), QStringLiteral("Quillet1"));
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Polyfold - Quillet1"));
    EXPECT_EQ(doc().currentMesh(), nullptr);
    // The view has registered itself with the document, although no mesh is loaded yet.
    EXPECT_EQ(doc().firstViewPort(), &view());

    frame().runCommand(CommandId::FileNew);
    // child() now means the new window, and the number counts on from Quillet1.
    EXPECT_EQ(child().windowTitle(), QStringLiteral("Quillet2"));
}

TEST_F(StartupTest, DocumentMenuTextsAndEnabledStates)
{
    struct Row {
        const char* path;
        const char* text;
        bool enabled;
    };
    // The path is the plain name of an entry, while text is the exact action text with mnemonic,
    // tab and shortcut: "File/New" finds "&New\tCtrl+N". Spelling and trailing spaces count, as in
    // "Save &As... ".
    const Row rows[] = {
        {"File/New", "&New\tCtrl+N", true},
        {"File/Open...", "&Open...\tCtrl+O", true},
        {"File/Close", "&Close", true},
        {"File/Save As...", "Save &As... ", true},
        {"File/Recent File", "Recent File", false},
        {"File/Exit", "E&xit", true},
        {"Edit/Undo (1 history only)", "Undo (1 history only)", true},
        {"Edit/Smoothing/Shape", "Shape", true},
        {"Edit/Enhancement (not yet)", "Enhancement (not yet)", true},
        {"Edit/Edge Detection/Local Max", "Local Max", true},
        {"Edit/Edge Flip", "Edge Flip", false},
        {"Visualization/Edge (not yet)", "Edge (not yet)", true},
        {"Visualization/Diffrences of Normals", "Diffrences of Normals", false},
        {"Visualization/Ligthing/Red", "Red", true},
        {"Window/New Window", "&New Window", true},
        {"Window/Arrange Icons", "&Arrange Icons", true},
        {"View/Toolbar", "&Toolbar", true},
        {"Help/About Polyfold...", "&About Polyfold...", true},
        {"EXPERIMET/Set Ideal Mesh", "Set Ideal Mesh", false},
        {"EXPERIMET/Error (Do not select this!!)", "Error (Do not select this!!)", false},
    };
    for (const Row& row : rows) {
        // Adds the path to the message of a failure, since the checks below are the same for each
        // row.
        SCOPED_TRACE(row.path);
        QAction* action = menuAction(QString::fromUtf8(row.path));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(action->isEnabled(), row.enabled);
    }
    // The toolbar entry is a toggle and starts switched on.
    EXPECT_TRUE(menuAction(QStringLiteral("View/Toolbar"))->isChecked());
}

// Every document command is enabled exactly when the document has its
// operation.
TEST_F(StartupTest, DocumentCommandEntriesFollowTheCommandTable)
{
    // A sample from four of the menus. The expected state is not written down here but asked from
    // the document, so the test holds when a command is added to or taken from the table.
    for (const char* path : {"Edit/Edge Detection/Local Max", "Edit/Smoothing/Noise", "Visualization/Curvature/Curvature/mean",
                             "Visualization/Silhouette", "EXPERIMET/Show Vertex Error", "Option/View Direction"}) {
        SCOPED_TRACE(path);
        const auto id = commandAtMenuPath(path);
        ASSERT_TRUE(id.has_value());
        QAction* action = menuAction(QString::fromUtf8(path));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), doc().hasCommand(*id));
    }
}

TEST_F(StartupTest, MainMenuWithoutDocumentWindow)
{
    EXPECT_EQ(topMenuTexts(frame()), (QStringList{"&File", "&Edit", "Visualization", "Option", "&Window", "&View",
                                                   "&Help", "EXPERIMET"}));
    child().close();
    // Lets the close take effect before the window list and the menu bar are read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame().mdiArea().subWindowList().isEmpty());
    EXPECT_EQ(topMenuTexts(frame()), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Polyfold"));
    // Null means that the entry is gone from the menu, not merely disabled.
    EXPECT_EQ(menuAction(QStringLiteral("File/Close")), nullptr);
    EXPECT_TRUE(menuAction(QStringLiteral("File/Open..."))->isEnabled());
}

TEST_F(StartupTest, CtrlZDoesNothingWhileTheMenuUndoUndoes)
{
    frame().activateWindow();
    // Shortcuts work only in the active window. Without this wait the key press could be lost, and
    // the check that Ctrl+Z does nothing would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    // Answers the noise command's parameter dialog, so the command runs without a user.
    FakeDialogs accepting;
    doc().setDialogPresenter(&accepting);
    const auto opened = doc().currentMesh()->vertices;
    doc().parameters<NoiseDialog>().noiseSize = 0.5f;
    frame().runCommand(CommandId::Noise);
    const auto noisy = doc().currentMesh()->vertices;
    // If the noise had moved nothing, the two comparisons below could not tell undone from not
    // undone.
    ASSERT_NE(noisy, opened);

    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc().currentMesh()->vertices, noisy);

    // The same mesh goes back through the menu entry, so there was something to undo when Ctrl+Z
    // left it alone.
    menuAction(QStringLiteral("Edit/Undo (1 history only)"))->trigger();
    EXPECT_EQ(doc().currentMesh()->vertices, opened);
}

TEST_F(StartupTest, CtrlNOpensANewWindow)
{
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    // The key goes to the view, not to the frame, so the accelerator has to work while the view
    // has the focus.
    QTest::keyClick(&view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame().mdiArea().subWindowList().size(), 2);
    EXPECT_EQ(child().windowTitle(), QStringLiteral("Quillet2"));
}

// Restores an environment variable when it goes.
class SavedVariable {
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object; the tests
    // pass literals.
    explicit SavedVariable(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~SavedVariable()
    {
        if (had_) qputenv(name_, value_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    // Tells an unset variable from one set to an empty text, as qgetenv returns an empty array for
    // both.
    bool had_;
    QByteArray value_;
};

// Without XDG_RUNTIME_DIR the program makes a private folder of its own and
// names it there, so Qt does not warn at start; a set variable is kept.
TEST(RuntimeDirectory, APrivateFolderWhenTheSessionHasNone)
{
    // Both variables are put back when the test ends, also when an ASSERT leaves it early.
    SavedVariable runtime("XDG_RUNTIME_DIR");
    SavedVariable temporary("TMPDIR");
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Moves the temporary folder into scratch, so the test neither meets nor leaves a runtime
    // folder in the real one.
    qputenv("TMPDIR", scratch.path().toLocal8Bit());
    // The folder carries the user id: for user 1000 it is "runtime-1000".
    const QString expected = scratch.filePath(QStringLiteral("runtime-%1").arg(::getuid()));

    // The order matters: the loose folder round changes the mode of the folder that the rounds
    // before it have made.
    for (const char* before : {"unset", "empty", "loose folder"}) {
        SCOPED_TRACE(before);
        if (std::string_view(before) == "empty") qputenv("XDG_RUNTIME_DIR", "");
        else qunsetenv("XDG_RUNTIME_DIR");
        // 0755 lets other users list and enter the folder, so the call below has to bring an
        // existing folder back to 0700.
        if (std::string_view(before) == "loose folder") ::chmod(expected.toLocal8Bit().constData(), 0755);
        ensureRuntimeDirectory();
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected);
        struct stat info {};
        ASSERT_EQ(::stat(expected.toLocal8Bit().constData(), &info), 0);
        // The mask drops the file type bits, so only the permissions are compared.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    // A variable that has a value is kept as it stands; the test does not create this folder.
    qputenv("XDG_RUNTIME_DIR", "/run/user/elsewhere");
    ensureRuntimeDirectory();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/elsewhere"));
}

} // namespace
} // namespace polyfold::gui::testing
