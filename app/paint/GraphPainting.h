// The histogram picture of a GraphModel, painted with Qt, and its bins as a
// CSV file. Painting text needs a QGuiApplication (the "offscreen" platform
// is enough without a display); without one PaintError is thrown.
#pragma once

#include "render/GraphModel.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <filesystem>

namespace polyfold {

// White background, the four black statistics lines, one coloured pixel
// column per bin; nothing but the background while the model has no values.
void paintGraph(QPainter& painter, const GraphModel& model, QSize size);
QImage renderGraphImage(const GraphModel& model, QSize size);

// A comment line with the statistics, a column header, then one row per bin:
// index, lower edge, count. Written by io::writeFileSafely (MeshFileError on
// failure).
void writeGraphCsv(const GraphModel& model, const std::filesystem::path& path);

} // namespace polyfold
