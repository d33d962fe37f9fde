/*
 * Answers geometric questions about two end points, taken either as a bounded segment or as the
 * infinite line through them. Constructors refer to the caller's points or adopt fresh copies, and
 * the calculations then work from first_, second_ and their difference d(). Many methods call
 * requireDefined before touching the ends, while intersection answers false for an undefined line.
 * Overloads taking lines, points or coordinates forward to one version that does the arithmetic,
 * with parallelism left to Vector and several position tests to Point.
 */
#include "geometry/StraightLine.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <cmath>

namespace geometry {

namespace {
const char* const invalidStraight = "Invalid StraightLine";
const char* const straightLineInvalidLine = "The Line is invalid";
const char* const straightLineNullPoint = " NULL Input Point";
} // namespace

// Two non-const pointers select this overload, so the line works on the caller's own Point
// objects, and setStartDirection or setEndDirection moves those.
StraightLine::StraightLine(Point* a, Point* b) {
    if (!a || !b)
        throw kfx::Exception(straightLineNullPoint);
    referFirst(a);
    referSecond(b);
    refersToPoints_ = true;
    definedCache_ = true;
}

// Leaves definedCache_ alone because the pointers were not examined; isDefined looks at them when
// first asked.
StraightLine::StraightLine(Point* a, Point* b, bool) {
    referFirst(a);
    referSecond(b);
    refersToPoints_ = true;
}

StraightLine::StraightLine(const Point& a, const Point& b) {
    adoptFirst(new Point(a));
    adoptSecond(new Point(b));
    definedCache_ = true;
}

// Reached when at least one argument points to const, so constness alone decides between copying
// and referring.
StraightLine::StraightLine(const Point* a, const Point* b) {
    if (!a || !b)
        throw kfx::Exception(straightLineNullPoint);
    adoptFirst(new Point(*a));
    adoptSecond(new Point(*b));
    definedCache_ = true;
}

StraightLine::StraightLine(const Point& p, const Vector& v) {
    adoptFirst(new Point(p));
    adoptSecond(new Point(p + v));
    definedCache_ = true;
}

// The copy owns its points even when the source merely refers to its own. The list of internal
// points is not carried over.
StraightLine::StraightLine(const StraightLine& other) : Line() {
    if (other.isDefined()) {
        adoptFirst(new Point(*other.first_));
        adoptSecond(new Point(*other.second_));
    }
}

StraightLine::StraightLine(const StraightLine* other) : Line() {
    if (!other)
        throw kfx::Exception(" NULL Input StraightLine");
    if (other->isDefined()) {
        adoptFirst(new Point(*other->first_));
        adoptSecond(new Point(*other->second_));
    }
}

StraightLine::~StraightLine() = default;

bool StraightLine::isDefined() const {
    if (definedCache_)
        return true;
    // Only a positive answer lasts: while an end is missing, each call examines the pointers
    // again, so an end set later is noticed.
    definedCache_ = first_ && second_;
    return definedCache_;
}

double StraightLine::length() const {
    requireDefined(invalidStraight);
    return d().length();
}

Vector StraightLine::direction(const double&) const {
    requireDefined(straightLineInvalidLine);
    Vector v = d();
    v.normalize();
    return v;
}

Point StraightLine::pointAt(const double& t) const {
    requireDefined(invalidStraight);
    // Parameters are clamped to the segment and the ends come back without rounding. From (0, 0)
    // to (8, 4), t = 0.25 gives (2, 1) and t = 3 gives (8, 4).
    if (t <= 0.0)
        return *first_;
    if (t >= 1.0)
        return *second_;
    return *first_ + d() * t;
}

std::vector<Point> StraightLine::vertices() const {
    requireDefined(invalidStraight);
    return {*first_, *second_};
}

double StraightLine::isAbove(const Point& p, bool& covered, bool& atEnd) const {
    requireDefined(invalidStraight);
    requireDefined(invalidStraight);
    const double a = p.x();
    const double fx = first_->x(), fy = first_->y(), sx = second_->x(), sy = second_->y();
    // Non-negative only when a lies between the end abscissas, in either order. With ends at 0 and
    // 4, a = 1 gives 3, a = 4 gives 0 (an end) and a = 6 gives -12. The negated comparison below
    // also sends a NaN to "not covered".
    const double product = (sx - a) * (a - fx);
    if (!(product >= 0.0)) {
        covered = atEnd = false;
        return 0.0;
    }
    covered = true;
    atEnd = product == 0.0;
    if (sx == fx) {
        // A vertical segment at the point's abscissa: above when it starts above the point, on
        // it when the point lies within its span.
        const double low = std::min(fy, sy), high = std::max(fy, sy);
        if (p.y() < low)
            return 1.0;
        return p.y() <= high ? 0.5 : 0.0;
    }
    // Dividing is possible because vertical segments have already returned. From (0, 0) to (4, 2),
    // a = 1 gives h = 0.5.
    const double h = fy + (a - fx) * (sy - fy) / (sx - fx);
    if (p.y() < h)
        return 1.0;
    return p.y() == h ? 0.5 : 0.0;
}

// The old length is read before second_ is overwritten. v must not be zero: normalize would leave
// it zero and the ends would coincide.
void StraightLine::setStartDirection(const Vector& v) {
    requireDefined(straightLineInvalidLine);
    Vector u = v;
    u.normalize();
    *second_ = *first_ + u * length();
}

void StraightLine::setEndDirection(const Vector& v) {
    requireDefined(straightLineInvalidLine);
    Vector u = v;
    u.normalize();
    *first_ = *second_ + u * length();
}

// The caller owns the result, which holds its own points. Since pointAt clamps, parameters outside
// 0 to 1 are cut to the ends.
Line* StraightLine::subLine(const double& t1, const double& t2) const {
    requireDefined(invalidStraight);
    return new StraightLine(pointAt(t1), pointAt(t2));
}

void StraightLine::divideIntoPoints(const unsigned& n, std::vector<Point*>& list) const {
    requireDefined(invalidStraight);
    if (n < 2)
        throw kfx::Exception("number of division less than 2");
    const Vector dir = d();
    // n counts points, both ends included: n = 5 gives parameters 0, 0.25, 0.5, 0.75 and 1. The
    // minimum of two keeps n - 1 above zero. The new points are appended to list and are the
    // caller's to release.
    const double step = 1.0 / (n - 1);
    for (unsigned i = 0; i < n; ++i)
        list.push_back(new Point(*first_ + dir * (i * step)));
}

double StraightLine::closestPoint(const Point& p, Point& foot) const {
    requireDefined(invalidStraight);
    Vector u = d();
    u.normalize();
    foot = *first_ + (p - *first_).projection(u);
    return (p - foot).length();
}

bool StraightLine::parameterOf(const Point& p, double& t) const {
    requireDefined(invalidStraight);
    Point foot;
    if (kfx::notEqual(closestPoint(p, foot), 0.0))
        return false;
    const double d1 = (foot - *first_).length();
    const double d2 = (foot - *second_).length();
    const double L = length();
    if (L == 0.0) {
        t = 0.0; // a zero-length line: the point coincides with both ends
        return true;
    }
    // Distances carry no sign, so the larger one decides the side. With length 10, a foot 3 beyond
    // the second end has d1 = 13 and gives 1.3; a foot 2 before the first has d2 = 12 and gives 1
    // - 1.2 = -0.2.
    t = d1 > d2 ? d1 / L : 1.0 - d2 / L;
    return true;
}

Point StraightLine::midPoint() const {
    requireDefined(straightLineInvalidLine);
    return (*first_ + *second_) * 0.5;
}

// Same test as intersectsSegment, so the meeting point must lie within this segment here too.
bool StraightLine::intersectsLine(const Line& other, Point& out) const {
    return intersectsSegment(other, out);
}

bool StraightLine::intersectsSegment(const Line& other, Point& out) const {
    if (!other.firstPoint() || !other.secondPoint())
        throw kfx::Exception(straightLineNullPoint);
    const StraightLine tmp(*other.firstPoint(), *other.secondPoint());
    // Parallel or non-coplanar lines have no intersection: the answer must not depend on
    // whatever out held before the call.
    if (!intersection(tmp, out))
        return false;
    // Only this segment limits the answer; other counts as infinite. out holds the meeting point
    // even when it falls outside and the answer is false.
    return out.isBetween(*first_, *second_);
}

bool StraightLine::intersection(const StraightLine& other, Point& out) const {
    if (!isDefined() || !other.isDefined())
        return false;
    const Vector d1 = d();
    const Vector d2 = other.d();
    const Vector w = *first_ - *other.first_;
    // Returning here also keeps a zero w away from isPerpendicular below, which throws for a zero
    // vector.
    if (w.isZero()) {
        // The lines share their first point, which is where they meet (also when parallel).
        out = *first_;
        return true;
    }
    const Vector n = d1.crossProduct(d2) / kfx::tolerance;
    if (n.isZero())
        return false;
    // n is normal to both directions, so the lines share a plane only if w has no component along
    // it.
    if (!n.isPerpendicular(w))
        return false;
    // Solve first + t d1 = other.first + s d2 in the coordinate pair whose determinant is largest:
    // (x, y) for lines of the xy plane, and never a pair in which the lines look parallel.
    static constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Starting below zero accepts the first pair even with a zero determinant. The determinants
    // are, up to sign, the components of d1 × d2, which is not zero here, so a usable pair then
    // replaces it.
    double best = -1.0, t = 0.0;
    for (const auto& ij : pairs) {
        const int i = ij[0], j = ij[1];
        const double den = d1[j] * d2[i] - d1[i] * d2[j];
        if (std::fabs(den) > best) {
            best = std::fabs(den);
            // For first (0, 0), d1 (4, 0), other.first (1, -1) and d2 (0, 2), w is (-1, 1), den is
            // -8 and t is -2 / -8 = 0.25: the lines meet at (1, 0).
            t = (w[i] * d2[j] - w[j] * d2[i]) / den;
        }
    }
    out = *first_ + d1 * t;
    return true;
}

double StraightLine::distanceTo(const Line& other) const {
    if (!other.firstPoint() || !other.secondPoint())
        throw kfx::Exception(straightLineNullPoint);
    return distanceTo(*other.firstPoint(), *other.secondPoint());
}

double StraightLine::distanceTo(const Point& a, const Point& b) const {
    return distanceTo(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

double StraightLine::distanceTo(const double& ax, const double& ay, const double& az, const double& bx,
                                const double& by, const double& bz) const {
    // Parallel lines have no usable common normal to divide by, so the distance of one point
    // stands for the line. Coinciding a and b also come here, since sinAngle gives 0 for a zero
    // vector.
    if (isParallelTo(ax, ay, az, bx, by, bz))
        return distanceTo(ax, ay, az);
    const Vector D1 = *first_ - *second_;
    const Vector D2(ax - bx, ay - by, az - bz);
    const Vector n = D1.crossProduct(D2);
    const Vector w(ax - first_->x(), ay - first_->y(), az - first_->z());
    return std::fabs(w.dot(n)) / n.length();
}

double StraightLine::distanceTo(const Point& p) const { return distanceTo(p.x(), p.y(), p.z()); }

double StraightLine::distanceTo(const double& x, const double& y, const double& z) const {
    requireDefined(invalidStraight);
    const Vector dir = d();
    const Vector w(x - first_->x(), y - first_->y(), z - first_->z());
    const double L = dir.length();
    if (L == 0.0)
        return w.length();
    return w.crossProduct(dir).length() / L;
}

bool StraightLine::projectPoint(const Point& p, Point& foot) const {
    requireDefined(invalidStraight);
    // foot is written whatever the answer. d() needs no normalizing because projection takes the
    // unit vector itself.
    foot = *first_ + (p - *first_).projection(d());
    return foot.isBetween(*first_, *second_);
}

int StraightLine::relativePosition(const StraightLine& other, Point& out) const {
    requireDefined(invalidStraight);
    other.requireDefined(invalidStraight);
    // The order matters: a positive distance means "apart" for parallel lines but "skew" for the
    // others. out stays untouched for results 1, 2 and 4.
    if (isParallelTo(other))
        return kfx::greater(distanceTo(other), 0.0) ? 2 : 1;
    if (kfx::greater(distanceTo(other), 0.0))
        return 4;
    const Vector d1 = d();
    const Vector d2 = other.d();
    const Vector w = *other.first_ - *first_;
    // Crossing first + t d1 = other.first + s d2 with d2 removes s and leaves t n = m, so one
    // nonzero component of n yields t. Lines in the xy plane have only the z component, which is
    // tried first.
    const Vector n = d1.crossProduct(d2);
    const Vector m = w.crossProduct(d2);
    double t = 0.0;
    for (int k = 2; k >= 0; --k)
        if (n[k] != 0.0) {
            t = m[k] / n[k];
            break;
        }
    out.setPoint(*first_ + d1 * t);
    return out.isBetween(*first_, *second_) && out.isBetween(*other.first_, *other.second_) ? 8 : 16;
}

int StraightLine::relativePosition(const Point& a, const Point& b) const {
    requireDefined(invalidStraight);
    if (isParallelTo(a, b))
        return kfx::equal(distanceTo(a), 0.0) ? 3 : 2;
    if (kfx::greater(distanceTo(a, b), 0.0))
        return 4;
    return a.segmentsIntersect(b, *first_, *second_);
}

int StraightLine::pointPosition(const Point& p) const {
    requireDefined(invalidStraight);
    return p.positionOnSegment(*first_, *second_);
}

int StraightLine::pointPosition(const double& x, const double& y, const double& z) const {
    return pointPosition(Point(x, y, z));
}

bool StraightLine::isPointBetween(const Point& p) const {
    requireDefined(invalidStraight);
    return p.isBetween(*first_, *second_);
}

bool StraightLine::isPointBetween(const double& x, const double& y, const double& z) const {
    return isPointBetween(Point(x, y, z));
}

bool StraightLine::isPointOnSegment(const Point& p) const {
    requireDefined(invalidStraight);
    return p.isOnSegment(*first_, *second_, false);
}

bool StraightLine::isPointOnSegment(const double& x, const double& y, const double& z) const {
    return isPointOnSegment(Point(x, y, z));
}

bool StraightLine::isParallelTo(const StraightLine& other) const {
    other.requireDefined(invalidStraight);
    return isParallelTo(*other.first_, *other.second_);
}

bool StraightLine::isParallelTo(const Point& a, const Point& b) const {
    return isParallelTo(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

// Vector(*this) runs from second to first, but the test uses an unsigned sine, so orientation does
// not matter.
bool StraightLine::isParallelTo(const double& ax, const double& ay, const double& az, const double& bx,
                                const double& by, const double& bz) const {
    return Vector(*this).isParallel(Vector(bx - ax, by - ay, bz - az));
}

bool StraightLine::isParallelStrictTo(const Point& a, const Point& b) const {
    return isParallelStrictTo(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

bool StraightLine::isParallelStrictTo(const double& ax, const double& ay, const double& az, const double& bx,
                                      const double& by, const double& bz) const {
    return Vector(*this).isParallelStrict(Vector(bx - ax, by - ay, bz - az));
}

// Not limited to the segment: from (0, 0) to (4, 2), y = 1 gives 2 and y = 3 gives 6.
double StraightLine::findX(const double& y) const {
    requireDefined(invalidStraight);
    const double fx = first_->x(), fy = first_->y(), sx = second_->x(), sy = second_->y();
    if (sy - fy != 0.0)
        return (y - fy) * (sx - fx) / (sy - fy) + fx;
    kfx::diagnostic("Could not find x value (kfx::StraightLine::findX)", "geometry::StraightLine::findX", 880,
                    "StraightLine");
    return 0.0;
}

double StraightLine::findY(const double& x) const {
    requireDefined(invalidStraight);
    const double fx = first_->x(), fy = first_->y(), sx = second_->x(), sy = second_->y();
    if (sx - fx != 0.0)
        return (x - fx) * (sy - fy) / (sx - fx) + fy;
    kfx::diagnostic("Could not find y value (kfx::StraightLine::findY)", "geometry::StraightLine::findY", 900,
                    "StraightLine");
    return 0.0;
}

void StraightLine::addInternalPoint(Point* p) {
    // The list is created even if p is then refused, so internalPoints() can return an empty list.
    if (!internalPoints_)
        internalPoints_ = std::make_unique<std::vector<Point*>>();
    if (p && pointPosition(*p) == 2 && !hasInternalPoint(p))
        internalPoints_->push_back(p);
}

bool StraightLine::hasInternalPoint(Point* p) const {
    if (!internalPoints_ || !p)
        return false;
    // Compares positions rather than addresses, so another Point object at the same place counts
    // as listed.
    for (const Point* q : *internalPoints_)
        if (q->coincides(*p) == 1)
            return true;
    return false;
}

void StraightLine::sortInternalPoints() {
    if (!internalPoints_ || internalPoints_->size() < 2)
        return;
    auto& list = *internalPoints_;
    // Selection sort; the minimum is searched from position i on, so that equal distances
    // cannot pull an already placed point back out of order.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::size_t best = i;
        double bestDistance = list[i]->distance(*first_);
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const double dj = list[j]->distance(*first_);
            if (dj < bestDistance) {
                bestDistance = dj;
                best = j;
            }
        }
        std::swap(list[i], list[best]);
    }
}

} // namespace geometry
