/*
 * Looks up, by mode number, which steps to rerun and which histogram goes with them. The table is
 * built on the first call and rows are handed out as copies, so callers cannot alter it.
 */
#include "app/core/SceneTable.h"

#include <map>

namespace polyfold {

std::optional<SceneRecompute> sceneRecompute(int mode)
{
    constexpr unsigned N = VertexNormalsStep, F = FaceNormalsStep, C = CurvatureStep, E = EdgeCurvatureStep;
    using Field = CurvatureField;
    auto row = [](unsigned steps, std::optional<CurvatureField> histogram = std::nullopt, bool edges = false) {
        return SceneRecompute{steps, histogram, edges};
    };
    static const std::map<int, SceneRecompute> table = {
        {1, row(N)},
        {2, row(F)},
        {3, row(N)},
        {5, row(N | C)},
        {6, row(0)},
        {7, row(0)},
        {10, row(N | C, Field::Max)},
        {12, row(N | F)},
        {14, row(N | C)},
        {15, row(N | C)},
        {16, row(N | C)},
        {17, row(N | C, Field::Total)},
        {18, row(N | C, Field::Mean)},
        {19, row(N | C, Field::Gauss)},
        {20, row(N | C, Field::Min)},
        {21, row(0)},
        {22, row(F | E, std::nullopt, true)},
        {23, row(N)},
        {24, row(0)},
        {25, row(0)},
        {26, row(0)},
        {28, row(0)},
        {29, row(0)},
        {30, row(0)},
    };
    // A missing mode differs from a row without steps: mode 4 returns nothing, while mode 6
    // returns a row whose steps are 0.
    const auto it = table.find(mode);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

} // namespace polyfold
