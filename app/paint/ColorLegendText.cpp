/*
 * Places the legend's title, units and three values around the bar, then either paints them or
 * measures the area they take. Both uses go through placedTexts and the same font, so the measured
 * area follows the painted cells when a position changes.
 */
#include "app/paint/ColorLegendText.h"

#include "app/paint/TextPainting.h"

#include <QFontMetrics>

#include <utility>
#include <vector>

namespace polyfold {

namespace {

struct PlacedText {
    QPoint topLeft;
    QString text;
};

std::vector<PlacedText> placedTexts(const ColorLegend& legend, const LegendBar& bar)
{
    if (bar.height <= 0) return {};
    const QFontMetrics metrics(detail::textFont());
    const int right = bar.left + bar.width;
    const int lineHeight = metrics.height();
    std::vector<PlacedText> texts;
    const auto above = [&](const QString& text, int line) {
        texts.push_back({{right - metrics.horizontalAdvance(text), bar.top - 6 - lineHeight * (2 - line)}, text});
    };
    above(QString::fromStdString(legend.title), 0);
    above(QString::fromStdString(legend.units), 1);
    // The mean stands at half the bar's height, wherever it lies between low and high.
    const std::pair<double, int> values[] = {
        {legend.high, bar.top}, {legend.mean, bar.top + bar.height / 2}, {legend.low, bar.top + bar.height}};
    for (const auto& [value, y] : values) {
        const QString text = legendNumber(value);
        texts.push_back({{bar.left - 8 - metrics.horizontalAdvance(text), y - lineHeight / 2}, text});
    }
    return texts;
}

} // namespace

QString legendNumber(double value) { return QString::number(value, 'g', 4); }

void paintColorLegendText(QPainter& painter, const ColorLegend& legend, const LegendBar& bar)
{
    // The painter keeps this font afterwards.
    painter.setFont(detail::textFont());
    for (const PlacedText& t : placedTexts(legend, bar)) detail::drawTextCell(painter, t.topLeft.x(), t.topLeft.y(), t.text);
}

QRect colorLegendTextArea(const ColorLegend& legend, const LegendBar& bar)
{
    const QFontMetrics metrics(detail::textFont());
    // A null rectangle adds nothing to a union, so the first text sets the area.
    QRect area;
    for (const PlacedText& t : placedTexts(legend, bar))
        area |= QRect(t.topLeft, QSize(metrics.horizontalAdvance(t.text), metrics.height()));
    return area;
}

void drawColorLegendText(QImage& image, const ColorLegend& legend, const LegendBar& bar)
{
    detail::requireFonts();
    QPainter painter(&image);
    paintColorLegendText(painter, legend, bar);
}

} // namespace polyfold
