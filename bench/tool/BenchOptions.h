// Command line of polyfold-bench.
#pragma once

#include <string>
#include <string_view>

namespace polyfold::bench {

enum class BenchMode { Run, List, Distance, Export, Floor };

struct BenchOptions {
    BenchMode mode = BenchMode::Run;
    std::string op;       // --op: one name, names joined by commas, or "all"
    std::string mesh;     // --mesh: a file, "sphere100k", "sphere1m", or "loop:FILE" (FILE refined once by Loop, once more per further "loop:")
    int repeat = 5;       // --repeat, at least 1
    float rate = 0.9f;    // --rate: decimation, fraction of the used vertices removed
    std::string out;      // --out: the result line goes there instead of stdout
    std::string save;     // --save: the last repetition's mesh, in file coordinates
    std::string exportTo; // --export: write the loaded mesh and stop
    bool localityOrder = false;  // --order locality: --export renumbers the vertices breadth-first
    std::string first;    // --distance A B
    std::string second;
};

// Throws std::invalid_argument naming the offending argument.
BenchOptions parseOptions(int argc, char** argv);

extern const std::string_view usageText;

} // namespace polyfold::bench
