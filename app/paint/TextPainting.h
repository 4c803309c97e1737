// Black text on a white cell at a top-left position, as the window's plain
// text output draws it.
#pragma once

#include <QPainter>
#include <QString>

namespace polyfold::detail {

// Throws PaintError when there is no QGuiApplication to provide fonts.
void requireFonts();
// The font of the view's and the graph's texts: 13 pixels high.
QFont textFont();
void drawTextCell(QPainter& painter, int x, int y, const QString& text);

} // namespace polyfold::detail
