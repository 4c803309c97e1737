/*
 * Turns the two counts into text lines, then either paints those lines or measures the area they
 * need. Painting and measuring share one font and one set of offsets, so a change to either must
 * keep both in step.
 */
#include "app/paint/CountsOverlayText.h"

#include "app/paint/TextPainting.h"

#include <QFontMetrics>

#include <algorithm>

namespace polyfold {

namespace {

constexpr int textLeft = 8;
constexpr int lineTops[2] = {8, 25};

} // namespace

QStringList countsOverlayLines(int shownVertexCount, int shownFaceCount)
{
    if (shownVertexCount == 0) return {};
    const QString faces = shownFaceCount == 0 ? QString() : QString::number(shownFaceCount);
    return {QStringLiteral("Vertex:") + QString::number(shownVertexCount), QStringLiteral("Face  :") + faces};
}

void paintCountsOverlay(QPainter& painter, const QStringList& lines)
{
    painter.setFont(detail::textFont());
    for (int i = 0; i < lines.size() && i < 2; ++i) detail::drawTextCell(painter, textLeft, lineTops[i], lines[i]);
}

QSize countsOverlaySize(const QStringList& lines)
{
    const QFontMetrics metrics(detail::textFont());
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // The 1 leaves a spare pixel past the last cell. An empty list still gives a non-empty size.
    return {textLeft + width + 1, lineTops[1] + metrics.height() + 1};
}

} // namespace polyfold
