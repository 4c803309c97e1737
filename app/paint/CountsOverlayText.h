// The vertex and face counts the view writes over its picture: the same
// lines and places for the desktop view and for headless images.
#pragma once

#include <QPainter>
#include <QSize>
#include <QStringList>

namespace polyfold {

// "Vertex:" and the vertex count, "Face  :" and the face count (no digits
// for 0 faces); no lines at all for 0 vertices.
QStringList countsOverlayLines(int shownVertexCount, int shownFaceCount);

// Paints the lines at (8, 8) and (8, 25) from the top-left, black on white.
void paintCountsOverlay(QPainter& painter, const QStringList& lines);

// The area the painted lines cover, from the top-left corner.
QSize countsOverlaySize(const QStringList& lines);

} // namespace polyfold
