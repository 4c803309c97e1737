/*
 * Turns read-back pixels into a QImage, writes the counts over it and encodes it as PNG, in memory
 * or to a file. The steps are separate calls, and a caller who wants the counts in the file draws
 * them before saving.
 */
#include "app/paint/ViewImage.h"

#include "app/paint/CountsOverlayText.h"
#include "app/paint/PaintError.h"
#include "app/paint/TextPainting.h"

#include "io/FileAccess.h"

#include <QBuffer>
#include <QPainter>

#include <cstring>
#include <string>

namespace polyfold {

QImage imageFromPixels(std::span<const std::uint8_t> rgbaTopDown, int width, int height)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The sign tests come first, since a negative width makes row a huge number; a 2x3 picture
    // must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgbaTopDown.size() != row * static_cast<std::size_t>(height))
        throw PaintError("pixel buffer of " + std::to_string(rgbaTopDown.size()) + " bytes does not hold " +
                         std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    QImage image(width, height, QImage::Format_RGBX8888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = image.scanLine(y);
        std::memcpy(out, rgbaTopDown.data() + y * row, row);
        // Format_RGBX8888 requires 255 in the fourth byte, whatever alpha was read back.
        for (int x = 0; x < width; ++x) out[4 * x + 3] = 255;
    }
    return image;
}

void drawCountsOverlay(QImage& image, int shownVertexCount, int shownFaceCount)
{
    const QStringList lines = countsOverlayLines(shownVertexCount, shownFaceCount);
    if (lines.isEmpty()) return;
    // Checked after the early return, so a picture without counts needs no fonts, and before the
    // painter opens the image.
    detail::requireFonts();
    QPainter painter(&image);
    paintCountsOverlay(painter, lines);
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw PaintError("cannot encode a " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                         " picture as PNG");
    return bytes;
}

void savePng(const QImage& image, const std::filesystem::path& path)
{
    // Encoding comes first, so a failure there leaves the file at path untouched; bytes must live
    // until the write returns, as the string_view only points into it.
    const QByteArray bytes = encodePng(image);
    io::writeFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        {.kind = "PNG file"});
}

} // namespace polyfold
