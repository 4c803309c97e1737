/*
 * Checks the histogram picture, its CSV export and the view image helpers by reading back pixels,
 * counts of dark pixels and file lines. A global test environment holds the Qt application from
 * before the first test until after the last. The histogram tests with data share one eight-value
 * graph, so the expected columns and CSV lines follow from the same bins.
 */
#include "app/paint/GraphPainting.h"
#include "app/paint/PaintError.h"
#include "app/paint/ViewImage.h"
#include "io/MeshFileError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <vector>

namespace polyfold {
namespace {

// Text needs fonts, and fonts need a QGuiApplication; the offscreen platform
// provides one without a display.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The platform is chosen while the application is constructed, so the variable must be set
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QGuiApplication keeps referring to argc and argv, so they are declared before app_ and
    // outlive it.
    int argc_ = 1;
    char name_[16] = "paint_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Initialising this constant registers the environment before the tests run; GoogleTest then owns
// and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

bool isWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }

// QRect's bottom and right lie inside the area, hence the inclusive loops. The Qt::gray
// background, about 160, does not count as dark.
int darkPixels(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

// The values sum to 40, so the mean is 5; their squared distances from it sum to 32, so the
// deviation is 2. Three deviations either way give -1 to 11, which 300 bins divide into steps of
// 0.04: value 4 falls in bin (4 + 1) / 0.04 = 125. Bin b is drawn in column 20 + b.
GraphModel sampleGraph()
{
    GraphModel g;
    g.rebin(330);
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});
    return g;
}

TEST(GraphPainting, EmptyGraphIsAWhitePicture)
{
    const QImage image = renderGraphImage(GraphModel{}, QSize(300, 200));
    EXPECT_EQ(darkPixels(image, image.rect()), 0);
    EXPECT_TRUE(isWhite(image.pixel(150, 100)));
}

TEST(GraphPainting, BarsAndTextsLandWhereTheLayoutSays)
{
    const GraphModel g = sampleGraph();
    const QImage image = renderGraphImage(g, QSize(330, 200));
    // Bin 125 (the three 4s) is the fullest: column 145 from row 180 up to row 11.
    const QRgb bar = image.pixel(145, 180);
    EXPECT_FALSE(isWhite(bar));
    EXPECT_EQ(image.pixel(145, 11), bar);
    EXPECT_TRUE(isWhite(image.pixel(145, 10)));
    EXPECT_TRUE(isWhite(image.pixel(145, 181)));
    // Bin 150 starts at the mean: (127, 255, 0).
    EXPECT_EQ(image.pixel(170, 180), qRgb(127, 255, 0));
    // Column 146 holds an empty bin.
    EXPECT_TRUE(isWhite(image.pixel(146, 180)));
    // The four text lines are written in the top-left corner.
    for (int line = 0; line < 4; ++line) EXPECT_GT(darkPixels(image, QRect(0, 20 * line, 100, 16)), 10) << line;
}

TEST(GraphPainting, CsvHoldsTheStatisticsAndEveryBin)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hist.csv");
    writeGraphCsv(sampleGraph(), path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Two header lines and 300 bins.
    ASSERT_EQ(lines.size(), 302);
    EXPECT_EQ(lines[0], "# values=8 mean=5 deviation=2 clipMin=-1 clipMax=11");
    EXPECT_EQ(lines[1], "bin,lowerEdge,count");
    EXPECT_EQ(lines[2], "0,-1,0");
    EXPECT_EQ(lines[2 + 125], "125,4,3");
}

TEST(GraphPainting, CsvToAMissingFolderFails)
{
    EXPECT_THROW(writeGraphCsv(sampleGraph(), "/nonexistent-folder/hist.csv"), MeshFileError);
}

TEST(ViewImage, PixelsKeepTheirRowOrder)
{
    // Alpha stays 0 here while qRgb yields 255, so the comparisons below also require the source
    // alpha to be ignored.
    std::vector<std::uint8_t> rgba(2 * 2 * 4, 0);
    rgba[0] = 255;              // top-left red
    rgba[3 * 4 + 2] = 255;      // bottom-right blue
    const QImage image = imageFromPixels(rgba, 2, 2);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    // Three by two pixels need 24 bytes, but the buffer holds 16.
    EXPECT_THROW(imageFromPixels(rgba, 3, 2), PaintError);
}

TEST(ViewImage, CountsAreWrittenOnlyWhenThereAreVertices)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QImage untouched = image;
    drawCountsOverlay(image, 0, 0);
    EXPECT_EQ(image, untouched);

    drawCountsOverlay(image, 1234, 0);
    EXPECT_GT(darkPixels(image, QRect(8, 8, 100, 15)), 10);
    // "Face  :" alone is narrower than "Vertex:1234".
    QImage withFaces = untouched;
    drawCountsOverlay(withFaces, 1234, 5678);
    // Comparing two pictures cancels out what both draw in this area, leaving the face count to
    // make the difference.
    EXPECT_GT(darkPixels(withFaces, QRect(60, 25, 60, 15)), darkPixels(image, QRect(60, 25, 60, 15)));
    EXPECT_EQ(image.pixel(150, 80), untouched.pixel(150, 80));
}

TEST(ViewImage, SavePngRoundTripsAndReportsFailure)
{
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QString path = dir.filePath("view.png");
    savePng(image, path.toStdString());
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(4, 3));
    // PNG is lossless, so the colour must come back exactly.
    EXPECT_EQ(back.pixel(3, 2), qRgb(10, 20, 30));
    EXPECT_THROW(savePng(image, "/nonexistent-folder/view.png"), MeshFileError);
}

} // namespace
} // namespace polyfold
