// Where the sparse solver writes its line per iteration: standard output
// unless the front end chooses another stream, or none (null).
#pragma once

#include <cstdio>

namespace polyfold {

void setSolverProgressStream(std::FILE* stream);
std::FILE* solverProgressStream();

} // namespace polyfold
