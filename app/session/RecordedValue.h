// The script command `record`: a named value taken from the document when
// the line runs, for the results table of a run over many meshes:
//   record NAME ATTRIBUTE mean|min|max|sum|count
//   record NAME info.KEY
// The statistics run over every row `export` writes for the attribute, in
// element order (mean, min, max and sum over attributes of one value per
// element; count, the number of rows, over any); KEY is one of the table's
// info columns.
#pragma once

#include "app/core/AttributeTable.h"
#include "app/session/MeshReport.h"

#include <optional>
#include <string>
#include <vector>

namespace polyfold {

enum class RecordStatistic { Mean, Min, Max, Sum, Count, Info };

struct RecordRequest {
    std::string name;
    // The attribute, or the info column.
    std::string source;
    RecordStatistic statistic = RecordStatistic::Info;
};

// A value as table text: integers as integers, other numbers with 17
// significant digits; empty when there is none (no rows for mean, min or
// max, a result that is not finite, an info value the document lacks).
struct RecordedValue {
    std::string name;
    std::string value;
};

// The request of a `record` line's words; SessionError when the line is not
// one (a name that is not letters, digits, '_', '-' and '.', or names a
// column every table has; an unknown statistic, attribute or info key).
RecordRequest parseRecord(const std::vector<std::string>& words);

// A statistic of an attribute's values; SessionError for mean, min, max or
// sum of an attribute with several values per element.
std::string attributeStatistic(const AttributeRow& row, const AttributeData& data, RecordStatistic statistic);

// The info column `key` of a summary; nothing for an unknown key.
std::optional<std::string> infoValue(const MeshInfo& info, const std::string& key);

} // namespace polyfold
