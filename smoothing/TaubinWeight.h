// Edge weights of Taubin smoothing.
#pragma once

namespace polyfold {

enum class TaubinWeight : int { Uniform = 0, InverseDistance = 1, Cotangent = 2 };

} // namespace polyfold
