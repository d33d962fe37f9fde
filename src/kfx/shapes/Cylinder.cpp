/*
 * Describes an upright cylinder by two numbers and one point, and computes volume and bounds from
 * them on demand. The centroid sits in the point storage of the solid base, which also supplies
 * the XML and tree pass steps; this class adds its tag, its attributes and the values read. Radius
 * and height keep their sign, so code that needs a size takes the absolute value itself.
 */
#include "kfx/shapes/Cylinder.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>

#include <cmath>

namespace kfx {

namespace {
const QString cylinderClass = QStringLiteral("kfx::Cylinder");
const QString cylinderTag = QStringLiteral("kfx_Cylinder");
constexpr double cylinderPi = 3.141592653589793;
} // namespace

KFX_DEFINE_OBJECT(Cylinder, Solid)

void Cylinder::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(new PEAttribute<Cylinder, double>(
        &Cylinder::radius, &Cylinder::setRadius, "The radius", "The radius", "The radius of this Cylinder"));
    lists.pe.push_back(new PEAttribute<Cylinder, double>(
        &Cylinder::height, &Cylinder::setHeight, "The height", "The height", "The height of this Cylinder"));
    lists.pe.push_back(PEAttributePointerReadOnly<Cylinder, Point>::make(
        &Cylinder::centroidPoint, "The centroid", "The centroid of this Cylinder"));
    // The length range is attached to the XML attributes only; the setters and the editable
    // attributes above pass values on without it. The centroid is read-only in that first group
    // but can be set from XML.
    lists.xml.push_back(
        XmlAttribute<Cylinder, double>::make(&Cylinder::radius, &Cylinder::setRadius, "rad", cylinderTag)
            ->ranged(ranges::length()));
    lists.xml.push_back(
        XmlAttribute<Cylinder, double>::make(&Cylinder::height, &Cylinder::setHeight, "hght", cylinderTag)
            ->ranged(ranges::length()));
    lists.xml.push_back(XmlAttributePointer<Cylinder, Point>::make(
        &Cylinder::centroidPoint, &Cylinder::setCentroidPoint, "cent", cylinderTag));
}

// One point slot is requested from the base: index 0, which centroidPoint and setCentroidPoint
// use.
Cylinder::Cylinder() : Solid(std::size_t{1}) {}
Cylinder::Cylinder(int prototype) : Solid(prototype, std::size_t{1}) {}

// ---- XML ----

QDomElement Cylinder::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return solidLevelElement(document, given, cylinderTag, cylinderClass, staticXmlAttributes());
}

bool Cylinder::readXml(const QDomElement& given, bool reportUnknown) {
    return readSolidLevel(given, reportUnknown, cylinderTag, cylinderClass, staticXmlAttributes(),
                          cylinderValues_);
}

void Cylinder::enterTreePass(TreePass pass, ReadContext& read) {
    // Hands over the values that readXml collected in cylinderValues_, so reading has to come
    // first.
    enterSolidLevel(pass, read, cylinderClass, cylinderValues_);
}

void Cylinder::forEachInTreePass(TreePass pass, const TreeVisit& visit) { forEachInSolidLevel(pass, visit); }

void Cylinder::leaveTreePass(TreePass pass, ReadContext& read) { leaveSolidLevel(pass, read); }

// ---- geometry ----

double Cylinder::volume() const { return ((radius_ * radius_) * cylinderPi) * height_; }

geometry::Point Cylinder::centroid() const {
    const Point* c = centroidPoint();
    return c ? geometry::Point(c->x(), c->y(), c->z()) : geometry::Point(1e30, 1e30, 1e30);
}

BoundingBox Cylinder::boundingBox() const {
    BoundingBox box;
    if (!centroidPoint())
        return box;
    const geometry::Point c = centroid();
    const double r = std::fabs(radius_);
    // Half the height, because the centroid lies midway. With centroid (0, 0, 5), radius 2 and
    // height -6, the box runs from (-2, -2, 2) to (2, 2, 8).
    const double h = std::fabs(height_) / 2.0;
    box.addPoint(geometry::Point(c.x() - r, c.y() - r, c.z() - h));
    box.addPoint(geometry::Point(c.x() + r, c.y() + r, c.z() + h));
    return box;
}

void Cylinder::transform(const double& tx, const double& ty, const double& tz, const double& sx,
                         const double& sy, const double& sz, const double& ax, const double& ay,
                         const double& az) {
    // One radius cannot hold two factors, so the mean is used: sx = 2 and sy = 4 multiply it by 3.
    // The sizes change even without a centroid. The shifts and angles go to the centroid point
    // alone, and the axis stays along z.
    radius_ *= (sx + sy) / 2.0;
    height_ *= sz;
    if (Point* c = centroidPoint())
        c->transform(tx, ty, tz, sx, sy, sz, ax, ay, az);
    update();
}

} // namespace kfx
