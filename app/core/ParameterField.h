// Describes one control of a parameter dialog: how it is named in scripts,
// labelled on screen, what kind of value it holds, its default and range, and
// how to read and write the member of the plain record it stands for. One
// table of these per record drives validation, the batch tool, the help text
// and the Qt dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace polyfold {

enum class FieldKind { Int, Float, Flag, Choice, Text };

struct ParameterField {
    std::string name;   // script name: the label, "Group/Label", or a radio group's title
    std::string label;  // the text shown beside the control (radio: the group title)
    std::string suffix; // text after an edit box ("interations" after "per"), empty if none
    std::string group;  // the group box holding the control, empty if none
    FieldKind kind = FieldKind::Int;
    std::string defaultText;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::vector<std::string> options;  // combo box items, or radio button labels in order
    std::vector<bool> optionEnabled;   // radio buttons only; empty means all enabled
    bool enabled = true;               // a disabled control cannot be changed

    // Member access on a record passed as void*, in text form: ints and
    // floats as numbers, flags as 0 or 1, choices as the button label,
    // texts as typed.
    std::function<std::string(const void*)> read;
    std::function<void(void*, const std::string&)> write;
};

// Checks `text` against the field; returns an error message, or nothing when
// the value is acceptable. Choices accept a button label or its position.
std::optional<std::string> validateFieldText(const ParameterField& field, const std::string& text);

// The value of a number field's text (an integer field's or a float
// field's), exactly as validateFieldText accepts it; throws
// std::invalid_argument for a text it refuses.
int fieldInteger(const std::string& text);
float fieldFloat(const std::string& text);

// Canonical text of an acceptable value (a choice given by position becomes its label).
std::string canonicalFieldText(const ParameterField& field, const std::string& text);

std::string formatFloat(float value);

} // namespace polyfold
