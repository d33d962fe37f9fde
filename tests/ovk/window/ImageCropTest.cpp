// The crop of an exported picture of the view follows the pixels drawn: the model's box, which
// leaves out the width of lines and dots and the labels beside the model, cut the PNG export and
// the report's picture at their top and left.

#include "ovk/BaseViewer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(ImageCrop, TheCropHoldsEveryPixelDrawnOnATransparentOrAPlainBackground) {
    const struct {
        const char* background;
        QImage::Format format;
        QColor fill;
    } cases[] = {{"transparent", QImage::Format_ARGB32, Qt::transparent},
                 {"white", QImage::Format_RGB32, Qt::white},
                 {"grey", QImage::Format_RGB32, QColor(80, 80, 80)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        QImage image(200, 120, c.format);
        image.fill(c.fill);
        QPainter painter(&image);
        // A thick line reaching one pixel from the top left corner, and a label far right.
        painter.fillRect(QRect(1, 1, 60, 3), Qt::darkGreen);
        painter.fillRect(QRect(150, 90, 30, 8), Qt::red);
        painter.end();
        const QRect inked = ovk::BaseViewer::inkedRect(image, c.fill.rgb());
        EXPECT_EQ(inked, QRect(QPoint(1, 1), QPoint(179, 97)));
    }
    QImage empty(20, 20, QImage::Format_RGB32);
    empty.fill(Qt::white);
    EXPECT_TRUE(ovk::BaseViewer::inkedRect(empty, QColor(Qt::white).rgb()).isEmpty());
}

// A cropped export keeps what was drawn and 2 pixels of background around it, never reaching past
// the picture's edge; with nothing drawn it keeps the scene's bounds and the same margin.
TEST(ImageCrop, TheExportKeepsTwoPixelsAroundWhatWasDrawn) {
    const struct {
        const char* what;
        QRect ink;
        QRectF scene;
        QRect kept;
    } cases[] = {{"inside", QRect(20, 30, 50, 10), QRectF(0, 0, 200, 120), QRect(18, 28, 54, 14)},
                 {"at the corners", QRect(1, 0, 199, 120), QRectF(), QRect(0, 0, 200, 120)},
                 {"nothing drawn", QRect(), QRectF(40, 50, 20, 10), QRect(38, 48, 24, 14)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!c.ink.isEmpty()) {
            QPainter painter(&image);
            painter.fillRect(c.ink, Qt::black);
        }
        EXPECT_EQ(ovk::BaseViewer::exportedRect(image, QColor(Qt::white).rgb(), c.scene), c.kept);
    }
}

} // namespace
