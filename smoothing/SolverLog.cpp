/*
 * Keeps the solver's progress stream in one atomic pointer, initially stdout, that setter and
 * getter share across threads.
 */
#include "smoothing/SolverLog.h"

#include <atomic>

namespace polyfold {

namespace {

std::atomic<std::FILE*>& progressStream()
{
    static std::atomic<std::FILE*> stream{stdout};
    return stream;
}

} // namespace

void setSolverProgressStream(std::FILE* stream) { progressStream().store(stream); }

std::FILE* solverProgressStream() { return progressStream().load(); }

} // namespace polyfold
