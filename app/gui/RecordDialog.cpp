/*
 * Builds a form from a table of field descriptions and writes the entries back when OK is pressed.
 * The constructor walks the fields in table order, finds or creates the layout of each one's
 * group, and adds a control showing the record's current value as text. Next to each control it
 * stores a function that reads the control's text later. accept gathers these texts through
 * shownValues and passes them to the table, which either takes them or returns a message. The
 * record is not written before that.
 */
#include "app/gui/RecordDialog.h"

#include "app/gui/DialogFont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace polyfold::gui {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

} // namespace

RecordDialog::RecordDialog(const RecordTable& table, void* record, QWidget* parent)
    : QDialog(parent), table_(table), record_(record)
{
    setWindowTitle(qt(table.title));
    setFont(dialogFont());
    // accept calls this without testing it, so a replacement must be a callable function.
    refuse = [this](const QString& message) { QMessageBox::warning(this, QStringLiteral("Polyfold"), message); };

    auto* outer = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    outer->addLayout(top);
    // The controls keep pointers to these fields, so the table must outlive the dialog and its
    // field list must not be changed or reallocated meanwhile.
    for (const ParameterField& field : table.fields) addControl(field, layoutOfGroup(field.group, top));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(qt(table.okText), this);
    auto* cancel = new QPushButton(qt(table.cancelText), this);
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &RecordDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &RecordDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
}

// Controls of a named group share one titled box, placed where the group's
// first control is.
QFormLayout* RecordDialog::layoutOfGroup(const std::string& group, QFormLayout* top)
{
    if (group.empty()) return top;
    // A linear search by name: fields of one group share a box even when other fields stand
    // between them in the table.
    for (const auto& [name, form] : groups_)
        if (name == group) return form;
    auto* box = new QGroupBox(qt(group), this);
    auto* form = new QFormLayout(box);
    top->addRow(box);
    groups_.emplace_back(group, form);
    return form;
}

void RecordDialog::addControl(const ParameterField& field, QFormLayout* form)
{
    const QString name = qt(field.name);
    const std::string current = field.read(record_);
    switch (field.kind) {
    case FieldKind::Int:
    case FieldKind::Float: {
        auto* edit = new QLineEdit(qt(current), this);
        edit->setObjectName(name);
        edit->setEnabled(field.enabled);
        if (field.suffix.empty()) {
            form->addRow(qt(field.label), edit);
        } else {
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(new QLabel(qt(field.suffix), this));
            form->addRow(qt(field.label), row);
        }
        // The function reads the widget when called, so it returns what the user has typed by
        // then, without surrounding spaces.
        controls_.push_back({&field, [edit] { return edit->text().trimmed().toStdString(); }});
        break;
    }
    case FieldKind::Flag: {
        auto* box = new QCheckBox(qt(field.label), this);
        box->setObjectName(name);
        // Flags travel as "1" and "0"; any other text shows as unchecked.
        box->setChecked(current == "1");
        box->setEnabled(field.enabled);
        form->addRow(box);
        controls_.push_back({&field, [box] { return std::string(box->isChecked() ? "1" : "0"); }});
        break;
    }
    case FieldKind::Choice: {
        // A group titled like the field is its own box; an untitled radio
        // group gets a plain frame.
        QWidget* holder = field.group.empty() ? static_cast<QWidget*>(new QGroupBox(this)) : new QWidget(this);
        holder->setObjectName(name);
        auto* row = new QHBoxLayout(holder);
        auto* buttons = new QButtonGroup(holder);
        for (std::size_t i = 0; i < field.options.size(); ++i) {
            auto* button = new QRadioButton(qt(field.options[i]), holder);
            button->setChecked(field.options[i] == current);
            // An empty optionEnabled list leaves all options to the field's own flag. Otherwise it
            // is indexed like options and needs an entry for each of them.
            button->setEnabled(field.enabled && (field.optionEnabled.empty() || field.optionEnabled[i]));
            // The option's index is the button's id, which lets the reader below get from the
            // checked button back to the option text.
            buttons->addButton(button, static_cast<int>(i));
            row->addWidget(button);
        }
        // A label equal to the group's title is left out, as the box already shows it.
        if (!field.group.empty() && field.label != field.group) form->addRow(qt(field.label), holder);
        else form->addRow(holder);
        // When the current value matches none of the options, no button is checked and checkedId
        // is -1. The original text is then returned, so OK does not silently pick an option.
        controls_.push_back({&field, [buttons, current, &field] {
                                 const int id = buttons->checkedId();
                                 return id < 0 ? current : field.options[static_cast<std::size_t>(id)];
                             }});
        break;
    }
    case FieldKind::Text: {
        auto* combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setEditable(true);
        // Pressing Enter in the edit field must not add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        std::vector<std::string> items = field.options;
        // Sorts a copy, so the table's own order stays. The comparison goes by character code,
        // which puts "Zoom" before "area".
        std::sort(items.begin(), items.end());
        for (const std::string& item : items) combo->addItem(qt(item));
        // The current value need not be among the items, because the box is editable.
        combo->setCurrentText(qt(current));
        combo->setEnabled(field.enabled);
        form->addRow(qt(field.label), combo);
        controls_.push_back({&field, [combo] { return combo->currentText().toStdString(); }});
        break;
    }
    }
}

FieldAssignments RecordDialog::shownValues() const
{
    FieldAssignments values;
    // Disabled fields are left out, so the table is not asked to assign them.
    for (const Control& control : controls_)
        if (control.field->enabled) values.emplace_back(control.field->name, control.text());
    return values;
}

void RecordDialog::accept()
{
    const FieldAssignments values = shownValues();
    // A returned message means refusal. Leaving before QDialog::accept keeps the dialog open with
    // the entries as typed, ready to be corrected.
    if (const auto error = table_.assign(record_, values)) {
        refuse(qt(*error));
        return;
    }
    QDialog::accept();
}

} // namespace polyfold::gui
