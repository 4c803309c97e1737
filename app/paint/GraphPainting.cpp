/*
 * Paints a histogram from the layout its GraphModel computes for the wanted size, and writes the
 * model's bins as text. renderGraphImage is paintGraph on a fresh image, while writeGraphCsv reads
 * the model directly and needs no layout.
 */
#include "app/paint/GraphPainting.h"

#include "app/paint/TextPainting.h"
#include "io/FileAccess.h"

#include <cstdio>
#include <string>

namespace polyfold {

void paintGraph(QPainter& painter, const GraphModel& model, QSize size)
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const GraphPicture picture = model.layout(size.width(), size.height());
    // Asked for only when there is text, so a picture without texts needs no fonts; a throw here
    // comes before the painter's state is saved.
    if (!picture.texts.empty()) detail::requireFonts();
    painter.save();
    painter.setFont(detail::textFont());
    for (const GraphText& t : picture.texts) detail::drawTextCell(painter, t.x, t.y, QString::fromStdString(t.text));
    for (const GraphBar& bar : picture.bars)
        if (bar.height > 0)
            painter.fillRect(QRect(bar.x, bar.yBottom - bar.height + 1, 1, bar.height),
                             QColor(bar.red, bar.green, bar.blue));
    painter.restore();
}

QImage renderGraphImage(const GraphModel& model, QSize size)
{
    // The new image's pixels are uninitialised until paintGraph fills the background.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintGraph(painter, model, size);
    return image;
}

void writeGraphCsv(const GraphModel& model, const std::filesystem::path& path)
{
    std::string text;
    // The longest statistics line takes about 152 characters: 45 fixed, 11 for the int and 24 for
    // each of four doubles.
    char line[256];
    std::snprintf(line, sizeof line, "# values=%d mean=%.17g deviation=%.17g clipMin=%.17g clipMax=%.17g\n",
                  model.valueCount, model.mean, model.deviation, model.clipMin, model.clipMax);
    text += line;
    text += "bin,lowerEdge,count\n";
    for (int i = 0; i < model.binCount; ++i) {
        std::snprintf(line, sizeof line, "%d,%.17g,%d\n", i, model.binLowerEdges[i], model.binCounts[i]);
        text += line;
    }
    io::writeFileSafely(path, text, {.kind = "CSV file"});
}

} // namespace polyfold
