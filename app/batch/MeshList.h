// The list of meshes for --each: one path a line; blank lines and lines
// starting with # are skipped, a line's ending "\r" dropped.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace polyfold {

class MeshListError : public std::runtime_error {
public:
    MeshListError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

// The paths in list order; MeshListError for a path listed twice.
std::vector<std::string> readMeshList(std::istream& in);

} // namespace polyfold
