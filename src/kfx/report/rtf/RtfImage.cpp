/*
 * Turns a picture file into a piece of RTF: its bytes as hexadecimal text inside a picture group,
 * or a field that names the file. The file name has to be set before building and the text read
 * afterwards; building again starts from empty text.
 */
#include "kfx/report/rtf/RtfImage.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/report/writers/PngBytes.h"

#include <QFile>
#include <QImageReader>

namespace kfx {

void RtfImage::build() {
    text_.clear();
    if (type_ == Embedded) {
        // The pictures are PNG files: their header gives the size without the toolkit's image
        // plug-ins (loading those loads Qt Widgets too); anything else is asked of the toolkit.
        QSize size;
        QFile file(fileName_);
        if (file.open(QIODevice::ReadOnly))
            size = pngSize(file.read(24));
        if (!size.isValid())
            size = QImageReader(fileName_).size();
        const int width = size.isValid() ? size.width() : 0;
        const int height = size.isValid() ? size.height() : 0;
        // The goals are in twips and the scales in percent, so a picture 200 pixels wide gets a
        // goal of 200 twips enlarged tenfold, to 2000.
        text_ = QStringLiteral("{\\pict \\picscalex1000\\picscaley1000\\picwgoal%1\\pichgoal%2\\pngblip ")
                    .arg(width)
                    .arg(height) +
                hexaImageData() + QLatin1Char('}');
    } else if (type_ == Linked) {
        QString path = fileName_;
        // One backslash becomes four: the RTF reader halves them to two, and the field
        // instruction, where a backslash is an escape as well, halves those to one.
        path.replace(QLatin1String("\\"), QLatin1String("\\\\\\\\"));
        text_ = QStringLiteral("{\\field{\\*\\fldinst {\\rtlch \\af0 \\ltrch INCLUDEPICTURE ") +
                QLatin1Char('"') + path + QLatin1Char('"') + QStringLiteral("\\\\* MERGEFORMAT  \\\\d}}}");
    }
}

QString RtfImage::hexaImageData() const {
    if (fileName_.isEmpty()) {
        diagnostic("image file name is empty, cant generate hexa data", "kfx::RtfImage::hexaImageData",
                   __LINE__, __FILE__);
        return QString();
    }
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll().toHex());
}

} // namespace kfx
