// A temporary folder for one test, removed with its contents afterwards, and
// generated meshes written into it.
#pragma once

#include "io/MeshFileIO.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace polyfold::testing {

class TempDir {
public:
    TempDir()
    {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("polyfold-test-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // Not copyable: the first copy destroyed would delete the folder the other still uses.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::string& contents) const
    {
        // The stream is a temporary, closed at the end of this statement, so the contents are
        // written before the path is returned. Binary mode keeps line endings as given.
        std::ofstream(path_ / name, std::ios::binary) << contents;
        return file(name);
    }

    std::string writeMesh(const std::string& name, const TriangleMesh& mesh) const
    {
        MeshFileIO io;
        io.setFile(path_ / name);
        io.write(mesh);
        return file(name);
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened yields an empty string.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace polyfold::testing
