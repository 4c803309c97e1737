// One libFuzzer target; POLYFOLD_FUZZ_TARGET names which ("read_ply2", ...).
// An empty corpus folder given on the command line is first filled with the
// target's seeds.
#include "tests/fuzz/FuzzBodies.h"

#include <filesystem>
#include <fstream>

namespace {

const std::string kTarget = POLYFOLD_FUZZ_TARGET;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path folder = (*argv)[i];
        std::error_code ec;
        if ((*argv)[i][0] == '-' || !std::filesystem::is_directory(folder, ec) || !std::filesystem::is_empty(folder, ec))
            continue;
        int n = 0;
        for (const std::string& seed : polyfold::fuzz::seedsOf(kTarget))
            std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    polyfold::fuzz::runTarget(kTarget, data, size);
    return 0;
}
