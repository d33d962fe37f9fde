// The report's and the preview's PNG files, written without the toolkit's image plug-ins: read back
// by the toolkit, each is the picture it was made from.

#include "kfx/report/writers/PngBytes.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A dotsPerMeter of 0 leaves the resolution unset and unchecked; alpha, from 0 to 255, goes into
// every pixel.
struct PngCase {
    const char* name;
    QSize size;
    QImage::Format format;
    int alpha;
    int dotsPerMeter;
};

// A picture with every pixel different: red across, green down, blue diagonal, the given alpha.
QImage picture(const PngCase& c) {
    // A new QImage has uninitialised pixels, so the loops must write every one. At x = 7, y = 5
    // the colour is 259 % 256 = 3 red, 265 % 256 = 9 green and 132 blue.
    QImage image(c.size, c.format);
    for (int y = 0; y < c.size.height(); ++y)
        for (int x = 0; x < c.size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256, c.alpha));
    if (c.dotsPerMeter > 0) {
        image.setDotsPerMeterX(c.dotsPerMeter);
        image.setDotsPerMeterY(c.dotsPerMeter);
    }
    return image;
}

TEST(PngBytes, EachPictureReadsBackAsItWasDrawn) {
    // QImage aligns each row to 4 bytes: 33 pixels of 3 bytes make 99, so the 24-bit picture has a
    // padding byte per row that must not reach the file.
    const PngCase cases[] = {
        {"opaque, odd width", QSize(7, 3), QImage::Format_RGB32, 255, 0},
        {"one pixel", QSize(1, 1), QImage::Format_RGB32, 255, 0},
        {"transparent and half transparent", QSize(40, 25), QImage::Format_ARGB32, 128, 0},
        {"fully transparent", QSize(5, 5), QImage::Format_ARGB32, 0, 0},
        {"premultiplied, with its resolution", QSize(300, 200), QImage::Format_ARGB32_Premultiplied, 255,
         3780},
        {"24-bit", QSize(33, 17), QImage::Format_RGB888, 255, 11811},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage drawn = picture(c);
        const QByteArray bytes = kfx::pngBytes(drawn);
        ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage read = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(read.isNull());
        ASSERT_EQ(read.size(), drawn.size());
        EXPECT_EQ(kfx::pngSize(bytes), drawn.size());
        // The format decides this, not the pixels: the premultiplied picture is opaque throughout
        // and must still come back with an alpha channel.
        EXPECT_EQ(read.hasAlphaChannel(), drawn.hasAlphaChannel());
        if (c.dotsPerMeter > 0) {
            EXPECT_EQ(read.dotsPerMeterX(), c.dotsPerMeter);
            EXPECT_EQ(read.dotsPerMeterY(), c.dotsPerMeter);
        }
        const QImage expected = drawn.convertToFormat(QImage::Format_ARGB32);
        const QImage actual = read.convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
                // A pixel with alpha 0 shows no colour, so only its alpha is compared. Elsewhere a
                // channel may be off by 1 through rounding: 53 read as 52 passes, 51 counts as
                // differing.
                if (qAlpha(e) != qAlpha(a) || (qAlpha(e) > 0 && (std::abs(qRed(e) - qRed(a)) > 1 ||
                                                                 std::abs(qGreen(e) - qGreen(a)) > 1 ||
                                                                 std::abs(qBlue(e) - qBlue(a)) > 1)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(kfx::pngBytes(QImage()).isEmpty());
    // What is no PNG file has no size: a JPEG's start, a PNG cut short, nothing.
    EXPECT_FALSE(kfx::pngSize(QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(40, 'x')).isValid());
    // Twenty bytes hold the signature (8), the first chunk's length and type (4 + 4) and the width
    // (4), so the cut falls just before the height.
    EXPECT_FALSE(kfx::pngSize(kfx::pngBytes(picture(cases[0])).left(20)).isValid());
    EXPECT_FALSE(kfx::pngSize(QByteArray()).isValid());
}

} // namespace
