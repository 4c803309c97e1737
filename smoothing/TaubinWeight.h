// Edge weights of Taubin smoothing; any value other than 0 and 1 acts as Cotangent.
#pragma once

namespace polyfold {

enum TaubinWeight : int { Uniform = 0, InverseDistance = 1, Cotangent = 2 };

} // namespace polyfold
