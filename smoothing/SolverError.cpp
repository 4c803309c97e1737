/*
 * Reports a solver failure on standard error and throws it as SolverError, the form in which
 * dvector also passes on failed allocations.
 */
#include "smoothing/SolverError.h"

#include <cstdio>
#include <new>

namespace polyfold {

void nrerror(const char* text)
{
    std::fprintf(stderr, "Numerical Recipes run-time error...\n");
    std::fprintf(stderr, "%s\n", text);
    std::fprintf(stderr, "...now exiting to system...\n");
    throw SolverError(text);
}

std::vector<double> dvector(unsigned long n)
{
    // Beyond this limit the vector would throw std::length_error, which the handler below does not
    // catch.
    if (n >= std::vector<double>().max_size()) nrerror("allocation failure in dvector()");
    try {
        return std::vector<double>(n + 1);
    } catch (const std::bad_alloc&) {
        nrerror("allocation failure in dvector()");
    }
}

} // namespace polyfold
