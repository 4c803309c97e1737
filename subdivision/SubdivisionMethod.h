// Runs the subdivision scheme named by the subdivision dialog's method text.
#pragma once

#include "subdivision/Subdivider.h"

#include <string_view>

namespace polyfold {

// "Loop", "Modified butterfly" and "Normal averaging(angle)" run those
// schemes; any other text (the list's "Linear") runs linear subdivision.
void subdivideByMethod(Subdivider& subdivider, std::string_view method);

} // namespace polyfold
