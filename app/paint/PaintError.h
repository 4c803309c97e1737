// Failure of an image or file output, with the path and what went wrong.
#pragma once

#include <stdexcept>

namespace polyfold {

class PaintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace polyfold
