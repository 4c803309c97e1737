/*
 * Turns the command line into one options struct in a single left-to-right pass, then checks the
 * combination. Flags set the mode, store a value or do both, and numbers go through helpers that
 * reject trailing characters. A repeated flag overwrites the earlier one and the last mode flag
 * wins, so "--list --floor" ends in floor mode. Required flags depend on the mode.
 */
#include "bench/tool/BenchOptions.h"

#include <stdexcept>

namespace polyfold::bench {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be local to this file.
const std::string_view usageText =
    "usage: polyfold-bench --op OP[,OP...]|all --mesh MESH [--repeat R] [--rate X]\n"
    "                      [--out FILE] [--save FILE]\n"
    "       polyfold-bench --list\n"
    "       polyfold-bench --distance A B\n"
    "       polyfold-bench --mesh MESH --export FILE [--order file|locality]\n"
    "       polyfold-bench --mesh MESH --floor\n"
    "MESH: a mesh file, sphere100k, sphere1m, or loop:FILE (FILE refined once by Loop; loop:loop:FILE twice).\n"
    "POLYFOLD_THREADS sets the thread count (unset: OMP_NUM_THREADS, else every core).\n";

namespace {

int parseInt(const std::string& flag, const std::string& text)
{
    // Receives the number of characters read: "12x" gives 12 with used = 2, not 3, and is
    // rejected.
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size() || value < 1) throw std::invalid_argument(flag + " needs a positive integer");
    return value;
}

float parseFloat(const std::string& flag, const std::string& text)
{
    std::size_t used = 0;
    const float value = std::stof(text, &used);
    if (used != text.size()) throw std::invalid_argument(flag + " needs a number");
    return value;
}

} // namespace

BenchOptions parseOptions(int argc, char** argv)
{
    BenchOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Advances the loop's own index, so the value is not read again as a flag. Call it once
        // per expected value; text starting with "--" is accepted too.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--op") o.op = value();
        else if (flag == "--mesh") o.mesh = value();
        else if (flag == "--repeat") o.repeat = parseInt(flag, value());
        else if (flag == "--rate") o.rate = parseFloat(flag, value());
        else if (flag == "--out") o.out = value();
        else if (flag == "--save") o.save = value();
        else if (flag == "--export") {
            o.mode = BenchMode::Export;
            o.exportTo = value();
        } else if (flag == "--order") {
            const std::string order = value();
            if (order != "file" && order != "locality") throw std::invalid_argument("--order takes file or locality");
            o.localityOrder = order == "locality";
        } else if (flag == "--floor") o.mode = BenchMode::Floor;
        else if (flag == "--list") o.mode = BenchMode::List;
        else if (flag == "--distance") {
            o.mode = BenchMode::Distance;
            // The two calls consume A and then B, so their order matters.
            o.first = value();
            o.second = value();
        } else throw std::invalid_argument("unknown argument " + flag);
    }
    // Checked after the loop so that flags can come in any order. List and Distance need neither
    // flag.
    if (o.mode == BenchMode::Run && (o.op.empty() || o.mesh.empty()))
        throw std::invalid_argument("--op and --mesh are required");
    if ((o.mode == BenchMode::Export || o.mode == BenchMode::Floor) && o.mesh.empty())
        throw std::invalid_argument("--export and --floor need --mesh");
    return o;
}

} // namespace polyfold::bench
