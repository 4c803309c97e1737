/*
 * Supplies the one font and the one way of drawing text that the overlay and the graph share, with
 * a check to run before either touches fonts.
 */
#include "app/paint/TextPainting.h"

#include "app/paint/PaintError.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace polyfold::detail {

void requireFonts()
{
    // A plain QCoreApplication fails the cast too, so it throws just like no application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw PaintError("painting text needs a QGuiApplication (QT_QPA_PLATFORM=offscreen works without a display)");
}

QFont textFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

void drawTextCell(QPainter& painter, int x, int y, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(cell, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace polyfold::detail
