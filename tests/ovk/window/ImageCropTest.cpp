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

} // namespace
