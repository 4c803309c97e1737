// Pictures of the view as images: read-back pixels to a QImage, the vertex
// and face counts written over it, and saving as PNG. Writing the counts
// needs a QGuiApplication (the "offscreen" platform is enough); without one
// PaintError is thrown.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <span>

namespace polyfold {

// RGBA8 rows from the top down, width * height * 4 bytes; the alpha channel
// is ignored (the picture is opaque).
QImage imageFromPixels(std::span<const std::uint8_t> rgbaTopDown, int width, int height);

// "Vertex:" and the vertex count at (8, 8) and "Face  :" and the face count
// at (8, 25), black on white; nothing when the vertex count is 0, and no
// digits after "Face  :" when the face count is 0.
void drawCountsOverlay(QImage& image, int shownVertexCount, int shownFaceCount);

// The PNG file of the picture, in memory; PaintError when it cannot be encoded.
QByteArray encodePng(const QImage& image);

// Encodes the picture, then writes it by io::writeFileSafely: a regular file
// is replaced whole or not at all, a device or a pipe is written in place.
// MeshFileError names the file and the cause when the write fails.
void savePng(const QImage& image, const std::filesystem::path& path);

} // namespace polyfold
