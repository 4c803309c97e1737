/*
 * Names the columns of the results table and converts between rows and CSV text. One list of
 * reserved names serves both to build the full column list and to recognise record names that
 * would clash with it. csvLine quotes only the cells that need it, and parseCsv takes such text
 * apart again in one pass.
 */
#include "app/session/ResultTable.h"

#include "app/session/MeshReport.h"

#include <algorithm>

namespace polyfold {

namespace {

std::vector<std::string> reservedColumns()
{
    std::vector<std::string> names(std::begin(resultFixedColumns), std::end(resultFixedColumns));
    for (const auto& [name, value] : infoColumns(MeshInfo{})) names.push_back(name);
    return names;
}

} // namespace

std::vector<std::string> resultColumns(const std::vector<std::string>& recordNames)
{
    std::vector<std::string> names = reservedColumns();
    names.insert(names.end(), recordNames.begin(), recordNames.end());
    return names;
}

bool isReservedColumn(const std::string& name)
{
    // Built once, on the first call, as the list does not depend on any document.
    static const std::vector<std::string> names = reservedColumns();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string csvLine(const std::vector<std::string>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        const std::string& cell = cells[i];
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            out += cell;
            continue;
        }
        out += '"';
        for (char c : cell) {
            // The cell a"b,c is written as "a""b,c".
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + '\n';
}

std::vector<std::vector<std::string>> parseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                // Inside quotes commas and line ends are data, so one record may span several
                // lines.
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                // Skips the second quote of the pair, which would otherwise close the field.
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            if (!cell.empty() && cell.back() == '\r') cell.pop_back();
            record.push_back(std::move(cell));
            cell.clear();
            records.push_back(std::move(record));
            record.clear();
        } else {
            cell += c;
        }
    }
    // Whatever is still in `cell` or `record` had no line end and is dropped.
    return records;
}

} // namespace polyfold
