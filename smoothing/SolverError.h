// Run-time errors of the sparse solver. The report goes to standard error as
// three lines; the error then travels as an exception so that the command
// that started the solve ends, not the program.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace polyfold {

class SolverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes "Numerical Recipes run-time error...", the text and
// "...now exiting to system..." to standard error, then throws SolverError(text).
[[noreturn]] void nrerror(const char* text);

// A vector of n + 1 doubles, used from index 1; nrerror when it cannot be allocated.
std::vector<double> dvector(unsigned long n);

} // namespace polyfold
