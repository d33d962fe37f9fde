/*
 * Connects report formats with the generators that write them, and draws and saves the small
 * pictures of a report. Swatches and ready-made pictures share one path: PNG bytes are made in
 * memory first, and a file is written only once there are any.
 */
#include "kfx/report/writers/ReportWriters.h"

#include "kfx/app/ReportData.h"
#include "kfxcore/Color.h"
#include "kfx/report/html/HtmlGenerator.h"
#include "kfx/report/rtf/RtfGenerator.h"
#include "kfx/report/writers/PngBytes.h"

#include <QColor>
#include <QImage>
#include <QPainter>

// Resources of a static library are registered by name, outside any namespace.
static void initFormatResources() { Q_INIT_RESOURCE(format); }

namespace kfx {

void registerReportWriters() {
    initFormatResources();
    ReportData::setGeneratorFactory([](int format) -> std::unique_ptr<ReportGenerator> {
        if (format == ReportData::Html)
            return std::make_unique<HtmlGenerator>();
        if (format == ReportData::Rtf)
            return std::make_unique<RtfGenerator>();
        // An unknown format gives a null generator, which the caller has to expect.
        return nullptr;
    });
}

ReportPictures::Result ImageReportPictures::saveSwatch(const Color& colour, int size,
                                                       const QString& fileName) {
    if (size <= 0)
        return Result::Failed;
    QImage swatch(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and a translucent colour needs a background to blend
    // with.
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), colour.toQColor());
    painter.setPen(QColor(64, 64, 64));
    // A one-pixel outline reaches one pixel beyond the width given: for size 10, a width of 9
    // covers pixels 0 to 9.
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.end();
    return savePng(swatch, fileName);
}

ReportPictures::Result ImageReportPictures::savePng(const QImage& picture, const QString& fileName) {
    const QByteArray bytes = pngBytes(picture);
    if (bytes.isEmpty())
        return Result::Failed;
    return saveBytes(bytes, fileName) ? Result::Saved : Result::Failed;
}

} // namespace kfx
