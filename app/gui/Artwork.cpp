/*
 * Paints every picture in code with QPainter, so no image files are loaded. The toolbar images go
 * through one switch that hands a transparent pixmap to a small paint function working in whole
 * pixels. The other pictures all come from one routine that draws a single design at whatever size
 * is asked for.
 */
#include "app/gui/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace polyfold::gui {

namespace {

void paintNew(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
}

// The back of the folder is painted first and the open front over it, so the order of the two
// polygons matters.
void paintOpen(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(5, 4), QPoint(6, 5), QPoint(12, 5), QPoint(12, 13), QPoint(1, 13)}));
    p.setBrush(QColor(128, 128, 0));
    p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(12, 13), QPoint(1, 13)}));
    p.drawLine(10, 2, 13, 1);
    p.drawLine(13, 1, 14, 4);
}

void paintSave(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 128));
    // With a one-pixel outline a rectangle of width 13 at 1 covers pixels 1 to 14, and row 14 is
    // the last of the 15 rows.
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 9, 7, 5);
    p.fillRect(5, 10, 2, 3, QColor(0, 0, 128));
}

void paintAbout(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 192));
    p.drawEllipse(1, 0, 13, 11);
    p.drawPolygon(QPolygon({QPoint(4, 9), QPoint(3, 14), QPoint(8, 10)}));
    QFont font = p.font();
    // A pixel size keeps the question mark inside the bubble whatever the screen's resolution.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(1, 0, 14, 11), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap toolbarImage(ToolbarImage image)
{
    QPixmap pixmap(16, 15);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    switch (image) {
    case ToolbarImage::New: paintNew(painter); break;
    case ToolbarImage::Open: paintOpen(painter); break;
    case ToolbarImage::Save: paintSave(painter); break;
    case ToolbarImage::About: paintAbout(painter); break;
    }
    return pixmap;
}

// A small fan of triangles shaded as if lit from the top-left, drawn on a
// 48-pixel grid scaled to `size`.
QPixmap meshPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is scaled with the shape: at size 16 the factor is 1/3, and the 1.2 outline becomes
    // 0.4 pixels wide.
    painter.scale(size / 48.0, size / 48.0);
    const QPointF centre(24, 26);
    const QPointF rim[6] = {{24, 3}, {44, 15}, {44, 37}, {24, 46}, {4, 37}, {4, 15}};
    const int shades[6] = {230, 190, 140, 110, 150, 205};
    painter.setPen(QPen(QColor(40, 40, 90), 1.2));
    for (int i = 0; i < 6; ++i) {
        const int s = shades[i];
        // One shade gives a bluish colour: 230 becomes (115, 172, 230) and 110 becomes (55, 82,
        // 110).
        painter.setBrush(QColor(s / 2, s * 3 / 4, s));
        QPainterPath path;
        path.moveTo(centre);
        path.lineTo(rim[i]);
        // The modulo closes the fan, since triangle 5 runs from rim[5] back to rim[0].
        path.lineTo(rim[(i + 1) % 6]);
        path.closeSubpath();
        painter.drawPath(path);
    }
    return pixmap;
}

QPixmap aboutPicture() { return meshPicture(48); }

QIcon applicationIcon()
{
    QIcon icon;
    // Each size is painted afresh instead of being scaled from one bitmap, which keeps small icons
    // sharper.
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(meshPicture(size));
    return icon;
}

} // namespace polyfold::gui
