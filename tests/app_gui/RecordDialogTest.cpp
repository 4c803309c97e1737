// The parameter dialogs built from the control tables: refusal of entries
// out of range, values kept for next time, Cancel, combo boxes and radio
// groups.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/RecordTable.h"
#include "app/gui/DialogFont.h"
#include "app/gui/RecordDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTest>
#include <gtest/gtest.h>

namespace polyfold::gui {
namespace {

// Shows parameter dialogs built from record tables, works them through their widgets and checks
// the record behind them. A ShownDialog binds one table to a record owned by the test, finds
// controls by object name and collects the refusal messages. Values go from the record into the
// controls when the dialog is built, and come back when OK is accepted; a refused OK or a Cancel
// leaves the record alone. The last two tests walk the records of a fresh document instead, to
// check glyphs and default values.
struct ShownDialog {
    ShownDialog(const RecordTable& table, void* record) : dialog(table, record)
    {
        // Collecting the messages lets a test count the refusals and read their wording without a
        // message box to dismiss.
        dialog.refuse = [this](const QString& message) { refusals << message; };
        dialog.show();
    }
    // Looks up a descendant by object name and widget type together; the result is null when
    // either does not match. The names are the field and group names of the table plus "OK" and
    // "Cancel", whatever text the button shows.
    template <typename Widget>
    Widget* control(const char* name)
    {
        return dialog.findChild<Widget*>(QString::fromUtf8(name));
    }
    // setText does not go through key events or a validator, so even a text such as "ten" reaches
    // the check made on OK.
    void type(const char* name, const char* text) { control<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    // The click is delivered before this returns, so the dialog has already accepted or refused
    // when the next line runs.
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    RecordDialog dialog;
    QStringList refusals;
};

TEST(RecordDialog, IterationOutsideOneTo10000IsRefusedAndTheDialogStaysOpen)
{
    SmoothingDialog record;
    ShownDialog shown(tableOf<SmoothingDialog>(), &record);
    // 0 and 10001 lie just outside the two ends of the range, and "ten" is not a number at all.
    for (const char* text : {"0", "10001", "ten"}) {
        shown.type("Iteration", text);
        shown.click("OK");
        EXPECT_TRUE(shown.dialog.isVisible()) << text;
        // 10 is the default, so a refused OK has written nothing to the record.
        EXPECT_EQ(record.iteration, 10) << text;
    }
    EXPECT_EQ(shown.refusals.size(), 3);

    // The same dialog takes a good value after three refusals: a refusal leaves it usable.
    shown.type("Iteration", "25");
    shown.click("OK");
    EXPECT_FALSE(shown.dialog.isVisible());
    EXPECT_EQ(shown.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.iteration, 25);

    // A second dialog on the same record starts with 25, so the value is kept in the record and
    // not in the dialog.
    ShownDialog again(tableOf<SmoothingDialog>(), &record);
    EXPECT_EQ(again.control<QLineEdit>("Iteration")->text(), QStringLiteral("25"));
}

TEST(RecordDialog, CancelChangesNothing)
{
    SmoothingDialog record;
    ShownDialog shown(tableOf<SmoothingDialog>(), &record);
    // All three entries differ from the defaults 10, 0.5 and checked, so a value leaking through
    // Cancel would show.
    shown.type("Iteration", "99");
    shown.type("Step Size", "0.25");
    shown.control<QCheckBox>("Animate flow")->setChecked(false);
    shown.click("Cancel");
    EXPECT_EQ(shown.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(record.iteration, 10);
    EXPECT_FLOAT_EQ(record.stepSize, 0.5f);
    EXPECT_EQ(record.animateFlow, 1);
}

TEST(RecordDialog, MethodComboIsSortedAndRefusesTypedTextThatIsNoMethod)
{
    SmoothingDialog record;
    ShownDialog shown(tableOf<SmoothingDialog>(), &record);
    auto* combo = shown.control<QComboBox>("Method");
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Laplacian Flow"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    QStringList sorted = items;
    // QString compares by character code, so the expected order is case-sensitive and not that of
    // a locale.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items, sorted);
    EXPECT_TRUE(items.contains(QStringLiteral("Bilaplacian (Kobbelt)")));

    // On an editable combo box this only changes the edit text and adds no item, so OK sees a name
    // that is not in the list.
    combo->setCurrentText(QStringLiteral("My own flow"));
    shown.click("OK");
    EXPECT_EQ(record.method, "Laplacian Flow");
    // Stops the test here when there is no refusal, since the next line reads the first one.
    ASSERT_EQ(shown.refusals.size(), 1);
    EXPECT_TRUE(shown.refusals[0].contains(QStringLiteral("\"Bilaplacian (Kobbelt)\"")));
    combo->setCurrentText(QStringLiteral("Bilaplacian (Kobbelt)"));
    shown.click("OK");
    EXPECT_EQ(record.method, "Bilaplacian (Kobbelt)");
}

TEST(RecordDialog, RadioGroupsReportTheirChoiceByPosition)
{
    RidgeDialog record;
    ShownDialog shown(tableOf<RidgeDialog>(), &record);
    auto* holder = shown.control<QWidget>("(3) Thresholding");
    ASSERT_NE(holder, nullptr);
    // Children are listed in the order they were added, so the index of a button is its position
    // in the group.
    const QList<QRadioButton*> buttons = holder->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Histgram"));
    // Checking the third button unchecks the second, and position 2 must come back as Constant
    // after OK.
    buttons[2]->setChecked(true);

    const QList<QRadioButton*> visualization = shown.control<QWidget>("(5) Visualization")->findChildren<QRadioButton*>();
    EXPECT_FALSE(visualization[2]->isEnabled());
    EXPECT_FALSE(shown.control<QCheckBox>("Extraction")->isEnabled());

    shown.click("OK");
    EXPECT_EQ(record.thresholding, RidgeThresholding::Constant);
}

TEST(RecordDialog, TitlesAndButtonTexts)
{
    DecimationDialog decimation;
    ShownDialog shown(tableOf<DecimationDialog>(), &decimation);
    EXPECT_EQ(shown.dialog.windowTitle(), QStringLiteral("Decimation"));
    EXPECT_EQ(shown.control<QPushButton>("OK")->text(), QStringLiteral("OK"));
    // The object name stays "Cancel" while the text comes from the table: it differs between this
    // dialog and the smoothing dialog below.
    EXPECT_EQ(shown.control<QPushButton>("Cancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    shown.type("Reduction rate (0-1)", "0.25");
    shown.click("OK");
    EXPECT_FLOAT_EQ(decimation.reductionRate, 0.25f);

    SmoothingDialog smoothing;
    ShownDialog other(tableOf<SmoothingDialog>(), &smoothing);
    EXPECT_EQ(other.dialog.windowTitle(), QStringLiteral("Smoothing"));
    EXPECT_EQ(other.control<QPushButton>("Cancel")->text(), QStringLiteral("CANCEL"));
}

// The dialogs' Japanese texts are drawn with a face that has their glyphs:
// the dialog family falls back to an installed Gothic face.
TEST(RecordDialog, JapaneseTextsHaveGlyphsInTheDialogFont)
{
    DecimationDialog decimation;
    ShownDialog shown(tableOf<DecimationDialog>(), &decimation);
    const QFont font = shown.control<QPushButton>("Cancel")->font();
    // QFontInfo gives the family really used, where QFont would only repeat the family asked for.
    EXPECT_TRUE(dialogFontFallbacks().contains(QFontInfo(font).family()))
        << "the dialog font resolves to " << QFontInfo(font).family().toStdString()
        << "; is fonts-ipafont-gothic installed (scripts/install-deps)?";
    // A raw font is one single face without fallback for missing glyphs, so supportsCharacter
    // answers for this face alone.
    const QRawFont face = QRawFont::fromFont(font);
    CPolyfoldDoc doc;
    int texts = 0;
    for (const BoundRecord& bound : doc.records())
        for (const std::string& text : {bound.table->title, bound.table->cancelText}) {
            const QString shownText = QString::fromStdString(text);
            // The two encodings agree only for plain ASCII texts, which need no Japanese glyphs
            // and are skipped.
            if (shownText.toLatin1() == shownText.toUtf8()) continue;
            ++texts;
            // UCS-4 gives whole code points, so a character outside the basic plane is not tested
            // as two surrogate halves.
            for (const char32_t c : shownText.toUcs4())
                EXPECT_TRUE(face.supportsCharacter(c)) << text << ": U+" << std::hex << static_cast<unsigned>(c);
        }
    // The count keeps the test from passing when the loop has found nothing to check.
    EXPECT_EQ(texts, 3);  // "ｷｬﾝｾﾙ" and the two "ﾀﾞｲｱﾛｸﾞ" titles
}

// Every record of a document gets one control per field, and each
// changeable one shows its default.
TEST(RecordDialog, EveryRecordShowsEachFieldWithItsDefault)
{
    // The dialogs below work on the document's own records through pointers, so the document has
    // to outlive them.
    CPolyfoldDoc doc;
    for (const BoundRecord& bound : doc.records()) {
        SCOPED_TRACE(bound.table->title);
        RecordDialog dialog(*bound.table, bound.record);
        FieldAssignments expected;
        for (const ParameterField& field : bound.table->fields) {
            EXPECT_NE(dialog.findChild<QWidget*>(QString::fromStdString(field.name)), nullptr) << field.name;
            // A disabled field must have its widget too, but is left out of the expected values,
            // as shownValues reports the changeable fields only.
            if (field.enabled) expected.emplace_back(field.name, field.defaultText);
        }
        EXPECT_EQ(dialog.shownValues(), expected);
    }
}

} // namespace
} // namespace polyfold::gui
