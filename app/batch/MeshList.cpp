/*
 * Reads a list of mesh paths line by line and refuses a path that appears twice, compared as exact
 * text.
 */
#include "app/batch/MeshList.h"

#include "app/session/ScriptLexer.h"

#include <unordered_map>

namespace polyfold {

std::vector<std::string> readMeshList(std::istream& in)
{
    std::vector<std::string> paths;
    std::unordered_map<std::string, int> firstLine;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isCommentOrBlank(line)) continue;
        const auto [at, fresh] = firstLine.emplace(line, number);
        if (!fresh)
            throw MeshListError(number, "\"" + line + "\" is listed twice (first on line " +
                                            std::to_string(at->second) + ")");
        paths.push_back(line);
    }
    return paths;
}

} // namespace polyfold
