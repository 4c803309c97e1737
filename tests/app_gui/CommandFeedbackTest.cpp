// What a command shows while it runs and after: the wait cursor and its name
// in the status bar, the ordinary cursor over its dialogs, the progress
// window over long phases, then the mesh's counts and the command's time;
// a status tip for every menu command; check marks on the current display
// mode and lighting.
#include "AppFixture.h"

#include "app/core/MenuTree.h"
#include "app/gui/CommandPrompts.h"
#include "app/gui/MenuBuilder.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace polyfold::gui::testing {
namespace {

// Runs menu commands through the main frame and checks what the user sees during and after them:
// the cursor, the status bar and its panes, and the check marks in the menus. FakeDialogs answers
// the parameter dialogs, except in the test that needs a real one. WatchingProgress stands in as
// the document's progress sink and records the cursor and message while a command is still at
// work, because both have been reset by the time runCommand returns.
class CommandFeedbackTest : public AppFixture {
protected:
    void openTetrahedron()
    {
        doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
        doc().setDialogPresenter(&dialogs);
    }
    FakeDialogs dialogs;
};

Qt::CursorShape currentOverride()
{
    // Qt keeps override cursors on a stack; this is the top one, or null when the stack is empty.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;  // BitmapCursor stands for "none"
}

// Notes the cursor and the status message whenever the progress window is
// shown or advanced.
class WatchingProgress : public ProgressSink {
public:
    explicit WatchingProgress(QStatusBar& bar) : bar_(bar) {}
    std::vector<Qt::CursorShape> cursors;
    QStringList messages;
    int steps = 0;

    void setRange(int, int) override {}
    void setStep(int) override {}
    void setPosition(int) override {}
    void stepIt() override
    {
        ++steps;
        note();
    }
    // Showing the window is noted but not counted as a step.
    void show() override { note(); }
    void hide() override {}

private:
    // Cursor and message are read at the same moment, so equal indexes in the two lists belong
    // together.
    void note()
    {
        cursors.push_back(currentOverride());
        messages << bar_.currentMessage();
    }
    QStatusBar& bar_;
};

TEST_F(CommandFeedbackTest, LongCommandsRunUnderTheWaitCursorWithTheirName)
{
    struct Case {
        int command;
        const char* message;
        // A lower bound: the command may report more steps than this.
        int steps;
    };
    const Case cases[] = {
        {CommandId::Subdivision, "Subdivision...", 2},
        {CommandId::Simplification, "Simplification (not yet)...", 3},
        {CommandId::Shape, "Smoothing/Shape...", 1},
    };
    openTetrahedron();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WatchingProgress progress(*frame().statusBar());
        doc().setProgressSink(&progress);
        frame().runCommand(c.command);
        EXPECT_GE(progress.steps, c.steps);
        // Without this an empty list would pass, as the loops below would check nothing.
        ASSERT_FALSE(progress.cursors.empty());
        for (Qt::CursorShape shape : progress.cursors) EXPECT_EQ(shape, Qt::WaitCursor);
        for (const QString& message : progress.messages) EXPECT_EQ(message, QString::fromUtf8(c.message));
        // No override is left once the command ends, so each one set has also been taken back.
        EXPECT_EQ(currentOverride(), Qt::BitmapCursor);
        EXPECT_EQ(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
    }
}

// A parameter dialog asks with the ordinary arrow, and the wait cursor comes
// back for the work.
TEST_F(CommandFeedbackTest, DialogsShowTheArrowInsideTheBusyCommand)
{
    openTetrahedron();
    // Replaces the fake set by openTetrahedron, so that a real dialog opens.
    doc().setDialogPresenter(&child().shell().presenter());
    // Starts as "none", so the check for the arrow fails if the timer never fires.
    Qt::CursorShape duringDialog = Qt::BitmapCursor;
    // runCommand blocks while the dialog is open, so the click is queued beforehand. The timer
    // fires once an event loop runs, which is the dialog's own.
    QTimer::singleShot(0, [&] {
        duringDialog = currentOverride();
        if (QWidget* dialog = QApplication::activeModalWidget())
            if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK"))) ok->click();
    });
    WatchingProgress progress(*frame().statusBar());
    doc().setProgressSink(&progress);
    frame().runCommand(CommandId::Subdivision);
    EXPECT_EQ(duringDialog, Qt::ArrowCursor);
    ASSERT_FALSE(progress.cursors.empty());
    EXPECT_EQ(progress.cursors.front(), Qt::WaitCursor);
    // Subdivision splits each of the 4 faces into 4, which shows that the work was done after OK.
    EXPECT_EQ(doc().currentMesh()->countLiveFaces(), 16);
}

TEST_F(CommandFeedbackTest, StatusBarShowsCountsAndTheLastCommand_sTime)
{
    FakeFiles files;
    files.openNames = {writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString()};
    doc().setFileChooser(&files);
    frame().runCommand(CommandId::FileOpen);
    EXPECT_EQ(frame().countsPane().text(), QStringLiteral("4 vertices, 4 faces"));
    // The time itself varies from run to run, so only the text around it is compared.
    EXPECT_TRUE(frame().timePane().text().startsWith(QStringLiteral("Open: "))) << frame().timePane().text().toStdString();
    EXPECT_TRUE(frame().timePane().text().endsWith(QStringLiteral(" s")));

    doc().setDialogPresenter(&dialogs);
    frame().runCommand(CommandId::Subdivision);
    // One new vertex on each of the tetrahedron's 6 edges gives 4 + 6 = 10 vertices, and 4 * 4 =
    // 16 faces.
    EXPECT_EQ(frame().countsPane().text(), QStringLiteral("10 vertices, 16 faces"));
    EXPECT_TRUE(frame().timePane().text().startsWith(QStringLiteral("Subdivision: ")));

    frame().newDocument();
    EXPECT_EQ(frame().countsPane().text(), QString());
}

// Walks the menu tree depth first. Submenu headings are entered but not visited themselves, and
// entries with id 0 are skipped.
void forEachCommand(const std::vector<MenuEntry>& entries, const std::function<void(const MenuEntry&)>& visit)
{
    for (const MenuEntry& entry : entries) {
        if (entry.isSubmenu()) forEachCommand(entry.children, visit);
        else if (entry.id != 0) visit(entry);
    }
}

TEST_F(CommandFeedbackTest, EveryMenuCommandHasAOneLineStatusTip)
{
    for (const auto* menu : {&mainMenu(), &documentMenu()})
        forEachCommand(*menu, [](const MenuEntry& entry) {
            SCOPED_TRACE(entry.text);
            const QString tip = promptOf(entry.id).statusTip;
            EXPECT_FALSE(tip.isEmpty());
            EXPECT_FALSE(tip.contains(QLatin1Char('\n')));
        });
    // The loop above reads only the prompt table; these two checks show that the tips also reach
    // the actions in the menu bar.
    EXPECT_EQ(menuAction(QStringLiteral("Edit/Smoothing/Shape"))->statusTip(), promptOf(CommandId::Shape).statusTip);
    EXPECT_EQ(menuAction(QStringLiteral("File/Exit"))->statusTip(),
              QStringLiteral("Quit the application; prompts to save documents"));
}

TEST_F(CommandFeedbackTest, CurrentDisplayModeAndLightingAreChecked)
{
    openTetrahedron();
    // The order of the steps matters: the second, third and fifth expect a mark set by an earlier
    // step to be gone.
    struct Step {
        int command;
        const char* checked;
        const char* unchecked;
    };
    const Step steps[] = {
        {CommandId::WireFrame, "Visualization/Wire Frame", "Visualization/Flat Shading"},
        {CommandId::CurvatureMean, "Visualization/Curvature/Curvature/mean", "Visualization/Wire Frame"},
        {CommandId::FlatShading, "Visualization/Flat Shading", "Visualization/Curvature/Curvature/mean"},
        {CommandId::LightingRed, "Visualization/Ligthing/Red", "Visualization/Ligthing/RGB"},
        {CommandId::LightingRgb, "Visualization/Ligthing/RGB", "Visualization/Ligthing/Red"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.checked);
        frame().runCommand(step.command);
        QAction* on = menuAction(QString::fromUtf8(step.checked));
        QAction* off = menuAction(QString::fromUtf8(step.unchecked));
        // Both pointers are used right below, so a path that finds no action has to end the test
        // here.
        ASSERT_TRUE(on && off);
        EXPECT_TRUE(on->isCheckable() && on->isChecked());
        // An action that is not checkable also reports itself as unchecked, so this gives the next
        // check its meaning.
        EXPECT_TRUE(off->isCheckable());
        EXPECT_FALSE(off->isChecked());
    }
    // A command that does a piece of work, and does not choose a state, carries no check mark.
    EXPECT_FALSE(menuAction(QStringLiteral("Edit/Subdivision"))->isCheckable());
}

} // namespace
} // namespace polyfold::gui::testing
