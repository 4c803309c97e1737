// Runs the polyfold-batch executable on a script and captures what it says.
#pragma once

#include "tests/app_core/TempFiles.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace polyfold::testing {

struct BatchResult {
    // Stays -1 when the shell did not exit normally, so it matches none of the codes 0, 1 and 2
    // that the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The lines of a run's output, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline BatchResult runBatch(const TempDir& dir, const std::string& script, const std::string& flags = "")
{
    const std::string scriptPath = dir.write("script.txt", script);
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    // The cd makes relative names in a script land in the temporary directory. The flags go in
    // unquoted, so the shell splits them at spaces into separate options.
    const std::string command = std::string("cd '") + dir.file("") + "' && '" POLYFOLD_BATCH_EXE "' " + flags +
                                " script.txt > '" + outPath + "' 2> '" + errPath + "'";
    const int status = std::system(command.c_str());
    BatchResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

// The numbers of `key` in an `info` line: one for a number, three for a box
// corner or an extent, none for null.
inline std::vector<double> infoNumbers(const std::string& line, const std::string& key)
{
    std::vector<double> values;
    const std::size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return values;
    std::size_t p = at + key.size() + 3;
    const bool array = line[p] == '[';
    if (array) ++p;
    while (p < line.size() && line[p] != 'n') {
        std::size_t used = 0;
        values.push_back(std::stod(line.substr(p), &used));
        p += used;
        if (!array || line[p] != ',') break;
        ++p;
    }
    return values;
}

} // namespace polyfold::testing
