#include "app/gui/CountsOverlay.h"

#include "app/paint/TextPainting.h"

#include <QFontMetrics>
#include <QPainter>

namespace polyfold::gui {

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

CountsOverlay::CountsOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(detail::textFont());
    hide();
}

void CountsOverlay::setCounts(int shownVertexCount, int shownFaceCount)
{
    const QStringList lines = countsOverlayLines(shownVertexCount, shownFaceCount);
    if (lines == lines_) return;
    lines_ = lines;
    int width = 0;
    const QFontMetrics metrics(font());
    for (const QString& line : lines_) width = std::max(width, metrics.horizontalAdvance(line));
    setGeometry(0, 0, textLeft + width + 1, lineTops[1] + metrics.height() + 1);
    setVisible(!lines_.isEmpty());
    update();
}

void CountsOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    for (int i = 0; i < lines_.size() && i < 2; ++i) detail::drawTextCell(painter, textLeft, lineTops[i], lines_[i]);
}

} // namespace polyfold::gui
