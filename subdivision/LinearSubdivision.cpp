// Linear (midpoint) subdivision: old vertices stay, each edge gets its midpoint.
#include "subdivision/Subdivider.h"

namespace polyfold {

void Subdivider::subdivideLinear()
{
    if (mesh == nullptr) return;
    buildRefinement();
    copyOldVertices();
    placeMidpoints();
    installRefinement();
}

} // namespace polyfold
