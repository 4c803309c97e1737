// Reads ahead in loops whose elements reach into scattered places of large
// arrays (a vertex's fan faces, an edge's face across): the element some
// steps ahead asks for its lines while the current one is computed, so that
// their cache misses overlap instead of following one another.
#pragma once

#include "mesh/Prefetch.h"

namespace polyfold {

// How many elements ahead the loops fetch.
inline constexpr int kFetchAhead = 8;

} // namespace polyfold
