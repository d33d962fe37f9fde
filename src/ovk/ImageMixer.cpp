/*
 * Gives the colours of one image the alpha of another; the overload taking paths loads and checks
 * both pictures, then hands over to the one working on images.
 */
#include "ovk/ImageMixer.h"

#include "kfxcore/Color.h"
#include "kfxcore/Diagnostic.h"

#include <QColor>

namespace ovk {

QImage ImageMixer::mixImages(const QImage& source, const QImage& alpha) {
    if (source.isNull()) {
        kfx::diagnostic("mix images fail", "ovk::ImageMixer::mixImages", __LINE__, "ImageMixer");
        return source;
    }
    QImage result = source.convertToFormat(QImage::Format_ARGB32);
    result.setAlphaChannel(alpha);
    return result;
}

QImage ImageMixer::mixImages(const QString& sourcePath, const QString& maskPath, const kfx::Color* color) {
    QImage source(sourcePath);
    if (source.isNull()) {
        kfx::diagnostic("source image is invalid", "ovk::ImageMixer::mixImages", __LINE__, "ImageMixer");
        return {};
    }
    const QImage mask(maskPath);
    if (mask.isNull()) {
        kfx::diagnostic("destination image is invalid", "ovk::ImageMixer::mixImages", __LINE__, "ImageMixer");
        return {};
    }
    // The source must load even when a colour replaces it, because the plain image takes its size:
    // a 16 x 16 source gives 16 x 16 pixels of the colour.
    if (color) {
        QImage filled(source.size(), QImage::Format_ARGB32);
        filled.fill(QColor(color->red(), color->green(), color->blue(), 255));
        source = filled;
    }
    return mixImages(source, mask);
}

} // namespace ovk
