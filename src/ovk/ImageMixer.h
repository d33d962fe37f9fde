#pragma once

#include <QImage>
#include <QString>

namespace kfx {
class Color;
}

namespace ovk {

/// Combines the colours of a picture (or a plain colour) with the alpha channel of a mask; the
/// icons of the physical definitions are drawn with it.
class ImageMixer {
public:
    /// A copy of the source whose alpha channel is the mask's; null for a null source.
    static QImage mixImages(const QImage& source, const QImage& alpha);
    /// The pictures read from files; with a colour the source becomes that colour, opaque. Null
    /// when a picture cannot be read.
    static QImage mixImages(const QString& sourcePath, const QString& maskPath,
                            const kfx::Color* color = nullptr);
};

} // namespace ovk
