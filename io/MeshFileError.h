// The one error type of the mesh file subsystem: a file that cannot be read
// or written, or whose contents are not what its format requires. The message
// names the file, the position (line, or record for binary data) and what was
// expected, e.g. "bunny.ply2:7: expected vertex 2 z (a number), found 'x'".
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace polyfold {

class MeshFileError : public std::runtime_error {
public:
    MeshFileError(std::filesystem::path file, const std::string& message)
        : std::runtime_error(message), file_(std::move(file))
    {
    }

    // The file the error is about (as given by the caller).
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace polyfold
