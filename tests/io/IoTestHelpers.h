// Temporary folders and small file helpers for the io tests.
#pragma once

#include "io/MeshFileIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace polyfold::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "polyfold-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (info) name += std::string("-") + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `contents` to a file of that name and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& contents) const
    {
        const std::filesystem::path p = path_ / name;
        std::ofstream out(p, std::ios::binary);
        out << contents;
        return p;
    }

    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string readFileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads a file through MeshFileIO (extension from the name).
inline TriangleMesh readMesh(const std::filesystem::path& p)
{
    MeshFileIO io;
    io.setFile(p);
    TriangleMesh mesh;
    io.read(mesh);
    return mesh;
}

inline void writeMesh(const TriangleMesh& mesh, const std::filesystem::path& p)
{
    MeshFileIO io;
    io.setFile(p);
    io.write(mesh);
}

// The message of the MeshFileError that `f` throws, or "(no error)".
template <typename F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const MeshFileError& e) {
        return e.what();
    }
    return "(no error)";
}

// Runs `body` in a forked child and returns its exit status (-1 when it did
// not exit normally). With `asUnprivileged`, a child of root first becomes
// the user nobody, so that permission checks apply as for any user.
inline int runInChild(const std::function<int()>& body, bool asUnprivileged)
{
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asUnprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(120);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace polyfold::testing
