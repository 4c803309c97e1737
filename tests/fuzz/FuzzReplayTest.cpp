// Every fuzz target on its seeds and on the inputs that once broke it (kept
// under tests/fuzz/regressions/TARGET/), in every build, the sanitizer build
// included.
#include "tests/fuzz/FuzzBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace polyfold;

namespace {

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndKeptInputsPass)
{
    const std::string target = GetParam();
    std::vector<std::string> inputs = fuzz::seedsOf(target);
    ASSERT_FALSE(inputs.empty());
    const std::filesystem::path kept = std::filesystem::path(POLYFOLD_FUZZ_REGRESSIONS) / target;
    if (std::filesystem::is_directory(kept))
        for (const auto& entry : std::filesystem::directory_iterator(kept)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            inputs.push_back(bytes.str());
        }
    ::testing::internal::CaptureStdout();
    for (const std::string& input : inputs)
        fuzz::runTarget(target, reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    ::testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::targetNames()),
                         [](const auto& info) { return info.param; });

// A kept input in a folder that names no target would never be replayed.
TEST(FuzzRegressions, EveryFolderNamesATarget)
{
    const std::vector<std::string>& names = fuzz::targetNames();
    for (const auto& entry : std::filesystem::directory_iterator(POLYFOLD_FUZZ_REGRESSIONS)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        EXPECT_NE(std::find(names.begin(), names.end(), folder), names.end()) << folder << " is not a fuzz target";
    }
}

} // namespace
