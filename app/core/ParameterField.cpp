/*
 * Parses, checks and formats the text form of a single parameter value. Validation and the
 * conversions share one number parser, so a number that passes validation converts to the value
 * that was checked. Validation returns its errors as messages, while the conversions throw.
 * canonicalFieldText must come after a successful validation, because it uses the choice index
 * without testing it.
 */
#include "app/core/ParameterField.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace polyfold {

namespace {

// A number as the field's type holds it; `beyondType` tells a well-formed
// number too large for that type (an int, a float) from a text that is not a
// number at all.
struct ParsedNumber {
    std::optional<double> value;
    bool beyondType = false;
};

// Strips spaces at both ends, then requires the number to use up the rest of the text: "12abc"
// gives neither a value nor `beyondType`.
ParsedNumber parseNumberText(const std::string& text, bool integer)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    if (begin == end) return {};
    // from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    if (integer) {
        long long value = 0;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // "99999999999" fits a long long but not an int, and a 25-digit number overflows even the
        // long long. Both count as beyond the type, provided nothing follows the digits.
        const bool digits = ptr == end && (ec == std::errc{} || ec == std::errc::result_out_of_range);
        if (ec != std::errc{} || value < -2147483648LL || value > 2147483647LL) return {std::nullopt, digits};
        if (ptr != end) return {};
        return {static_cast<double>(value)};
    }
    float value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ptr != end) return {};
    // from_chars reports overflow and underflow with the same code and leaves `value` alone, so
    // the text is read again as a double. "1e50" is then at least 1 and counts as too large;
    // "1e-50" is below 1 and becomes the float 0.
    if (ec == std::errc::result_out_of_range) {
        // Too large for a float, or so small that it rounds to zero.
        double wide = 0;
        const auto [widePtr, wideEc] = std::from_chars(begin, end, wide);
        const bool overflow = wideEc != std::errc{} || !(std::abs(wide) < 1.0);
        if (overflow) return {std::nullopt, widePtr == end};
        return {static_cast<double>(static_cast<float>(wide))};
    }
    // from_chars also reads "inf" and "nan", which are refused here.
    if (ec != std::errc{} || !std::isfinite(value)) return {};
    return {value};
}

std::optional<double> parseNumber(const std::string& text, bool integer) { return parseNumberText(text, integer).value; }

double checkedNumber(const std::string& text, bool integer)
{
    const std::optional<double> value = parseNumber(text, integer);
    if (!value) throw std::invalid_argument("not " + std::string(integer ? "an integer" : "a number") + ": \"" + text + "\"");
    return *value;
}

// Labels are tried before positions. With the options Vertex, Edge and Face, both "Edge" and "1"
// give 1, and "3" gives nothing.
std::optional<int> choiceIndex(const ParameterField& field, const std::string& text)
{
    for (std::size_t i = 0; i < field.options.size(); ++i)
        if (field.options[i] == text) return static_cast<int>(i);
    if (const auto n = parseNumber(text, true); n && *n >= 0 && *n < field.options.size())
        return static_cast<int>(*n);
    return std::nullopt;
}

bool isItem(const ParameterField& field, const std::string& text)
{
    for (const std::string& o : field.options)
        if (o == text) return true;
    return false;
}

// The non-empty items, quoted and separated by commas.
std::string itemList(const ParameterField& field)
{
    std::string list;
    for (const std::string& o : field.options)
        if (!o.empty()) list += (list.empty() ? "\"" : ", \"") + o + "\"";
    return list;
}

// Integer fields print their bounds in full ("between 0 and 1000000").
std::string rangeText(const ParameterField& field)
{
    char buffer[96];
    // With %g, 1000000 would print as 1e+06. Both bounds are dereferenced, so a field with a
    // minimum must have a maximum too.
    if (field.kind == FieldKind::Int)
        std::snprintf(buffer, sizeof buffer, "between %.0f and %.0f", *field.minimum, *field.maximum);
    else std::snprintf(buffer, sizeof buffer, "between %g and %g", *field.minimum, *field.maximum);
    return buffer;
}

} // namespace

std::optional<std::string> validateFieldText(const ParameterField& field, const std::string& text)
{
    if (!field.enabled) return "\"" + field.name + "\" cannot be changed";
    switch (field.kind) {
    case FieldKind::Text: {
        // A list's empty entries select nothing.
        if (field.options.empty() || (!text.empty() && isItem(field, text))) return std::nullopt;
        return "\"" + field.name + "\" takes one of: " + itemList(field) + "; not \"" + text + "\"";
    }
    case FieldKind::Flag:
        if (text == "0" || text == "1") return std::nullopt;
        return "\"" + field.name + "\" takes 0 or 1, not \"" + text + "\"";
    case FieldKind::Choice: {
        const auto index = choiceIndex(field, text);
        if (!index) return "\"" + field.name + "\" takes one of: " + itemList(field) + "; not \"" + text + "\"";
        if (!field.optionEnabled.empty() && !field.optionEnabled[*index])
            return "\"" + field.options[*index] + "\" of \"" + field.name + "\" is not available";
        return std::nullopt;
    }
    case FieldKind::Int:
    case FieldKind::Float: {
        const bool integer = field.kind == FieldKind::Int;
        const ParsedNumber parsed = parseNumberText(text, integer);
        // A number beyond the type carries no value, so it must be handled before the
        // missing-value test below, which would call it not a number.
        if (parsed.beyondType && field.minimum)
            return "\"" + field.name + "\" must be " + rangeText(field) + ", not " + text;
        if (parsed.beyondType)
            return "\"" + field.name + "\" is out of range: " + text + " is beyond the range of " +
                   (integer ? "an integer (-2147483648 to 2147483647)" : "a float (magnitude up to 3.40282e+38)");
        const std::optional<double> value = parsed.value;
        if (!value)
            return "\"" + field.name + "\" needs " + (integer ? "an integer" : "a number") +
                   ", not \"" + text + "\"";
        // Both bounds are inclusive, and a float is compared after rounding to float, as the
        // record will hold it.
        if (field.minimum && (*value < *field.minimum || *value > *field.maximum))
            return "\"" + field.name + "\" must be " + rangeText(field) + ", not " + text;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::string canonicalFieldText(const ParameterField& field, const std::string& text)
{
    if (field.kind == FieldKind::Choice) return field.options[*choiceIndex(field, text)];
    return text;
}

std::string formatFloat(float value)
{
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same float, so 0.1f gives "0.1".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, ptr) : std::string("0");
}

// The parser has already kept the value within int, so the cast loses nothing.
int fieldInteger(const std::string& text) { return static_cast<int>(checkedNumber(text, true)); }

float fieldFloat(const std::string& text) { return static_cast<float>(checkedNumber(text, false)); }

} // namespace polyfold
