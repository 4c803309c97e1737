// Strong and weak curvature thresholds for feature marks, hysteresis style
// (Canny 1986), with the histogram variant picking them at quantiles.
#include "features/MarkThresholds.h"

#include <algorithm>
#include <limits>

namespace polyfold {

namespace {

bool marksMatch(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return mesh.ridgeMark.size() == n && mesh.ravineMark.size() == n &&
           mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n;
}

// The values of one sign, as floats, in no particular order.
std::vector<float> valuesOfSign(std::span<const double> values, bool positive)
{
    std::vector<float> out;
    for (double v : values)
        if (positive ? v > 0.0 : v < 0.0) out.push_back(static_cast<float>(v));
    return out;
}

// The element at the truncated position `fraction` of the way through the
// ascending order of `values`, which must not be empty; reorders `values`.
float quantile(std::vector<float>& values, float fraction)
{
    const int last = static_cast<int>(values.size()) - 1;
    const int at = std::clamp(static_cast<int>(static_cast<float>(last) * fraction), 0, last);
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

} // namespace

void thresholdMarksConstant(TriangleMesh& mesh, float threshold)
{
    if (!marksMatch(mesh)) return;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (!(mesh.maxCurvature[v] > threshold)) mesh.ridgeMark[v] = 0;
        if (!(mesh.minCurvature[v] < -threshold)) mesh.ravineMark[v] = 0;
    }
}

WeakThresholds thresholdMarksByHistogram(TriangleMesh& mesh, const HistogramFractions& fractions)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (!marksMatch(mesh)) return {};
    std::vector<float> positive = valuesOfSign(mesh.maxCurvature, true);
    std::vector<float> negative = valuesOfSign(mesh.minCurvature, false);

    const float strongRidge = positive.empty() ? infinity : quantile(positive, fractions.strong);
    const float strongRavine = negative.empty() ? -infinity : quantile(negative, 1.0f - fractions.strong);
    WeakThresholds weak;
    weak.ridge = positive.empty() ? infinity : quantile(positive, fractions.weak);
    weak.ravine = negative.empty() ? -infinity : quantile(negative, 1.0f - fractions.weak);

    if (mesh.vertexKind.size() != mesh.ridgeMark.size()) return weak;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexKind[v] != VertexKind::Interior) continue;
        if (!(mesh.maxCurvature[v] > strongRidge)) mesh.ridgeMark[v] = 0;
        if (!(mesh.minCurvature[v] < strongRavine)) mesh.ravineMark[v] = 0;
    }
    return weak;
}

WeakThresholds applyThresholdRule(TriangleMesh& mesh, const ThresholdOptions& options)
{
    switch (options.rule) {
    case ThresholdRule::None:
        thresholdMarksConstant(mesh, 0.0f);
        return {0.0, 0.0};
    case ThresholdRule::Constant:
        thresholdMarksConstant(mesh, options.constant);
        return {options.constant, options.constant};
    case ThresholdRule::Histogram:
        break;
    }
    return thresholdMarksByHistogram(mesh, options.fractions);
}

} // namespace polyfold
