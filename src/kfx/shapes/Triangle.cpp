/*
 * Builds a three-cornered facet on the point and line lists it shares with Facet, and computes its
 * centroid, area and plane distance from the first three points. Saving nests the Facet element
 * inside the Triangle's own. Loading takes two steps: readXml only stores the attribute values,
 * and a later Apply pass sets them, which links the corners and lines. The geometry methods fetch
 * their points through one helper, so each has a fixed answer while a corner is still missing.
 */
#include "kfx/shapes/Triangle.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>

#include <cmath>

namespace kfx {

namespace {
// xmlElement and readXml pass the same pair of names, so a change to either string must keep
// elements already saved readable.
const QString triangleClass = QStringLiteral("kfx::Triangle");
const QString triangleTag = QStringLiteral("kfx_Triangle");
} // namespace

KFX_DEFINE_OBJECT(Triangle, Facet)

void Triangle::describeAttributes(AttributeSet& lists) {
    // The corners and lines are named by key, so that a file keeps them.
    lists.xml.push_back(XmlAttribList<Triangle, Point>::make(&Triangle::cornerCount, &Triangle::cornerAt,
                                                             &Triangle::setCornerAt, "points", triangleTag));
    lists.xml.push_back(XmlAttribList<Triangle, Line>::make(&Triangle::lineCount, &Triangle::lineAt,
                                                            &Triangle::setLineAt, "lines", triangleTag));
    // These three entries have a getter and no setter, unlike the two lists above, so a corner
    // changes through setCornerAt.
    lists.pe.push_back(PEAttributePointerReadOnly<Triangle, Point>::make(&Triangle::firstCorner, "1st Point",
                                                                         "The first point of this Triangle"));
    lists.pe.push_back(PEAttributePointerReadOnly<Triangle, Point>::make(
        &Triangle::secondCorner, "2nd Point", "The second point of this Triangle"));
    lists.pe.push_back(PEAttributePointerReadOnly<Triangle, Point>::make(&Triangle::thirdCorner, "3rd Point",
                                                                         "The third point of this Triangle"));
}

Triangle::Triangle() {
    // The null entries give setCornerAt and setLineAt a slot for each index from 0 to 2; their
    // range check is against 3, not against the list's size.
    points_.assign(3, nullptr);
    lines_.assign(3, nullptr);
}

Triangle::Triangle(int prototype) : Facet(prototype) {}

Triangle::~Triangle() {
    // Runs while the inherited lists still exist, since the Facet part is destroyed only after
    // this body.
    detachFromPointsAndLines();
    releaseHeldGeometry();
}

// ---- XML ----

void Triangle::setCornerAt(Point* point, int index) {
    // A list from a file replaces the corners, each linked as it is set.
    if (index >= 0 && index < 3)
        relink(points_, static_cast<std::size_t>(index), point);
}

void Triangle::setLineAt(Line* line, int index) {
    if (index >= 0 && index < 3)
        relink(lines_, static_cast<std::size_t>(index), line);
}

QDomElement Triangle::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // An unregistered triangle yields a null element, which the caller has to expect.
    if (!isRegistered())
        return QDomElement();
    holdOutline();
    return nestedLevelElement(document, triangleTag, triangleClass, staticXmlAttributes(),
                              [&] { return Facet::xmlElement(document, given, false); });
}

bool Triangle::readXml(const QDomElement& given, bool reportUnknown) {
    // The values wait in triangleValues_ until enterTreePass applies them; the lambda hands the
    // nested element to the Facet level.
    return readNestedLevel(given, reportUnknown, triangleTag, triangleClass, staticXmlAttributes(),
                           triangleValues_, QString(),
                           [&](const QDomElement& below) { return Facet::readXml(below, reportUnknown); });
}

void Triangle::enterTreePass(TreePass pass, ReadContext& read) {
    // Apply uses the values kept by readXml, while Override takes none from this object. The
    // Triangle level goes before the Facet level here, the reverse of the other two pass methods.
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, triangleClass, triangleValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, triangleClass);
    Facet::enterTreePass(pass, read);
}

void Triangle::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Facet::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

void Triangle::leaveTreePass(TreePass pass, ReadContext& read) {
    Facet::leaveTreePass(pass, read);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        addObserver();
}

// ---- geometry ----

bool Triangle::corners(geometry::Point& a, geometry::Point& b, geometry::Point& c) const {
    const Point* p[3] = {cornerAt(0), cornerAt(1), cornerAt(2)};
    // On false the three outputs are left as they were, so callers must test the result before
    // using them.
    if (!p[0] || !p[1] || !p[2])
        return false;
    a = geometry::Point(p[0]->x(), p[0]->y(), p[0]->z());
    b = geometry::Point(p[1]->x(), p[1]->y(), p[1]->z());
    c = geometry::Point(p[2]->x(), p[2]->y(), p[2]->z());
    return true;
}

geometry::Point Triangle::centroid() const {
    geometry::Point a, b, c;
    // Units treats 1e30 as undefined, so a conversion passes this marker on unchanged.
    if (!corners(a, b, c))
        return geometry::Point(1e30, 1e30, 1e30);
    return geometry::Point((a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3,
                           (a.z() + b.z() + c.z()) / 3);
}

double Triangle::area() const {
    geometry::Point p0, p1, p2;
    if (!corners(p0, p1, p2))
        return 0.0;
    const double a = p0.distance(p1);
    const double b = p0.distance(p2);
    const double c = p1.distance(p2);
    // Half the perimeter. Sides 3, 4 and 5 give s = 6 and q = 3 * 6 * 2 * 1 = 36 or the same
    // factors in another order, so the area is 6.
    const double s = (a + b + c) * 0.5;
    const double q = (s - a) * s * (s - b) * (s - c);
    // For collinear corners rounding can push q just below zero, where sqrt would return NaN; the
    // test also turns a NaN q into 0.
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

double Triangle::planeDistance(const geometry::Point& q) const {
    geometry::Point c0, c1, c2;
    if (!corners(c0, c1, c2))
        return 0.0;
    // The corner order decides which side is positive. Corners (0,0,0), (1,0,0), (0,1,0) give n =
    // (0,0,1), so a point at z = 2 is at +2; swapping two corners makes it -2.
    const geometry::Vector n = (c0 - c2).crossProduct(c1 - c2);
    const double length = n.length();
    if (length == 0.0)
        return 0.0; // collinear corners: no plane
    return n.dot(q - c2) / length;
}

double Triangle::signedArea() const {
    // Heron's magnitude with the sense of the corners in their plane (seen from +z in the xy
    // plane), so that a clockwise triangle is told from an anticlockwise one.
    const double magnitude = area();
    // Only the sign of the Facet result is used. The qualified call is needed, as a plain
    // signedArea() would call this method again. A 3-4-5 triangle gives -6 when that sign is
    // negative, else 6.
    return Facet::signedArea() < 0.0 ? -magnitude : magnitude;
}

} // namespace kfx
