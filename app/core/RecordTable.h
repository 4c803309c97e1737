// A dialog's description: title, resource number, buttons and the control
// table, plus the checks that involve more than one control.
#pragma once

#include "app/core/ParameterField.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace polyfold {

using FieldAssignments = std::vector<std::pair<std::string, std::string>>;

struct RecordTable {
    std::string typeName;  // the record's class name
    std::string title;
    int resource = 0;
    std::string okText = "OK";
    std::string cancelText = "CANCEL";
    std::vector<ParameterField> fields;
    // Whole-record check on a candidate record; returns an error message.
    std::function<std::optional<std::string>(const void*)> check;
    // Assigns script values to a record all or nothing: every name must
    // exist, every value pass its field and the result the whole-record
    // check; otherwise the record is unchanged and the first error returned.
    std::function<std::optional<std::string>(void*, const FieldAssignments&)> assign;
    // The same checks without changing the record.
    std::function<std::optional<std::string>(const void*, const FieldAssignments&)> validate;

    const ParameterField* find(const std::string& name) const;
};

// The control table of each record type.
template <typename Record>
const RecordTable& tableOf();

} // namespace polyfold
