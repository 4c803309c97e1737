// Closing a window or quitting after an edit asks whether to save: Save
// writes the file (Save As) and closes, Discard closes, Cancel keeps
// everything open. Unmodified documents and further windows of a document
// close without asking.
#include "AppFixture.h"

#include "app/core/MenuTree.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace polyfold::gui::testing {
namespace {

// Closes windows and quits with edited, saved and untouched documents, then checks who was asked
// about, which windows are left and what reached the disk. The frame's save question is replaced
// by one that notes the document name in asked and returns answer. Names for Save As come from the
// queue in files, and error messages end up in dialogs, so a test sets these before it closes
// anything. The last test leaves the replacement aside and clicks through the real message box.
class SavePromptTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Reads answer at the time of the question, so a test can change it between two closes. It
        // starts as Cancel, which keeps the window when a question comes unexpectedly.
        frame().askToSave = [this](const QString& name) {
            asked << name;
            return answer;
        };
    }

    // The tetrahedron opened and changed by noise: a modified document.
    void openAndEdit()
    {
        doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
        // The fakes are set on the current document, so a test that makes a new document gets them
        // there by calling this again.
        doc().setDialogPresenter(&dialogs);
        doc().setFileChooser(&files);
        doc().parameters<NoiseDialog>().noiseSize = 0.5f;
        frame().runCommand(CommandId::Noise);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(doc().isModified());
    }

    int windowCount() { return static_cast<int>(frame().mdiArea().subWindowList().size()); }

    void closeChild()
    {
        child().close();
        // Deferred deletes wait for an event loop, which the test body does not run. Sending them
        // now removes the closed window before windowCount is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeDialogs dialogs;
    FakeFiles files;
    SaveChoice answer = SaveChoice::Cancel;
    QStringList asked;
};

TEST_F(SavePromptTest, CloseAfterAnEditAsksAndCancelKeepsTheWindow)
{
    openAndEdit();
    // A copy of the edited vertices, to show that Cancel neither undoes nor reloads anything.
    const auto edited = doc().currentMesh()->vertices;
    closeChild();
    EXPECT_EQ(asked, QStringList{QStringLiteral("tetra.ply2")});
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(doc().currentMesh()->vertices, edited);
}

TEST_F(SavePromptTest, DiscardClosesWithoutWriting)
{
    openAndEdit();
    const QString path = scratch.filePath(QStringLiteral("tetra.ply2"));
    // The file exists already from the opening, so only its time stamp can tell whether Discard
    // wrote to it.
    const QDateTime written = QFileInfo(path).lastModified();
    answer = SaveChoice::Discard;
    closeChild();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST_F(SavePromptTest, SaveWritesTheFileThenCloses)
{
    openAndEdit();
    // The name differs from that of the opened file, so its existence shows that the name from the
    // chooser was used.
    const QString target = scratch.filePath(QStringLiteral("edited.ply2"));
    files.saveNames = {target.toStdString()};
    answer = SaveChoice::Save;
    closeChild();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(target));
}

// Save whose Save As dialog is cancelled, or whose write fails, closes nothing.
TEST_F(SavePromptTest, SaveThatDoesNotWriteKeepsTheWindow)
{
    openAndEdit();
    answer = SaveChoice::Save;
    closeChild();  // no name queued: the Save As dialog is cancelled
    EXPECT_EQ(windowCount(), 1);
    // The folder does not exist: a name is chosen this time, but the write fails.
    files.saveNames = {scratch.filePath(QStringLiteral("no/such/folder/x.ply2")).toStdString()};
    closeChild();
    EXPECT_EQ(windowCount(), 1);
    // The count covers both closes: cancelling Save As is no error, the failed write is one.
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(doc().isModified());
}

TEST_F(SavePromptTest, UnmodifiedAndSavedDocumentsCloseWithoutAsking)
{
    doc().openFile(writeTetrahedron(QStringLiteral("tetra.ply2")).toStdString());
    // Showing curvature changes the display and not the mesh, so the document still counts as
    // unmodified.
    frame().runCommand(CommandId::CurvatureMean);
    closeChild();
    EXPECT_EQ(windowCount(), 0);

    // The first half closed the only window, so the second half needs a new document.
    frame().newDocument();
    openAndEdit();
    files.saveNames = {scratch.filePath(QStringLiteral("saved.ply2")).toStdString()};
    frame().runCommand(CommandId::FileSaveAs);
    closeChild();
    // Covers both closes: the untouched document and the one whose edit was saved beforehand.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(SavePromptTest, OnlyTheDocument_sLastWindowAsks)
{
    openAndEdit();
    frame().runCommand(CommandId::WindowNew);
    ASSERT_EQ(windowCount(), 2);
    // The other window still holds the edited document, so nothing would be lost and nothing is
    // asked.
    closeChild();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(windowCount(), 1);
    closeChild();
    EXPECT_EQ(asked.size(), 1);
    // The answer is still Cancel, so the last window stays.
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(SavePromptTest, ExitAsksForEachModifiedDocument)
{
    openAndEdit();
    // Kept because child() moves on to the new window, and the edited one is made active again
    // below.
    CChildFrame* first = &child();
    frame().newDocument();  // unmodified: not asked
    frame().mdiArea().setActiveSubWindow(first);

    answer = SaveChoice::Cancel;
    frame().runCommand(CommandId::AppExit);
    EXPECT_TRUE(frame().isVisible());
    // Cancel stops the whole exit: the unmodified document's window stays open too.
    EXPECT_EQ(windowCount(), 2);

    answer = SaveChoice::Discard;
    frame().runCommand(CommandId::AppExit);
    // One question for each of the two exits, both about the edited document.
    EXPECT_EQ(asked, (QStringList{"tetra.ply2", "tetra.ply2"}));
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(windowCount(), 0);
}

// The real question: "Save changes to NAME?" with Save, Discard and Cancel.
TEST_F(SavePromptTest, TheMessageBoxNamesTheDocument)
{
    const std::pair<QMessageBox::StandardButton, SaveChoice> answers[] = {
        {QMessageBox::Save, SaveChoice::Save}, {QMessageBox::Discard, SaveChoice::Discard},
        {QMessageBox::Cancel, SaveChoice::Cancel}};
    for (const auto& [button, choice] : answers) {
        QString text;
        QMessageBox::StandardButtons offered;
        // The message box blocks in its own event loop, so the click is queued first and runs
        // inside it. button is copied by name because a C++17 lambda cannot capture a structured
        // binding directly.
        QTimer::singleShot(0, [&, button = button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            offered = box->standardButtons();
            box->button(button)->click();
        });
        EXPECT_EQ(askToSaveWithMessageBox(&frame(), QStringLiteral("bunny.ply2")), choice);
        EXPECT_EQ(text, QStringLiteral("Save changes to bunny.ply2?"));
        EXPECT_EQ(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
}

} // namespace
} // namespace polyfold::gui::testing
