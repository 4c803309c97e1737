// Locations of test inputs: the shared real meshes (which may be absent) and
// the project's own samples.
#pragma once

#include <filesystem>
#include <string>

namespace polyfold::testing {

inline std::filesystem::path sharedDataDir() { return POLYFOLD_SHARED_DATA; }
inline std::filesystem::path samplesDir() { return POLYFOLD_SAMPLES; }

// Path of a shared mesh, or an empty path when the shared folder is absent.
inline std::filesystem::path sharedMesh(const std::string& name)
{
    const std::filesystem::path p = sharedDataDir() / name;
    return std::filesystem::exists(p) ? p : std::filesystem::path{};
}

} // namespace polyfold::testing

// Skips the current test when a shared mesh is not available.
#define POLYFOLD_REQUIRE_SHARED(variable, name)                                      \
    const std::filesystem::path variable = ::polyfold::testing::sharedMesh(name);    \
    if (variable.empty()) GTEST_SKIP() << "shared mesh " << (name) << " not available"
