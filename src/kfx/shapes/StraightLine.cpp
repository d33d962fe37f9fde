/*
 * Implements a straight line between two points that other shapes can share, with its measures,
 * position codes, division into inner positions and splitting. The geometry base holds the ends as
 * first_ and second_, and the line registers in the observer list of its points, which is how
 * commonLine and splitAt find the lines at a point. During a read the setters store the ends
 * without observing them, and leaving the Apply pass registers the line. Some measures answer for
 * a missing end while others dereference both ends directly, so check which kind you call.
 */
#include "kfx/shapes/StraightLine.h"

#include "geometry/StraightLine.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Facet.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kfx {

namespace {
const QString straightClass = QStringLiteral("kfx::StraightLine");
const QString straightTag = QStringLiteral("kfx_StraightLine");
const char* const straightSource = "shape/StraightLine";

// Makes a plain geometry point from the coordinates, ready for vector arithmetic; p must not be
// null.
geometry::Point straightLineAt(const geometry::Point* p) { return geometry::Point(p->x(), p->y(), p->z()); }
} // namespace

KFX_DEFINE_OBJECT(StraightLine, Line)

void StraightLine::describeAttributes(AttributeSet&) {}

StraightLine::StraightLine() {
    // The end setters fill only an empty end, so default points made during a read would keep the
    // file's points out.
    if (ReadingState::isReading())
        return;
    auto* a = new Point(0.0, 0.0, 0.0);
    auto* b = new Point(0.0, 0.0, 0.0);
    ownPoint(a);
    ownPoint(b);
    // The base setter is called directly because the one of this class would also observe the
    // point; addObserver registers the line with both ends below.
    geometry::Line::setFirstPoint(static_cast<geometry::Point*>(a));
    geometry::Line::setSecondPoint(static_cast<geometry::Point*>(b));
    addObserver();
}

// Copies the coordinates into points of its own, so the arguments may be temporaries and later
// changes to them do not reach the line.
StraightLine::StraightLine(const geometry::Point& a, const geometry::Point& b,
                           const ProjectContext* madeForProject) {
    madeFor(madeForProject);
    auto* first = new Point(a.x(), a.y(), a.z());
    auto* last = new Point(b.x(), b.y(), b.z());
    ownPoint(first);
    ownPoint(last);
    geometry::Line::setFirstPoint(static_cast<geometry::Point*>(first));
    geometry::Line::setSecondPoint(static_cast<geometry::Point*>(last));
    addObserver();
}

// Uses the given points themselves, so they can be shared with other shapes. A null argument
// leaves that end empty, and setFirstPoint or setLastPoint can fill it later.
StraightLine::StraightLine(Point* a, Point* b) {
    if (a)
        geometry::Line::setFirstPoint(static_cast<geometry::Point*>(a));
    if (b)
        geometry::Line::setSecondPoint(static_cast<geometry::Point*>(b));
    addObserver();
}

StraightLine::StraightLine(int prototype) : Line(prototype) {}

StraightLine::~StraightLine() { eraseObserver(); }

void StraightLine::remove() {
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    eraseObserver();
    // The ends are noted before clearPoints empties them. Emptying them also means that the
    // destructor's eraseObserver has no end left to reach after the points may have been deleted.
    Point* first = firstPoint();
    Point* last = lastPoint();
    clearPoints();
    // A point goes only when no other shape uses it; this line no longer does.
    if (first)
        first->remove();
    // When both ends are the same point it is asked once, since the first call may already have
    // deleted it.
    if (last && last != first)
        last->remove();
    Object::remove();
}

// ---- XML ----

QDomElement StraightLine::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // An end point that nothing holds would be named in the file but not written: it is written
    // with the line, which does not take it.
    LoosePointsScope loose(*this, {firstPoint(), lastPoint()});
    return nestedLevelElement(document, straightTag, straightClass, staticXmlAttributes(),
                              [&] { return Line::xmlElement(document, given, false); });
}

bool StraightLine::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, straightTag, straightClass, staticXmlAttributes(),
                           straightValues_, straightTag,
                           [&](const QDomElement& below) { return Line::readXml(below, reportUnknown); });
}

void StraightLine::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, straightClass, straightValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, straightClass);
    Line::enterTreePass(pass, read);
}

void StraightLine::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Line::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

void StraightLine::leaveTreePass(TreePass pass, ReadContext& read) {
    // The base step runs first; then the line registers with its ends, which the setters left
    // unobserved during the read.
    Line::leaveTreePass(pass, read);
    if (pass == TreePass::Apply)
        addObserver();
}

// ---- end points ----

void StraightLine::setFirstPoint(Point* point) {
    // An end that is already set is kept without any notice. Use replacePoint to exchange it, or
    // clearPoints before setting it anew.
    if (first_ || !point)
        return;
    geometry::Line::setFirstPoint(static_cast<geometry::Point*>(point));
    if (!ReadingState::isReading())
        observe(point);
}

void StraightLine::setLastPoint(Point* point) {
    if (second_ || !point)
        return;
    geometry::Line::setSecondPoint(static_cast<geometry::Point*>(point));
    if (!ReadingState::isReading())
        observe(point);
}

// Expects old to be an end of this line, as the observer lists are changed without checking which
// branch ran. The old point is not asked to go, so splitAt can pass it on to another line.
void StraightLine::replacePoint(Point* old, Point* replacement) {
    if (!old || !replacement)
        return;
    if (first_ == static_cast<geometry::Point*>(old))
        geometry::Line::setFirstPoint(static_cast<geometry::Point*>(replacement));
    else if (second_ == static_cast<geometry::Point*>(old))
        geometry::Line::setSecondPoint(static_cast<geometry::Point*>(replacement));
    old->observers()->remove(this);
    replacement->observers()->add(this);
}

// Only forgets the ends and does not leave their observer lists. Callers run eraseObserver first,
// while the ends are still known. The cached flag is reset too, so that it cannot outlive the
// points.
void StraightLine::clearPoints() {
    first_ = nullptr;
    second_ = nullptr;
    definedCache_ = false;
}

// Fills the empty ends of the other line with new points at the same positions, so the two lines
// share none. A target that is already defined, or is not a straight line, is refused.
bool StraightLine::copyInto(Line* other) {
    auto* line = dynamic_cast<StraightLine*>(other);
    if (!line || line->isDefined())
        return false;
    if (!line->firstPoint() && firstPoint())
        line->setFirstPoint(new Point(firstX(), firstY(), firstZ()));
    if (!line->lastPoint() && lastPoint())
        line->setLastPoint(new Point(lastX(), lastY(), lastZ()));
    return true;
}

void StraightLine::setGeometryData(const std::vector<GeometryDataRow*>& rows) {
    // Row 0 belongs to the first end and row 1 to the last, the order geometryData gives when both
    // ends are set.
    if (rows.size() < 2 || !rows[0] || !rows[1] || !firstPoint() || !lastPoint())
        return;
    // Both ends get their new coordinates before any update runs, so no update sees a half-moved
    // line. The z values stay as they were.
    firstPoint()->geometry::Point::setX(rows[0]->newX);
    firstPoint()->geometry::Point::setY(rows[0]->newY);
    lastPoint()->geometry::Point::setX(rows[1]->newX);
    lastPoint()->geometry::Point::setY(rows[1]->newY);
    firstPoint()->update();
    lastPoint()->update();
    update();
}

// A missing end gives no row, so the result can hold fewer than two. The rows are newly allocated
// and not kept here, so they pass to the caller.
std::vector<GeometryDataRow*> StraightLine::geometryData() {
    std::vector<GeometryDataRow*> rows;
    for (Point* p : {firstPoint(), lastPoint()})
        if (p)
            rows.push_back(new GeometryDataRow(*p));
    return rows;
}

// ---- measures ----

BoundingBox StraightLine::boundingBox() const {
    BoundingBox box;
    if (first_)
        box.addPoint(*first_);
    if (second_)
        box.addPoint(*second_);
    return box;
}

geometry::Point StraightLine::centre() const {
    // 1e30 on each axis marks a centre that cannot be determined.
    if (!first_ || !second_)
        return geometry::Point(1e30, 1e30, 1e30);
    return straightLineAt(first_) + (*second_ - *first_) * 0.5;
}

double StraightLine::length() const { return first_ && second_ ? first_->distance(*second_) : 0.0; }

geometry::Vector StraightLine::tangent(const int& end) const {
    if (!first_ || !second_)
        return geometry::Vector(0, 0, 0);
    // End 1 gives the vector towards the first point, any other value the vector towards the last.
    // It has the length of the line and is not normalised.
    return end == 1 ? *first_ - *second_ : *second_ - *first_;
}

double StraightLine::findX(const double& y) const {
    const double d = lastY() - firstY();
    if (d == 0.0) {
        diagnostic("Could not find x value (kfx::StraightLine::findX)", "kfx::StraightLine::findX", 420,
                   straightSource);
        return 0.0;
    }
    // Interpolates linearly and goes on past the ends. From (0,0) to (4,2), y = 1 gives x = 2 and
    // y = 3 gives x = 6.
    return firstX() + (y - firstY()) * (lastX() - firstX()) / d;
}

double StraightLine::findY(const double& x) const {
    const double d = lastX() - firstX();
    if (d == 0.0) {
        diagnostic("Could not find y value (kfx::StraightLine::findY)", "kfx::StraightLine::findY", 435,
                   straightSource);
        return 0.0;
    }
    return firstY() + (x - firstX()) * (lastY() - firstY()) / d;
}

// Works from x alone, so a line whose ends share the same x reports a failure and gives 0 even if
// z varies along it.
double StraightLine::findZ(const double& x) const {
    const double d = lastX() - firstX();
    if (d == 0.0) {
        diagnostic("Could not find z value (kfx::StraightLine::findZ)", "kfx::StraightLine::findZ", 476,
                   straightSource);
        return 0.0;
    }
    return firstZ() + (x - firstX()) * (lastZ() - firstZ()) / d;
}

double StraightLine::findYPosition(const double& x, int& position) const {
    const double d = lastX() - firstX();
    if (d != 0.0) {
        // The product is negative between the ends and zero at an end. For a line from x = 0 to 4,
        // x = 1 gives -3 and code 8, while x = 5 gives 5 and code 16.
        position = (x - firstX()) * (x - lastX()) > 0 ? 16 : 8;
        return firstY() + (x - firstX()) * (lastY() - firstY()) / d;
    }
    // Here the ends share one x, so no single y belongs to it and the middle is returned. Code 1
    // means that x matches the line within the tolerance, 2 that it does not.
    position = equal(lastX(), x) ? 1 : 2;
    return (firstY() + lastY()) / 2;
}

namespace {
// Direction cosine along one axis (0 x, 1 y, 2 z), seen from an end.
double directionCosine(const geometry::Point* first, const geometry::Point* second,
                       const geometry::Point* end, int axis) {
    const geometry::Vector d = *second - *first;
    const double length = d.length();
    const double delta = d[axis];
    // The end is recognised by its address, not its position, so a copy of an end point gives 0.
    // From (0,0,0) to (3,4,0) the x cosine is 0.6 seen from the first end, -0.6 from the second
    // and 0.6 for null.
    if (end == first)
        return delta / length;
    if (end == second)
        return -delta / length;
    if (!end)
        return std::fabs(delta) / length;
    return 0.0;
}
} // namespace

double StraightLine::cosX(const geometry::Point* end) const {
    return directionCosine(first_, second_, end, 0);
}
double StraightLine::cosY(const geometry::Point* end) const {
    return directionCosine(first_, second_, end, 1);
}
double StraightLine::cosZ(const geometry::Point* end) const {
    return directionCosine(first_, second_, end, 2);
}

double StraightLine::distance(const double& x, const double& y, const double& z) const {
    const geometry::Vector ba = *second_ - *first_;
    const geometry::Vector pa = geometry::Point(x, y, z) - *first_;
    // The cross product is the area of a parallelogram on the line, and dividing by the base
    // leaves the height. For (0,0,0) to (4,0,0) and the point (1,3,0) that is 12 / 4 = 3. The line
    // counts as unbounded, and its ends must be set and apart.
    return pa.crossProduct(ba).length() / ba.length();
}

double StraightLine::distance(const double& x1, const double& y1, const double& z1, const double& x2,
                              const double& y2, const double& z2) const {
    // Parallel directions have a zero cross product, which would be the divisor below; any point
    // of the other line then gives the distance.
    if (parallel(x1, y1, z1, x2, y2, z2))
        return distance(x1, y1, z1);
    const geometry::Point p1(x1, y1, z1);
    const geometry::Point p2(x2, y2, z2);
    const geometry::Vector u = *first_ - *second_;
    const geometry::Vector v = p1 - p2;
    const geometry::Vector n = u.crossProduct(v);
    // Projects a vector joining the two lines onto their common normal, which gives the shortest
    // distance between them as unbounded lines.
    return std::fabs((p1 - *first_).dot(n)) / n.length();
}

bool StraightLine::parallel(const double& x1, const double& y1, const double& z1, const double& x2,
                            const double& y2, const double& z2) const {
    const geometry::Vector d = *second_ - *first_;
    return d.isParallel(geometry::Vector(x2 - x1, y2 - y1, z2 - z1));
}

bool StraightLine::perpendicular(const double& x1, const double& y1, const double& z1, const double& x2,
                                 const double& y2, const double& z2) const {
    const geometry::Vector d = *second_ - *first_;
    return d.isPerpendicular(geometry::Vector(x2 - x1, y2 - y1, z2 - z1));
}

bool StraightLine::overlap(const Line* other) const {
    const Point* a = other ? other->firstPoint() : nullptr;
    if (!a || !Line::parallel(other))
        return false;
    // One point is enough, because the lines are already known to be parallel. Whether the two
    // segments share a stretch is not tested here.
    return equal(distance(*a), 0.0);
}

bool StraightLine::containsPoint(const geometry::Point& p) const { return p.isBetween(*first_, *second_); }
bool StraightLine::containsPoint(const double& x, const double& y, const double& z) const {
    return geometry::Point(x, y, z).isBetween(*first_, *second_);
}

bool StraightLine::isInternal(const geometry::Point& p) { return containsPoint(p); }

bool StraightLine::restrictToOverlap(Point* p, Point* q) {
    if (!p || !q || !first_ || !second_ || equal(length(), 0.0))
        return false;
    // Both points must lie on this line within the tolerance, so the rest only has to sort
    // positions along it.
    if (notEqual(distance(*p), 0.0) || notEqual(distance(*q), 0.0))
        return false;
    Point* first = firstPoint();
    Point* last = lastPoint();
    if (!first || !last)
        return false;
    const bool pInside = containsPoint(*p);
    const bool qInside = containsPoint(*q);
    Point* newFirst = nullptr;
    Point* newLast = nullptr;
    // The segment p–q lies within this line and becomes the new line, taking its direction from p
    // to q.
    if (pInside && qInside) {
        newFirst = p;
        newLast = q;
    } else if (!pInside && !qInside) {
        // With neither p nor q inside, either p–q covers the whole line or the two lie apart. In
        // the first case both ends are kept, but they change places.
        if (!first->isBetween(*p, *q) || !last->isBetween(*p, *q))
            return false; // apart
        newFirst = last;
        newLast = first;
    } else {
        // One of p, q lies on this line; the overlap runs from it to the end of this line that
        // lies within p–q, unless the two segments only touch there.
        const geometry::Point midThis = centre();
        const geometry::Point midOther = geometry::Point(*p) + (*q - *p) * 0.5;
        const double halfSum = 0.5 * (length() + p->distance(*q));
        // Segments that only touch have their middles half the summed lengths apart. With this
        // line from 0 to 4 and the other from 4 to 6, the middles 2 and 5 are 3 apart and half the
        // sum is 3. With the other from 2 to 6 they are 2 apart against 4, and the stretch from 2
        // to 4 remains.
        if (equal(midThis.distance(midOther), halfSum))
            return false;
        Point* inner = pInside ? p : q;
        Point* end = first->isBetween(*p, *q) && first != inner ? first : last;
        const geometry::Vector along = *last - *first;
        // Orders the two points along the old direction, so a partly covered line keeps its sense.
        const bool innerFirst = (*end - *inner).dot(along) > 0;
        newFirst = innerFirst ? inner : end;
        newLast = innerFirst ? end : inner;
    }
    // The order matters: leaving the observer lists needs the old ends, and the setters accept a
    // point only once the ends are empty.
    eraseObserver();
    clearPoints();
    setFirstPoint(newFirst);
    setLastPoint(newLast);
    update();
    return true;
}

// ---- codes ----

int StraightLine::check(const Line* other, geometry::Point& out) {
    const Point* p = other ? other->firstPoint() : nullptr;
    const Point* q = other ? other->lastPoint() : nullptr;
    if (!p || !q)
        return 0;
    return check(*p, *q, out);
}

// Returns 1 for the same line, 2 for parallel lines apart, 4 for lines that do not meet, 8 for a
// crossing within both segments and 16 for a crossing outside at least one. The crossing is
// written to out only for 8 and 16.
int StraightLine::check(const geometry::Point& p, const geometry::Point& q, geometry::Point& out) {
    if (Line::parallel(p, q))
        return greater(Line::distance(p, q), 0.0) ? 2 : 1;
    if (greater(Line::distance(p, q), 0.0))
        return 4;
    const geometry::Vector a = p - *first_;
    const geometry::Vector b = *second_ - *first_;
    const geometry::Vector c = q - p;
    const geometry::Vector ac = a.crossProduct(c);
    const geometry::Vector bc = b.crossProduct(c);
    // The lines meet, so both cross products lie along one normal and any non-zero component of bc
    // yields t. For (0,0,0)–(4,0,0) and (1,-1,0)–(1,1,0) the z values are 2 and 8, so t = 0.25 and
    // the crossing is (1,0,0).
    const int k = bc.z() != 0.0 ? 2 : (bc.y() != 0.0 ? 1 : 0);
    const double t = ac[k] / bc[k];
    out = straightLineAt(first_) + b * t;
    return out.isBetween(*first_, *second_) && out.isBetween(p, q) ? 8 : 16;
}

int StraightLine::classifySegment(const geometry::Point& p, const geometry::Point& q) {
    // Parallel segments give 3 on the same line and 2 apart, unlike the codes of check; for lines
    // that meet, the code comes from segmentsIntersect.
    if (Line::parallel(p, q))
        return equal(distance(p), 0.0) ? 3 : 2;
    if (greater(Line::distance(p, q), 0.0))
        return 4;
    return p.segmentsIntersect(q, *first_, *second_);
}

int StraightLine::classifyPoint(const double& x, const double& y, const double& z) {
    return geometry::Point(x, y, z).positionOnSegment(*first_, *second_);
}

bool StraightLine::equals(const Line* other) const {
    const auto* line = dynamic_cast<const StraightLine*>(other);
    if (!line || !first_ || !second_ || !line->first_ || !line->second_)
        return false;
    // Positions are compared in both directions, so two lines without a shared point object can be
    // equal, and so can reversed ones.
    return (*first_ == *line->first_ && *second_ == *line->second_) ||
           (*first_ == *line->second_ && *second_ == *line->first_);
}

bool StraightLine::differs(const Line* other) const {
    // Not the plain opposite of equals: null or another kind of line gives false from both
    // methods.
    if (!dynamic_cast<const StraightLine*>(other))
        return false;
    return !equals(other);
}

bool StraightLine::joins(Point* a, Point* b) const {
    if (!a || !b || !first_ || !second_)
        return false;
    return (*first_ == *a && *second_ == *b) || (*first_ == *b && *second_ == *a);
}

// ---- division ----

double StraightLine::fillPointsNumber(const geometry::Vector& spacing) {
    // The small deduction keeps an exact division below the whole number: length 10 and spacing 2
    // give 4.99.
    return length() / spacing.length() - 0.01;
}

bool StraightLine::samplePoints(std::vector<geometry::Point>& out, const geometry::Vector& spacing) {
    const double L = length();
    const double s = spacing.length();
    // k counts the points including both ends, with the number of intervals rounded to the
    // nearest, and m is the intervals, at least one. Length 10 and spacing 3 give k = 4 and m = 3,
    // hence points at about 3.33 and 6.67. The spacing must not be zero.
    const int k = static_cast<int>(L / s + 1.5);
    const int m = std::max(k, 2) - 1;
    const double d = L / m;
    geometry::Vector e = *second_ - *first_;
    e.normalize();
    for (int i = 1; i < m; ++i)
        out.push_back(straightLineAt(first_) + e * (d * i));
    return true;
}

void StraightLine::createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) {
    for (const geometry::Point& p : internalPointPositions(spacing))
        out.addNode(p, flag);
}

std::vector<geometry::Point> StraightLine::internalPointPositions(const geometry::Vector& spacing) const {
    std::vector<geometry::Point> positions;
    const double L = length();
    const double s = spacing.length();
    // Written as a negation so that a NaN spacing is refused along with zero; this protects the
    // division and the conversion to int below.
    if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(L))
        return positions;
    // Amounts to L / s + 0.99 rounded down, so a remainder of up to about 1% of the spacing adds
    // no interval. Length 10 and spacing 3 give 4 intervals of 2.5; spacing 5 gives 2.
    const int n = static_cast<int>(std::floor((100.0 * L / s - 1.0) / 100.0 + 1.0));
    // A line of zero length ends here, before the division by n and before a zero vector would be
    // normalised.
    if (n <= 0)
        return positions;
    const double d = L / n;
    geometry::Vector e = *second_ - *first_;
    e.normalize();
    // The last step would land on the end point, and the margin of 5% of an interval drops it
    // despite rounding. With length 10 and intervals of 2.5, the positions are 2.5, 5 and 7.5.
    for (int i = 1; i <= n; ++i)
        if (L - 0.05 * d > i * d)
            positions.push_back(straightLineAt(first_) + e * (d * i));
    return positions;
}

void StraightLine::createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) {
    createInternalPoints(out, spacing, false);
    if (Point* p = firstPoint())
        p->createInternalPoints(out, spacing, false);
    if (Point* p = lastPoint())
        p->createInternalPoints(out, spacing, false);
}

// ---- services ----

StraightLine* StraightLine::commonLine(kfx::Shape* a, kfx::Shape* b) {
    if (!a || !b)
        return nullptr;
    // A line registers with both of its ends, so one found in both observer lists joins the two.
    // The first match is returned.
    for (kfx::Shape* s : a->observers()->elements())
        if (auto* line = dynamic_cast<StraightLine*>(s); line && b->observers()->contains(line))
            return line;
    return nullptr;
}

void StraightLine::orientedPoints(Point*& first, Point*& last, bool& clockwise) const {
    first = firstPoint();
    last = lastPoint();
    const Facet* facet = nullptr;
    // Takes the first flat facet that uses this line; for a line shared by several facets, the
    // answer depends on the order of the observers.
    for (kfx::Shape* s : observers()->elements()) {
        auto* f = dynamic_cast<const Facet*>(s);
        if (f && f->is2D() && f->lineIndex(this) >= 0) {
            facet = f;
            break;
        }
    }
    // Without such a facet the ends keep their stored order and clockwise is not written, so the
    // caller must give it a value beforehand.
    if (!facet)
        return;
    const int i = facet->pointIndex(first);
    const int j = facet->pointIndex(last);
    const int n = facet->numPoints();
    // Puts the ends in the facet's point order, with the closing edge as the special case. With
    // four points, 3 to 0 is already in order, while 0 to 3 and 2 to 1 are swapped.
    if ((i == 0 && j == n - 1) || (i != 0 && i > j && !(i == n - 1 && j == 0)))
        std::swap(first, last);
    clockwise = facet->signedArea() < 0;
}

// Turns the unit direction by a quarter in the xy plane, to the left when side is true. From
// (0,0,0) to (2,0,0) this gives (0,1,0), or (0,-1,0) when side is false. The z part is passed
// through unturned.
geometry::Vector StraightLine::normal(const Point* a, const Point* b, const bool& side) {
    geometry::Vector d = *b - *a;
    d.normalize();
    return side ? geometry::Vector(-d.y(), d.x(), d.z()) : geometry::Vector(d.y(), -d.x(), d.z());
}

double StraightLine::angle() const {
    // Measured in the xy plane from the last point towards the first. With the first at (0,0) and
    // the last at (0,1), atan2 gives -π/2, which becomes 3π/2.
    double a = std::atan2(firstY() - lastY(), firstX() - lastX());
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

// Afterwards this line runs from its first point to the given one, and newLine from there to the
// old last point. The neighbour arguments are written only when a neighbour is found and are
// tested afterwards, so they should come in null.
bool StraightLine::splitAt(Point* point, StraightLine*& newLine, kfx::Shape*& lastNeighbour,
                           kfx::Shape*& firstNeighbour) {
    if (!point || !first_ || !second_ || !point->isOnSegment(*first_, *second_, false))
        return false;
    Point* first = firstPoint();
    Point* last = lastPoint();
    // Looks for lines that already join the given point to one end of this line; these would
    // coincide with one of the two halves.
    for (kfx::Shape* s : point->observers()->elements()) {
        auto* line = dynamic_cast<StraightLine*>(s);
        if (!line)
            continue;
        if (line->firstPoint() == first || line->lastPoint() == first)
            firstNeighbour = line;
        else if (line->firstPoint() == last || line->lastPoint() == last)
            lastNeighbour = line;
    }
    // The new line registers with the last point before this line lets go of it, so the point
    // keeps a user throughout.
    newLine = new StraightLine(point, last);
    replacePoint(last, point);
    // Works on a copy, because splitting a facet's line may change the observer list during the
    // loop.
    const std::vector<kfx::Shape*> facets = observers()->elements();
    for (kfx::Shape* s : facets)
        if (auto* facet = dynamic_cast<Facet*>(s))
            facet->splitLine(this, point, newLine);
    // Facets that used the existing line to the last point now use newLine, so both sides share
    // one line. The neighbour itself is left in place for the caller.
    if (lastNeighbour) {
        const std::vector<kfx::Shape*> users = lastNeighbour->observers()->elements();
        for (kfx::Shape* s : users)
            if (auto* facet = dynamic_cast<Facet*>(s))
                facet->replaceLine(static_cast<Line*>(static_cast<StraightLine*>(lastNeighbour)), newLine);
    }
    // The same exchange for the other half, where this line, now shortened, takes the neighbour's
    // place.
    if (firstNeighbour) {
        const std::vector<kfx::Shape*> users = firstNeighbour->observers()->elements();
        for (kfx::Shape* s : users)
            if (auto* facet = dynamic_cast<Facet*>(s))
                facet->replaceLine(static_cast<Line*>(static_cast<StraightLine*>(firstNeighbour)), this);
    }
    return true;
}

void StraightLine::takeMarkersOnSegment(const geometry::Point& p, const geometry::Point& q,
                                        std::vector<MarkerLink>& out) {
    const geometry::StraightLine segment(p, q);
    const int loadCase = currentLoadCaseIndex();
    for (const std::shared_ptr<MarkerView>& marker : ownedMarkers()) {
        // Markers are taken per load case, so one used up in this case is still free in another.
        if (!marker || marker->isTaken(loadCase))
            continue;
        geometry::Point foot;
        if (!segment.projectPoint(marker->translation(), foot))
            continue;
        double t = 0.0;
        if (!segment.parameterOf(foot, t))
            continue;
        // Both ends count, within the tolerance. A marker at a point shared by two segments goes
        // to the one asked first, as it is then flagged as taken.
        if (greaterOrEqual(t, 0.0) && lessOrEqual(t, 1.0)) {
            out.push_back(marker);
            marker->setTaken(loadCase, true);
        }
    }
}

} // namespace kfx
