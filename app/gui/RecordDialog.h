// A parameter record's modal dialog, built from its control table: group
// boxes by group, radio groups, check boxes, line edits and editable sorted
// combo boxes. OK checks the shown values against the table and either
// assigns them all or refuses with a prompt and stays open; Cancel changes
// nothing.
#pragma once

#include "app/core/RecordTable.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QFormLayout;

namespace polyfold::gui {

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    // The controls are named after their fields (QObject::objectName).
    RecordDialog(const RecordTable& table, void* record, QWidget* parent = nullptr);

    // The (field name, text) pairs the changeable controls show.
    FieldAssignments shownValues() const;

    // Shows a refused entry's message; a warning box unless replaced.
    std::function<void(const QString& message)> refuse;

    void accept() override;

private:
    struct Control {
        const ParameterField* field;
        std::function<std::string()> text;
    };

    QFormLayout* layoutOfGroup(const std::string& group, QFormLayout* top);
    void addControl(const ParameterField& field, QFormLayout* form);

    const RecordTable& table_;
    void* record_;
    std::vector<Control> controls_;
    std::vector<std::pair<std::string, QFormLayout*>> groups_;
};

} // namespace polyfold::gui
