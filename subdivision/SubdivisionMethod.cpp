#include "subdivision/SubdivisionMethod.h"

namespace polyfold {

void subdivideByMethod(Subdivider& subdivider, std::string_view method)
{
    if (method == "Loop")
        subdivider.subdivideLoop();
    else if (method == "Modified butterfly")
        subdivider.subdivideButterfly();
    else if (method == "Normal averaging(angle)")
        subdivider.subdivideNormalAveraging();
    else
        subdivider.subdivideLinear();
}

} // namespace polyfold
