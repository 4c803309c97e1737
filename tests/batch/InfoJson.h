// The `info` lines of a batch run as key-value maps: each value's JSON text
// ("320", "true", "null", "[1,2,3]"), so a test compares whole values, never
// a substring ("liveFaces":320 must not match 3200).
#pragma once

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace polyfold::testing {

using InfoValues = std::map<std::string, std::string>;

// One flat JSON object; nested arrays stay one value. Empty for a line that
// is not an object.
inline InfoValues parseInfoLine(const std::string& line)
{
    InfoValues values;
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return values;
    std::size_t i = 1;
    while (i < line.size() - 1) {
        const std::size_t keyStart = line.find('"', i);
        const std::size_t keyEnd = line.find('"', keyStart + 1);
        if (keyStart == std::string::npos || keyEnd == std::string::npos || line[keyEnd + 1] != ':') return {};
        std::size_t end = keyEnd + 2;
        int depth = 0;
        while (end < line.size() - 1 && (depth > 0 || line[end] != ',')) {
            depth += line[end] == '[' || line[end] == '{';
            depth -= line[end] == ']' || line[end] == '}';
            ++end;
        }
        values[line.substr(keyStart + 1, keyEnd - keyStart - 1)] = line.substr(keyEnd + 2, end - keyEnd - 2);
        i = end + 1;
    }
    return values;
}

// Every line of `out` that is a JSON object, in order.
inline std::vector<InfoValues> infoLines(const std::string& out)
{
    std::vector<InfoValues> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(parseInfoLine(line));
    return lines;
}

// The last object printed; empty when there is none.
inline InfoValues lastInfo(const std::string& out)
{
    const std::vector<InfoValues> lines = infoLines(out);
    return lines.empty() ? InfoValues{} : lines.back();
}

} // namespace polyfold::testing
