/*
 * Models a ball as a solid with a single point, its centroid, plus a radius kept in the object.
 * XML and tree-pass calls go straight to the solid-level helpers with this class's tag, name and
 * stored values. The geometry methods work from the centroid's current position, so moving that
 * point moves the ball, and they have a fixed answer for a missing centroid.
 */
#include "kfx/shapes/Sphere.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Compare.h"

#include <QDomDocument>

#include <cmath>

namespace kfx {

namespace {
const QString sphereClass = QStringLiteral("kfx::Sphere");
const QString sphereTag = QStringLiteral("kfx_Sphere");
constexpr double spherePi = 3.141592653589793;
} // namespace

KFX_DEFINE_OBJECT(Sphere, Solid)

void Sphere::describeAttributes(AttributeSet& lists) {
    lists.xml.push_back(
        XmlAttribute<Sphere, double>::make(&Sphere::radius, &Sphere::setRadius, "rad", sphereTag)
            ->ranged(ranges::length()));
    lists.xml.push_back(XmlAttributePointer<Sphere, Point>::make(
        &Sphere::centroidPoint, &Sphere::setCentroidPoint, "cent", sphereTag));
    lists.pe.push_back(new PEAttribute<Sphere, double>(&Sphere::radius, &Sphere::setRadius, "The radius",
                                                       "The radius", "The radius of this sphere."));
    // The centroid can only be looked at through this entry; the XML attribute above is the one
    // that carries the setter.
    lists.pe.push_back(PEAttributePointerReadOnly<Sphere, Point>::make(&Sphere::centroidPoint, "The centroid",
                                                                       "The centroid of this Sphere"));
}

// The single place is for the centroid. It starts empty and the radius starts at zero.
Sphere::Sphere() : Solid(std::size_t{1}) {}
Sphere::Sphere(int prototype) : Solid(prototype, std::size_t{1}) {}

// ---- XML ----

QDomElement Sphere::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return solidLevelElement(document, given, sphereTag, sphereClass, staticXmlAttributes());
}

bool Sphere::readXml(const QDomElement& given, bool reportUnknown) {
    return readSolidLevel(given, reportUnknown, sphereTag, sphereClass, staticXmlAttributes(), sphereValues_);
}

void Sphere::enterTreePass(TreePass pass, ReadContext& read) {
    enterSolidLevel(pass, read, sphereClass, sphereValues_);
}

void Sphere::forEachInTreePass(TreePass pass, const TreeVisit& visit) { forEachInSolidLevel(pass, visit); }

void Sphere::leaveTreePass(TreePass pass, ReadContext& read) { leaveSolidLevel(pass, read); }

// ---- geometry ----

double Sphere::volume() const { return std::pow(radius_, 3.0) * (spherePi * 4.0) / 3.0; }

geometry::Point Sphere::centroid() const {
    const Point* c = centroidPoint();
    return c ? geometry::Point(c->x(), c->y(), c->z()) : geometry::Point(1e30, 1e30, 1e30);
}

BoundingBox Sphere::boundingBox() const {
    BoundingBox box;
    if (centroidPoint())
        box.addBall(centroid(), radius_);
    return box;
}

int Sphere::classifyPoint(const double& x, const double& y, const double& z) {
    if (!centroidPoint())
        return 0;
    // With radius 2, a distance of 1 gives 1 and a distance of 3 gives 2; the flags combine only
    // within the tolerance of the surface.
    const double d = centroid().distanceTo(x, y, z);
    int flags = 0;
    if (equal(d, radius_))
        flags |= 4;
    if (greaterOrEqual(d, radius_))
        flags |= 2;
    if (lessOrEqual(d, radius_))
        flags |= 1;
    return flags;
}

int Sphere::classifySegment(const geometry::Point& p1, const geometry::Point& p2) {
    if (!centroidPoint())
        return 0;
    const geometry::Point c = centroid();
    const double r = radius_;
    // Coinciding ends give no direction for a line, so the distance to the point itself is used
    // instead.
    const bool sameEnds = equal(p1.x(), p2.x()) && equal(p1.y(), p2.y()) && equal(p1.z(), p2.z());
    // For distinct ends this is the distance to the unbounded line, so a segment that stops short
    // of the ball can still pass the test below.
    const double d = sameEnds ? c.distance(p1) : c.distanceToLine(p1, p2);
    int flags = equal(d, r) ? 0x800 : 0;
    if (greaterOrEqual(d, r))
        flags |= 1;
    if (!lessOrEqual(d, r))
        return flags; // the line misses the ball
    const geometry::Vector v = p2 - p1;
    const geometry::Vector toStart = p1 - c;
    const geometry::Vector cv = c - geometry::Point(0, 0, 0);
    const geometry::Vector pv = p1 - geometry::Point(0, 0, 0);
    // Putting p1 + t v into the sphere's equation gives a t² + b t + k = 0, where k is the squared
    // distance from p1 to the centre less r². For a unit ball at the origin and ends (-2,0,0) and
    // (2,0,0), a = 16, b = -16 and k = 3, so t is 0.25 and 0.75. Both crossings lie between the
    // ends and the result is 3.
    const double a = v.dot(v);
    const double b = 2.0 * v.dot(toStart);
    const double k = cv.dot(cv) + pv.dot(pv) - 2.0 * cv.dot(pv) - r * r;
    const double discriminant = b * b - 4.0 * a * k;
    // Coinciding ends make a zero, which must not be divided by. For a line that just touches,
    // rounding can push the discriminant below zero; the 0x800 flag is already set by then.
    if (a != 0.0 && discriminant >= 0.0) {
        const double s = std::sqrt(discriminant);
        const double t1 = (-b - s) / (2.0 * a);
        const double t2 = (s - b) / (2.0 * a);
        // Both end points on the surface.
        if ((equal(t1, 0.0) && equal(t2, 1.0)) || (equal(t1, 1.0) && equal(t2, 0.0)))
            flags |= 2;
        // A crossing strictly between the end points sees them in opposite directions.
        const geometry::Point q1 = p1 + v * t1;
        const geometry::Point q2 = p1 + v * t2;
        if (equal(q1.angleBetween(p1, p2), spherePi) || equal(q2.angleBetween(p1, p2), spherePi))
            flags |= 2;
    }
    return flags | 1;
}

void Sphere::transform(const double& tx, const double& ty, const double& tz, const double& sx,
                       const double& sy, const double& sz, const double& ax, const double& ay,
                       const double& az) {
    // One radius cannot follow unequal factors, so the ball stays a ball: factors 1, 2 and 3
    // double the radius. This happens even without a centroid.
    radius_ *= ((sx + sy) + sz) / 3.0;
    if (Point* c = centroidPoint())
        c->transform(tx, ty, tz, sx, sy, sz, ax, ay, az);
    update();
}

} // namespace kfx
