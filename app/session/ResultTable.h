// The table of a run over many meshes, one row per mesh: the input, its
// status (ok or failed), the message (the failing lines and warnings), wall
// time and peak memory, the `info` summary at the end of the script, then
// the values its `record` lines took. Written as CSV (RFC 4180: a field with
// a comma, a double quote or a line break is quoted, quotes doubled).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace polyfold {

// The columns every table starts with.
inline constexpr const char* resultFixedColumns[] = {"input", "status", "message", "wallSeconds",
                                                     "peakMemoryKiB"};

// The fixed columns, the info columns, then the recorded names.
std::vector<std::string> resultColumns(const std::vector<std::string>& recordNames);

// True when `name` is one of the fixed or info columns.
bool isReservedColumn(const std::string& name);

// One CSV record ending in '\n'.
std::string csvLine(const std::vector<std::string>& cells);

// The complete records of a CSV text; a last record cut short (no line end,
// or an open quote) is left out.
std::vector<std::vector<std::string>> parseCsv(std::string_view text);

} // namespace polyfold
