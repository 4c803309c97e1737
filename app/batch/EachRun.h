// polyfold-batch --each: one script over every mesh of a list, each mesh in
// a process of its own, `jobs` at a time, into one results table.
#pragma once

#include <string>

namespace polyfold {

struct EachOptions {
    std::string list;    // a file of paths, or "-" for standard input
    std::string script;  // a file, or "-" for standard input (not both)
    std::string results = "results.csv";
    std::string out = "out";  // the root of the {out} folders
    int jobs = 0;             // 0: one per core the process may run on
    bool keepGoing = false;
};

// Runs the list and writes the table; 0 when every mesh ran, 1 when one
// failed, 2 for a usage error. Meshes whose row in an existing table says
// ok are skipped. A stopping signal ends the children, writes the table of
// the meshes finished and ends this process by the same signal.
int runEach(const EachOptions& options);

} // namespace polyfold
