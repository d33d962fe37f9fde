// The pictures of a report drawn without a scene view: the face key of a block and a swatch,
// each saved as PNG in one step.

#include "dlo/image/FreeBodyImage.h"
#include "dlo/Solid.h"
#include "geometry/Point.h"
#include "kfxcore/Color.h"
#include "kfx/shapes/Polygon.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).value() < 60;
    return dark;
}

void outline(dlo::Solid& solid, const std::vector<std::pair<double, double>>& corners) {
    for (auto [x, y] : corners)
        solid.addPoint(geometry::Point(x, y, 0.0));
}

// The face key image: 200 × 200 pixels for a square, the solid's picture in the middle in its
// colour on white, black symbols and letters; a tight corner enlarges it to more than 200.
TEST(FreeBodyImage, FaceKeyImageSizesAndPicture) {
    dlo::Solid square;
    outline(square, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    square.setColor(kfx::Color(200, 10, 10, 255), 1);
    const QImage key = dlo::faceKeyImage(square);
    EXPECT_EQ(key.size(), QSize(200, 200));
    EXPECT_EQ(key.format(), QImage::Format_ARGB32);
    EXPECT_EQ(key.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(key.pixelColor(100, 100), QColor(200, 10, 10));
    EXPECT_GT(darkPixels(key), 100);

    dlo::Solid notched;
    outline(notched, {{0, 0}, {0, 0.1}, {0.1, 0.1}, {1, 0}});
    EXPECT_GT(dlo::faceKeyImage(notched).width(), 200);
}

// The report's free-body picture of a block is its face key image; a block that cannot be drawn
// (a line, no area) has none, and the report saves no file for it.
TEST(FreeBodyImage, TheDiagramImageIsTheFaceKeyOfADrawableBlockAndNullOtherwise) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dlo::ReportPictures pictures;
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> corners;
        bool drawn;
    } cases[] = {
        {"triangle", {{0, 0}, {3, 0}, {0, 2}}, true},
        {"two vertices", {{0, 0}, {3, 0}}, false},
        {"no area", {{0, 0}, {1, 0}, {2, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlo::Solid block;
        outline(block, c.corners);
        const QImage picture = block.diagramImage();
        EXPECT_EQ(!picture.isNull(), c.drawn);
        const QString file = folder.filePath(QString::fromLatin1(c.name) + ".png");
        EXPECT_EQ(pictures.saveFreeBody(block, file),
                  c.drawn ? kfx::ReportPictures::Result::Saved : kfx::ReportPictures::Result::Failed);
        EXPECT_EQ(QFile::exists(file), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(picture, dlo::faceKeyImage(block));
        }
    }
}

// The report's pictures: a block's face key and a swatch are saved as PNG files that read back
// as drawn; anything that is not a block has no free-body picture, and a file that cannot be
// written leaves the older one as it was.
TEST(FreeBodyImage, ReportPicturesAreSavedAsPngInOneStep) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dlo::ReportPictures pictures;
    dlo::Solid triangle;
    outline(triangle, {{0, 0}, {3, 0}, {0, 2}});
    const QString block = folder.filePath("Solid1.png");
    ASSERT_EQ(pictures.saveFreeBody(triangle, block), kfx::ReportPictures::Result::Saved);
    const QImage saved(block);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), dlo::faceKeyImage(triangle).size());
    EXPECT_GT(darkPixels(saved), 100) << "the outline, symbols and letters A, B, C";

    const kfx::Color clay(200, 150, 100, 255);
    const QString swatch = folder.filePath("swatch7.png");
    ASSERT_EQ(pictures.saveSwatch(clay, 16, swatch), kfx::ReportPictures::Result::Saved);
    const QImage key(swatch);
    EXPECT_EQ(key.size(), QSize(16, 16));
    EXPECT_EQ(key.pixelColor(8, 8), QColor(200, 150, 100));

    kfx::Polygon notABlock;
    EXPECT_EQ(pictures.saveFreeBody(notABlock, folder.filePath("Solid2.png")),
              kfx::ReportPictures::Result::Failed);
    EXPECT_FALSE(QFile::exists(folder.filePath("Solid2.png")));
    EXPECT_EQ(pictures.saveFreeBody(triangle, folder.filePath("x/Solid3.png")),
              kfx::ReportPictures::Result::Failed)
        << "no folder to write into";
    const QString longName = folder.filePath(QString(250, QLatin1Char('s')));
    QFile old(longName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    EXPECT_EQ(pictures.saveSwatch(clay, 16, longName), kfx::ReportPictures::Result::Failed);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old picture");
}

} // namespace
