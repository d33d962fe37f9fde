/*
 * Splits a shape's layer text into keywords that can switch off its 2D and intersect flags, and
 * gives point shapes a one-point box and a move followed by a scaling.
 */
#include "geometry/IntersectShape.h"

namespace geometry {

IntersectShape::IntersectShape(std::int32_t kind) : kind_(kind) {}

IntersectShape::~IntersectShape() = default;

void IntersectShape::setLayer(const QString& text) {
    layer_ = text;
    // Only a double underscore splits, so "WALL__DISABLE_2D" gives "WALL" and "DISABLE_2D". Empty
    // parts stay: "A____B" gives "A", "" and "B".
    keywords_ = text.split(QStringLiteral("__"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    const QString disable2d = QStringLiteral("DISABLE_2D");
    const QString noIntersect = QStringLiteral("NO_INTERSECT");
    if (keywords_.contains(disable2d, Qt::CaseInsensitive)) {
        keywords_.removeAll(disable2d);
        twoD_ = false;
    }
    if (keywords_.contains(noIntersect, Qt::CaseInsensitive)) {
        keywords_.removeAll(noIntersect);
        intersect_ = false;
    }
}

PointShape::PointShape(double x, double y, double z) : Point(x, y, z), IntersectShape(1) {}

PointShape::~PointShape() = default;

kfx::BoundingBox PointShape::boundingBox() const {
    kfx::BoundingBox box;
    box.addPoint(*this);
    return box;
}

void PointShape::translateAndScale(double dx, double dy, double factor) {
    transform(dx, dy, 0.0, factor, factor, factor, 0.0, 0.0, 0.0);
}

} // namespace geometry
