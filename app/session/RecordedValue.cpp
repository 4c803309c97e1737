/*
 * Turns the words of a `record` line into a request, and a request into table text. parseRecord
 * checks the name, source and statistic without a document, so a wrong line can be found before a
 * mesh is loaded. The request then leads to infoValue for an info column, or to attributeStatistic
 * for the values of an attribute. In the resulting text an empty string means that there is no
 * value to show.
 */
#include "app/session/RecordedValue.h"

#include "app/session/ResultTable.h"
#include "app/session/Session.h"

#include <cmath>
#include <limits>

namespace polyfold {

namespace {

// The words are matched exactly, so "Mean" is unknown. Info has no entry because the info.KEY form
// selects it. A new entry must also go into `usage` and into the error text at the end of
// parseRecord, which spell the words out.
constexpr std::pair<const char*, RecordStatistic> statistics[] = {{"mean", RecordStatistic::Mean},
                                                                  {"min", RecordStatistic::Min},
                                                                  {"max", RecordStatistic::Max},
                                                                  {"sum", RecordStatistic::Sum},
                                                                  {"count", RecordStatistic::Count}};

const char* const usage = "usage: record NAME ATTRIBUTE mean|min|max|sum|count, or record NAME info.KEY";

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

std::string infoKeys()
{
    std::string keys;
    for (const auto& [name, value] : infoColumns(MeshInfo{})) keys += (keys.empty() ? "" : ", ") + name;
    return keys;
}

std::string numberText(double value) { return std::isfinite(value) ? jsonNumber(value) : ""; }

// Sum, min and max in element order; a NaN anywhere makes min and max NaN.
template <typename Value>
std::string statisticOf(const Value* values, std::size_t rows, RecordStatistic statistic)
{
    // Integers are added as long long, not double, so the text stays a whole number: 1, 2, 3 gives
    // "6". With no rows the sum is 0, not empty text.
    if (statistic == RecordStatistic::Sum && std::is_integral_v<Value>) {
        long long sum = 0;
        for (std::size_t i = 0; i < rows; ++i) sum += values[i];
        return std::to_string(sum);
    }
    if (statistic == RecordStatistic::Sum || statistic == RecordStatistic::Mean) {
        double sum = 0.0;
        for (std::size_t i = 0; i < rows; ++i) sum += static_cast<double>(values[i]);
        if (statistic == RecordStatistic::Sum) return numberText(sum);
        // Integer attributes get a fractional mean too: 1 and 2 give 1.5. Testing for no rows
        // first avoids dividing 0 by 0.
        return rows == 0 ? "" : numberText(sum / static_cast<double>(rows));
    }
    if (rows == 0) return "";
    Value best = values[0];
    for (std::size_t i = 1; i < rows; ++i) {
        const Value v = values[i];
        // Comparisons with NaN are false, so without this test the result would depend on where
        // the NaN stands. A single NaN row skips the loop and becomes empty text in numberText.
        if constexpr (!std::is_integral_v<Value>)
            if (std::isnan(v) || std::isnan(best)) return "";
        if (statistic == RecordStatistic::Min ? v < best : v > best) best = v;
    }
    if constexpr (std::is_integral_v<Value>)
        return std::to_string(best);
    else
        return numberText(static_cast<double>(best));
}

} // namespace

RecordRequest parseRecord(const std::vector<std::string>& words)
{
    if (words.size() != 3 && words.size() != 4) throw SessionError(usage);
    RecordRequest request;
    request.name = words[1];
    for (char c : request.name)
        if (!isNameCharacter(c))
            throw SessionError("record: the name \"" + request.name +
                               "\" may hold only letters, digits, '_', '-' and '.'");
    if (isReservedColumn(request.name))
        throw SessionError("record: \"" + request.name + "\" is a column of every results table; choose another name");
    const std::string& source = words[2];
    if (words.size() == 3) {
        if (source.rfind("info.", 0) != 0) throw SessionError(usage);
        request.source = source.substr(5);
        // A default summary is enough here, since the lookup only has to find the column name; its
        // value is ignored.
        if (!infoValue(MeshInfo{}, request.source))
            throw SessionError("record: unknown info key \"" + request.source + "\"; known: " + infoKeys());
        // The statistic keeps its default, Info, by which Session::record tells this form from an
        // attribute.
        return request;
    }
    if (!attributeRow(source))
        throw SessionError("record: unknown attribute \"" + source + "\"; known: " + attributeNames());
    request.source = source;
    for (const auto& [text, statistic] : statistics)
        if (words[3] == text) {
            request.statistic = statistic;
            return request;
        }
    throw SessionError("record: unknown statistic \"" + words[3] + "\"; known: mean, min, max, sum, count");
}

std::string attributeStatistic(const AttributeRow& row, const AttributeData& data, RecordStatistic statistic)
{
    // Comes before the column check because the number of rows does not depend on the values per
    // element.
    if (statistic == RecordStatistic::Count) return std::to_string(data.rows);
    if (data.columns != 1)
        throw SessionError(std::string("record: ") + row.name + " has " + std::to_string(data.columns) +
                           " values per element; mean, min, max and sum take one (count takes any)");
    switch (data.type) {
    case AttributeType::Float32: return statisticOf(static_cast<const float*>(data.values), data.rows, statistic);
    case AttributeType::Float64: return statisticOf(static_cast<const double*>(data.values), data.rows, statistic);
    case AttributeType::Int32: return statisticOf(static_cast<const int*>(data.values), data.rows, statistic);
    }
    return "";
}

std::optional<std::string> infoValue(const MeshInfo& info, const std::string& key)
{
    for (const auto& [name, value] : infoColumns(info))
        if (name == key) return value;
    return std::nullopt;
}

} // namespace polyfold
