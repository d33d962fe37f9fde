#pragma once

#include "kfx/report/ReportPictures.h"

class QImage;

namespace kfx {

/// Registers the HTML (format 0) and RTF (format 1) writers with the report data and the report's
/// format pictures (":format/corvaneLogo.png", ":format/vireoLogo.png") with the resource system.
/// Registering again is harmless.
void registerReportWriters();

/// Report pictures drawn with the toolkit's imaging: swatches, and the model's view as the
/// project's interface gives it. Free-body pictures are left to the layer that knows the blocks.
class ImageReportPictures : public ReportPictures {
public:
    /// The colour filling the square, framed by a dark grey line.
    Result saveSwatch(const Color& colour, int size, const QString& fileName) override;

    /// Saves the picture as PNG in one step. Failed for a null picture or a file that could not be
    /// written (an older file stays).
    static Result savePng(const QImage& picture, const QString& fileName);
};

} // namespace kfx
