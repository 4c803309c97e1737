/*
 * Keeps the count lines and sizes the widget to fit them, showing it only while there is a line to
 * paint.
 */
#include "app/gui/CountsOverlay.h"

#include "app/paint/CountsOverlayText.h"

#include <QPainter>

namespace polyfold::gui {

CountsOverlay::CountsOverlay(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass to the view below, so a drag may start on top of the counts.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CountsOverlay::setCounts(int shownVertexCount, int shownFaceCount)
{
    const QStringList lines = countsOverlayLines(shownVertexCount, shownFaceCount);
    if (lines == lines_) return;
    lines_ = lines;
    setGeometry(QRect(QPoint(0, 0), countsOverlaySize(lines_)));
    setVisible(!lines_.isEmpty());
    update();
}

void CountsOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCountsOverlay(painter, lines_);
}

} // namespace polyfold::gui
