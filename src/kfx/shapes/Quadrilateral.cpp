/*
 * Implements a four-cornered facet that makes its own corner points, exchanges them for others,
 * and answers area, centroid and flatness from them. The corners sit in points_ in outline order,
 * and the geometry queries fetch them through corner() and test for null before using them.
 * Reading XML happens in two stages: readXml collects values and children, then the Apply pass
 * sets the corners and leaveTreePass registers the observers.
 */
#include "kfx/shapes/Quadrilateral.h"

#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Compare.h"

#include <QDomDocument>

#include <cmath>

namespace kfx {

namespace {
const QString quadClass = QStringLiteral("kfx::Quadrilateral");
const QString quadTag = QStringLiteral("kfx_Quadrilateral");

geometry::Point at(const Point* p) { return geometry::Point(p->x(), p->y(), p->z()); }

// Triangle area from the side lengths: sides 3, 4 and 5 give s = 6 and the root of 36, which is 6.
// For corners on one line rounding can push q just below zero, where the root would be NaN, so
// that case answers 0.
double quadrilateralHeron(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c) {
    const double x = a.distance(b), y = b.distance(c), z = c.distance(a);
    const double s = (x + y + z) / 2;
    const double q = s * (s - x) * (s - y) * (s - z);
    return q > 0.0 ? std::sqrt(q) : 0.0;
}
} // namespace

KFX_DEFINE_OBJECT(Quadrilateral, Facet)

void Quadrilateral::describeAttributes(AttributeSet& lists) {
    // The file counts corners from 1 and the code from 0, so "p1" is corner 0 and "p4" is corner
    // 3.
    lists.xml.push_back(XmlAttributePointer<Quadrilateral, Point>::make(
        &Quadrilateral::corner0, &Quadrilateral::setCorner0, "p1", quadTag));
    lists.xml.push_back(XmlAttributePointer<Quadrilateral, Point>::make(
        &Quadrilateral::corner1, &Quadrilateral::setCorner1, "p2", quadTag));
    lists.xml.push_back(XmlAttributePointer<Quadrilateral, Point>::make(
        &Quadrilateral::corner2, &Quadrilateral::setCorner2, "p3", quadTag));
    lists.xml.push_back(XmlAttributePointer<Quadrilateral, Point>::make(
        &Quadrilateral::corner3, &Quadrilateral::setCorner3, "p4", quadTag));
}

Quadrilateral::Quadrilateral() { makeCorners(nullptr); }

Quadrilateral::Quadrilateral(const geometry::Point& p0, const geometry::Point& p1, const geometry::Point& p2,
                             const geometry::Point& p3) {
    const geometry::Point positions[4] = {p0, p1, p2, p3};
    makeCorners(positions);
}

// Makes no corners here, unlike the other constructors, so code that uses corner() must be ready
// for null.
Quadrilateral::Quadrilateral(int prototype) : Facet(prototype) {}

Quadrilateral::~Quadrilateral() {
    detachFromPointsAndLines();
    releaseHeldGeometry();
}

// Fills the corners from four positions, or puts all four at the origin when positions is null.
// Each new point is handed to holdGeometry, and the observers are added last, once the points are
// in place.
void Quadrilateral::makeCorners(const geometry::Point* positions) {
    setOfPoints(true);
    for (int i = 0; i < 4; ++i) {
        auto* p = positions ? new Point(positions[i]) : new Point(0.0, 0.0, 0.0);
        holdGeometry(p);
        points_.push_back(p);
    }
    lines_.assign(4, nullptr);
    addObserver();
}

Point* Quadrilateral::corner(int i) const {
    return i >= 0 && i < static_cast<int>(points_.size()) ? points_[static_cast<std::size_t>(i)] : nullptr;
}

// A null point or an index outside 0 to 3 changes nothing, so the present corner stays.
void Quadrilateral::setCorner(int i, Point* point) {
    if (i < 0 || i > 3 || !point)
        return;
    // Linked and unlinked like every corner change, so that a corner in use cannot be removed
    // and a former corner is not left observed.
    relink(points_, static_cast<std::size_t>(i), point);
}

// ---- XML ----

QDomElement Quadrilateral::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // Runs before the nested levels are written, so that they see the outline as held.
    holdOutline();
    return nestedLevelElement(document, quadTag, quadClass, staticXmlAttributes(),
                              [&] { return Facet::xmlElement(document, given, false); });
}

bool Quadrilateral::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = given.tagName() == quadTag ? given : XmlIO::findElement(quadTag, given);
    if (element.isNull())
        return false;
    // The values are only collected here; the corners change when enterTreePass applies them.
    readAttributes(element, *this, quadClass, quadClass, staticXmlAttributes(), quadValues_, reportUnknown,
                   quadTag);
    const bool ok = Facet::readXml(element.firstChildElement(), reportUnknown);
    // The corners made with the quadrilateral stay until the file's corners replace them.
    readChildren(element, true);
    return ok;
}

void Quadrilateral::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, quadClass, quadValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, quadClass);
    Facet::enterTreePass(pass, read);
}

void Quadrilateral::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Facet::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

// The passes may have exchanged corners, so observers are added again after the facet level has
// finished.
void Quadrilateral::leaveTreePass(TreePass pass, ReadContext& read) {
    Facet::leaveTreePass(pass, read);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        addObserver();
}

// ---- geometry ----

bool Quadrilateral::is2d() const {
    const Point* p[4] = {corner(0), corner(1), corner(2), corner(3)};
    for (const Point* q : p)
        if (!q)
            return false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (*p[i] == *p[j])
                return true;
    const geometry::Vector n = (at(p[1]) - at(p[3])).crossProduct(at(p[2]) - at(p[3]));
    // Dividing by the normal's length makes d a distance: corners 1 to 3 at (1,0,0), (1,1,0),
    // (0,1,0) and corner 0 at (0,0,0.5) give 0.5, so not flat.
    const double d = (at(p[0]) - at(p[3])).dot(n) / n.length();
    return equal(d, 0.0);
}

// Answers 1e30 when a corner is missing or the corners are not flat; callers must test for it
// before calculating with the result. Corners that fail is2d but share y and z count as a line
// with area 0.
double Quadrilateral::signedArea() const {
    const Point* p[4] = {corner(0), corner(1), corner(2), corner(3)};
    for (const Point* q : p)
        if (!q)
            return 1e30;
    if (!is2d()) {
        for (int i = 1; i < 4; ++i)
            if (p[i]->y() != p[0]->y() || p[i]->z() != p[0]->z())
                return 1e30;
        return 0.0;
    }
    // Half the cross product of the diagonals: the area of any simple quadrilateral in its plane.
    // (The two triangles on the diagonal from corner 0 to corner 2 overstate it when that diagonal
    // runs outside, at a re-entrant corner 1 or 3.)
    const geometry::Vector twice = (at(p[2]) - at(p[0])).crossProduct(at(p[3]) - at(p[1]));
    // Parallel diagonals make the cross product zero although the triangles need not be empty. For
    // (0,0), (1,1), (1,0), (0,1) both diagonals run along x, and the two triangles of 0.5 add up
    // to 1.
    const double area = twice.length() > 0.0 ? twice.length() / 2
                                             : quadrilateralHeron(at(p[0]), at(p[1]), at(p[2])) +
                                                   quadrilateralHeron(at(p[0]), at(p[2]), at(p[3]));
    // The sense of the corners gives the sign, as for every facet.
    return Facet::signedArea() < 0.0 ? -area : area;
}

// Joins the centroids of triangles 0-1-2 and 0-2-3 by weight. A missing corner, or corners that
// are not flat and do not share y and z, give a point with 1e30 in each coordinate.
geometry::Point Quadrilateral::centroid() const {
    const Point* p[4] = {corner(0), corner(1), corner(2), corner(3)};
    for (const Point* q : p)
        if (!q)
            return geometry::Point(1e30, 1e30, 1e30);
    if (!is2d())
        for (int i = 1; i < 4; ++i)
            if (p[i]->y() != p[0]->y() || p[i]->z() != p[0]->z())
                return geometry::Point(1e30, 1e30, 1e30);
    const geometry::Point c1 = (at(p[0]) + at(p[1]) + at(p[2])) / 3.0;
    const geometry::Point c2 = (at(p[0]) + at(p[2]) + at(p[3])) / 3.0;
    const geometry::Vector v1 = (at(p[1]) - at(p[0])).crossProduct(at(p[2]) - at(p[0]));
    const geometry::Vector v2 = (at(p[2]) - at(p[0])).crossProduct(at(p[3]) - at(p[0]));
    const geometry::Vector n = v1 + v2;
    const double nn = n.dot(n);
    if (nn > 0.0) {
        // The two triangles weighted by their areas signed against the face's normal: at a
        // re-entrant corner 1 or 3 one of them lies outside the face and counts negatively.
        const double s1 = v1.dot(n), s2 = v2.dot(n);
        // The divisor equals nn, so it is above zero here. For (0,0), (4,0), (2,2), (0,2) the
        // weights are 96 and 48, so the result lies a third of the way from c1 to c2, at (14/9,
        // 8/9).
        return c1 + (c2 - c1) * (s2 / (s1 + s2));
    }
    const double a1 = v1.length() / 2;
    const double a2 = v2.length() / 2;
    // The share of the second triangle, a2 / (a1 + a2): areas 3 and 1 give 0.25. Equal areas,
    // including two zeros, take the middle, and a zero a2 is caught before it can divide.
    const double w = a1 == a2 ? 0.5 : (a2 == 0.0 ? 0.0 : 1.0 / (a1 / a2 + 1.0));
    return c1 + (c2 - c1) * w;
}

// True when the corners collapse in neighbouring pairs onto the two ends of a segment: 0 with 1
// and 2 with 3, or 1 with 2 and 0 with 3. Four separate corners along one straight line answer
// false.
bool Quadrilateral::isLine() const {
    const Point* p[4] = {corner(0), corner(1), corner(2), corner(3)};
    for (const Point* q : p)
        if (!q)
            return false;
    // Corners closer than a millimetre count as one.
    constexpr double within = 0.001;
    if (p[0]->equals(*p[1], within) && p[2]->equals(*p[3], within))
        return true;
    if (!p[1]->equals(*p[2], within))
        return false;
    return p[0]->equals(*p[3], within);
}

} // namespace kfx
