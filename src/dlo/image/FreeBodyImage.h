#pragma once

#include "kfx/report/writers/ReportWriters.h"
#include "kfxcore/Color.h"

#include <QImage>
#include <QPointF>
#include <vector>

namespace kfx {
class Facet;
}

namespace dlo {

class Solid;

/// The facet alone, filled and outlined, fitted into a size × size white image with a tenth of it
/// as margin; gives each vertex's place in the image normalised to 0 … 1 (x to the right, y
/// upwards).
QImage facetImage(const kfx::Facet& facet, int size, const kfx::Color& fill, std::vector<QPointF>* positions);

/// The face key image of the solid's report section (32-bit ARGB): the solid's picture in its
/// default colour with each face's letter and the symbols of its normal force, shear force and
/// moment. Drawn with the toolkit's painter alone (no scene view); the letters need a
/// QGuiApplication.
QImage faceKeyImage(const Solid& solid);

/// Report pictures with the free-body pictures of the mechanism's blocks and, without a view, a
/// painted picture of the mechanism.
class ReportPictures : public kfx::ImageReportPictures {
public:
    /// The face key image of a block as PNG; Failed for anything that is not a block.
    Result saveFreeBody(const kfx::Object& block, const QString& fileName) override;
    /// The view's picture where the project's interface draws views; otherwise (the command
    /// line) the model and its mechanism drawn with the painter.
    Result saveSolvedView(kfx::Project& project, int width, int height, const QString& fileName) override;
};

} // namespace dlo
