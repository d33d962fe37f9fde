#include "dlo/image/ProjectPreview.h"

#include "kfx/app/Settings.h"
#include "kfx/part/Part.h"
#include "kfx/part/PartShapes.h"
#include "kfx/report/writers/PngBytes.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolygonWaterTable.h"

#include <QPainter>
#include <QPolygonF>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <functional>

namespace dlo {

namespace {

/// The outline of a face or a line in model coordinates (x to the right, y upwards).
struct Outline {
    QPolygonF points;
    const kfx::Shape* shape = nullptr;
    bool face = false;
};

QColor opaque(const kfx::Color& color) { return QColor(color.red(), color.green(), color.blue()); }

/// The colour a shape is painted in: its own (set, read or its material's), else the colour the
/// views draw its kind with: the value the program assigned for the run, else the stored
/// preference, else the views' default.
QColor shownColour(const kfx::Project& project, const kfx::Shape& shape, const QString& setting,
                   unsigned int viewDefault) {
    if (shape.hasOwnColor(1))
        return opaque(shape.viewColor(1));
    QVariant value;
    if (const kfx::Settings* run = project.settings())
        if (auto it = run->runValues.constFind(setting); it != run->runValues.constEnd())
            value = *it;
    if (!value.isValid())
        value = kfx::Settings::qSettings().value(kfx::Settings::key(setting), viewDefault);
    bool ok = false;
    const unsigned int packed = value.toUInt(&ok);
    return opaque(kfx::Color(ok ? packed : viewDefault));
}

/// The fill of a face, as the views fill a face without material.
QColor faceFill(const kfx::Project& project, const kfx::Shape& face) {
    return shownColour(project, face, QStringLiteral("facetDefaultColor"), 0xEBEBEBFFu);
}

/// The colour of a line, an arc or a curve, as the views draw a line.
QColor lineColour(const kfx::Project& project, const kfx::Shape& line) {
    return shownColour(project, line, QStringLiteral("lineDefaultColor"), 0x334D33FFu);
}

} // namespace

QImage paintedProjectPicture(kfx::Project& project, int width, int height, const PictureOverlay& overlay) {
    if (width <= 0 || height <= 0)
        return QImage();
    std::vector<Outline> outlines;
    for (kfx::Part* part : project.parts.elements())
        if (part)
            kfx::forEachShape(*part, [&outlines](kfx::Shape& shape) {
                Outline outline;
                outline.shape = &shape;
                if (const auto* water = dynamic_cast<const kfx::PolygonWaterTable*>(&shape)) {
                    // The region under a water table is drawn as the table: its first corner, its
                    // points and the corner after them, leaving the three corners below.
                    const std::vector<kfx::Point*>& points = water->points();
                    for (std::size_t i = 0; i + 3 < points.size(); ++i)
                        if (points[i])
                            outline.points << QPointF(points[i]->x(), points[i]->y());
                } else if (const auto* facet = dynamic_cast<const kfx::Facet*>(&shape)) {
                    outline.face = true;
                    for (const kfx::Point* p : facet->points())
                        if (p)
                            outline.points << QPointF(p->x(), p->y());
                } else if (const auto* line = dynamic_cast<const kfx::Line*>(&shape)) {
                    if (dynamic_cast<const kfx::ConstructionLine*>(&shape))
                        return;
                    for (const kfx::Point* p : {line->firstPoint(), line->lastPoint()})
                        if (p)
                            outline.points << QPointF(p->x(), p->y());
                }
                if (outline.points.size() >= 2)
                    outlines.push_back(std::move(outline));
            });
    if (outlines.empty())
        return QImage();
    QRectF bounds = outlines.front().points.boundingRect();
    for (const Outline& o : outlines)
        bounds = bounds.united(o.points.boundingRect());
    // The drawing fills the size less the margin, its aspect kept; a drawing without extent one
    // way (a single line) keeps the other.
    const double margin = 2.0;
    const double scaleX = bounds.width() > 0 ? (width - 2 * margin) / bounds.width() : HUGE_VAL;
    const double scaleY = bounds.height() > 0 ? (height - 2 * margin) / bounds.height() : HUGE_VAL;
    const double scale = std::min(scaleX, scaleY);
    if (!std::isfinite(scale) || scale <= 0)
        return QImage();
    const int w = std::clamp(static_cast<int>(std::ceil(bounds.width() * scale + 2 * margin)), 1, width);
    const int h = std::clamp(static_cast<int>(std::ceil(bounds.height() * scale + 2 * margin)), 1, height);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto place = [&](const QPolygonF& model) {
        QPolygonF drawn;
        for (const QPointF& p : model)
            drawn << QPointF(margin + (p.x() - bounds.left()) * scale,
                             margin + (bounds.bottom() - p.y()) * scale);
        return drawn;
    };
    for (const Outline& o : outlines)
        if (o.face) {
            painter.setBrush(faceFill(project, *o.shape));
            painter.setPen(QPen(opaque(o.shape->viewColor(4)), 1.0));
            painter.drawPolygon(place(o.points));
        }
    painter.setBrush(Qt::NoBrush);
    for (const Outline& o : outlines)
        if (!o.face) {
            painter.setPen(QPen(lineColour(project, *o.shape), 1.5));
            painter.drawPolyline(place(o.points));
        }
    if (overlay)
        overlay(painter, place);
    painter.end();
    return image;
}

QByteArray PaintedProjectPictures::previewPng(kfx::Project& project, int width, int height, bool render) {
    if (!render)
        return {};
    return kfx::pngBytes(paintedProjectPicture(project, width, height));
}

} // namespace dlo
