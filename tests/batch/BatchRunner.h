// Runs the polyfold-batch executable on a script and captures what it says.
#pragma once

#include "tests/app_core/TempFiles.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace polyfold::testing {

struct BatchResult {
    // Stays -1 when the shell did not exit normally, so it matches none of the codes 0, 1 and 2
    // that the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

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

} // namespace polyfold::testing
