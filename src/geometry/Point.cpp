/*
 * Moves, compares and measures three-dimensional points and answers position questions about them,
 * mainly through integer codes. The measurements rest on cross and dot products in distanceToLine,
 * signedDistanceToPlane and cosAngle; the position tests combine these with the kfx tolerance.
 * Pointer overloads of the moves reject null and hand over to the reference overloads. Arithmetic
 * operators build fresh points without rounding or links, so a move that assigns such a result
 * replaces the link list, while one that writes the members keeps it. Shared state is limited to
 * the rounding setting and one random generator behind a mutex.
 */
#include "geometry/Point.h"

#include "geometry/DiscontinuitySolidPair.h"
#include "geometry/Line.h"
#include "geometry/Matrix.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <ostream>
#include <random>

namespace geometry {

// Constant initialisation gives this point its value before any dynamic initialiser runs, so
// static objects in other translation units can use it whatever their order.
constinit const Point origin{0.0, 0.0, 0.0};

namespace {

const char* const pointNullPoint = " NULL Input Point";
const char* const pointNullInputs = "NUll inputs";

// randomShift draws from one process-wide generator with a fixed seed, so that runs repeat.
// std::mt19937's sequence is fixed by the standard; the top 15 bits give 0 … 32767.
std::mutex randomMutex;
std::mt19937 randomEngine;

// Shifting the 32-bit draw right by 17 leaves its top 15 bits. The function takes no lock itself:
// callers must hold randomMutex.
double draw15() { return static_cast<double>(randomEngine() >> 17); }

double rounded(double v) { return Point::roundingDigits != 0 ? kfx::round(v, Point::roundingDigits) : v; }

bool eq(double a, double b, double within = kfx::tolerance) { return kfx::equal(a, b, within); }

} // namespace

// Reads the source through its virtual getters, so copying a subclass object yields the position
// it reports. The list is duplicated but its pointers are not followed: both points then refer to
// the same records.
Point::Point(const Point& other) : Shape(), x_(other.x()), y_(other.y()), z_(other.z()) {
    if (other.links_)
        links_ = std::make_unique<LinkList>(*other.links_);
}

Point::Point(const Point* other) {
    if (!other)
        throw kfx::Exception(pointNullPoint);
    x_ = other->x();
    y_ = other->y();
    z_ = other->z();
    if (other->links_)
        links_ = std::make_unique<LinkList>(*other->links_);
}

Point& Point::operator=(const Point& other) {
    if (this == &other)
        return *this;
    x_ = other.x();
    y_ = other.y();
    z_ = other.z();
    links_ = other.links_ ? std::make_unique<LinkList>(*other.links_) : nullptr;
    return *this;
}

Point::~Point() = default;

// Rounds but does not run `changed`; that is left to the caller, which is how transform can store
// without notifying.
void Point::store(double x, double y, double z) {
    x_ = rounded(x);
    y_ = rounded(y);
    z_ = rounded(z);
}

void Point::setX(const double& v) {
    x_ = rounded(v);
    changed();
}

void Point::setY(const double& v) {
    y_ = rounded(v);
    changed();
}

void Point::setZ(const double& v) {
    z_ = rounded(v);
    changed();
}

void Point::setXYZ(const double& x, const double& y, const double& z) {
    store(x, y, z);
    changed();
}

// All three getters are read before the first write, so a p whose coordinates depend on this point
// still yields one consistent position.
void Point::setPoint(const Point& p) {
    const double x = p.x(), y = p.y(), z = p.z();
    x_ = x;
    y_ = y;
    z_ = z;
    changed();
}

void Point::scale(const Point* centre, const double* factor) {
    if (!centre || !factor)
        throw kfx::Exception(pointNullInputs);
    scale(*centre, *factor);
}

// Stretches the vector from the centre: centre (1,0,0), point (3,0,0) and factor 2 give (5,0,0),
// and a negative factor mirrors through the centre. The zero test is exact, so tiny factors pass.
// The result is assigned as a whole point, so it is not rounded and this point's link list is
// replaced by none.
void Point::scale(const Point& centre, const double& factor) {
    if (factor == 0.0)
        throw kfx::Exception("factor is Zero");
    *this = centre + (*this - centre) * factor;
    changed();
}

namespace {
// The right-handed rotation matrix about a unit (or zero) axis u.
Matrix generalRotation(const Vector& u, double angle) {
    // Rodrigues' formula written out, with t weighting the part along the axis. For the z axis and
    // a quarter turn c = 0, s = 1 and t = 1, which gives the rows 0 -1 0, 1 0 0 and 0 0 1: the x
    // direction turns into y. The axis must be normalised first, since its components enter
    // squared.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double ux = u.x(), uy = u.y(), uz = u.z();
    return {ux * ux * t + c,      ux * uy * t - uz * s, ux * uz * t + uy * s, //
            ux * uy * t + uz * s, uy * uy * t + c,      uy * uz * t - ux * s, //
            ux * uz * t - uy * s, uy * uz * t + ux * s, uz * uz * t + c};
}
} // namespace

void Point::rotate(const double& angle, const double& ax, const double& ay, const double& az) {
    Vector u(ax, ay, az);
    u.normalize();
    const Vector r = generalRotation(u, angle) * Vector(x(), y(), z());
    // Going through store rounds the result and leaves the link list alone, unlike the overload
    // that takes a centre and a vector.
    store(r.x(), r.y(), r.z());
    changed();
}

void Point::rotate(const double& angle, const Point& a, const Point& b) {
    Vector u = b - a;
    u.normalize();
    const Point centre = a;
    const Vector r = generalRotation(u, angle) * (*this - centre);
    store(centre.x() + r.x(), centre.y() + r.y(), centre.z() + r.z());
    changed();
}

void Point::rotate(const Line* axis, const double& angle) {
    if (!axis)
        throw kfx::Exception(pointNullInputs);
    rotate(*axis, angle);
}

void Point::rotate(const Line& axis, const double& angle) {
    if (!axis.firstPoint() || !axis.secondPoint())
        throw kfx::Exception(pointNullPoint);
    // Centre and direction are taken as copies before the move, so the axis stays fixed even when
    // this point is itself one of the line's end points.
    const Point centre = *axis.firstPoint();
    const Vector v = *axis.secondPoint() - *axis.firstPoint();
    rotate(centre, v, angle);
}

void Point::rotate(const Point* centre, const Vector* axis, const double& angle) {
    if (!centre || !axis)
        throw kfx::Exception(pointNullInputs);
    rotate(*centre, *axis, angle);
}

void Point::rotate(const Point& centre, const Vector& axis, const double& angle) {
    // Only the vector from the centre is rotated. The sum built from it is a temporary without
    // links, and assigning that is what drops the list; the assignment itself does not notify,
    // hence the explicit `changed`.
    Vector v = *this - centre;
    v.rotate(axis, angle);
    *this = centre + v;
    changed();
}

void Point::rotateZOnly(const Point& centre, const Vector& axis, const double& angle) {
    Vector v = *this - centre;
    v.rotate(axis, angle);
    // Writing the member directly keeps x, y and the link list, and skips rounding.
    z_ = centre.z() + v.z();
    changed();
}

void Point::translate(const Vector* v) {
    if (!v)
        throw kfx::Exception(pointNullInputs);
    translate(*v);
}

// Adds to the stored members without rounding, so repeated small moves are not lost to
// roundingDigits; the link list stays.
void Point::translate(const Vector& v) {
    x_ += v.x();
    y_ += v.y();
    z_ += v.z();
    changed();
}

void Point::offset(const Vector& direction, const double& distance) {
    if (kfx::notEqual(distance, 0.0)) {
        // The heading of direction in the xy plane, turned back by a quarter turn, points to its
        // right. For direction (0,1,0) the heading is π/2, theta is 0 and the point moves along
        // +x. A distance within tolerance of 0 moves nothing, yet `changed` still runs.
        const double theta = xAxis.angle(direction, zAxis) - std::numbers::pi / 2;
        x_ += distance * std::cos(theta);
        y_ += distance * std::sin(theta);
    }
    changed();
}

void Point::transform(const double& dx, const double& dy, const double& dz, const double& sx,
                      const double& sy, const double& sz, const double& rx, const double& ry,
                      const double& rz) {
    // The shift comes before the scaling and is therefore scaled too: x = 1, dx = 1 and sx = 2
    // give 4. Factors tolerantly equal to 1 and angles tolerantly equal to 0 skip their step.
    double x = x_ + dx, y = y_ + dy, z = z_ + dz;
    if (kfx::notEqual(sx, 1.0))
        x *= sx;
    if (kfx::notEqual(sy, 1.0))
        y *= sy;
    if (kfx::notEqual(sz, 1.0))
        z *= sz;
    if (kfx::notEqual(rx, 0.0)) {
        // Both new values need the old y and z, so they are held in temporaries until both are
        // computed. The rotations about y and z do the same, each working on the result of the
        // step before.
        const double y1 = y * std::cos(rx) - z * std::sin(rx);
        const double z1 = z * std::cos(rx) + y * std::sin(rx);
        y = y1;
        z = z1;
    }
    if (kfx::notEqual(ry, 0.0)) {
        const double x1 = x * std::cos(ry) + z * std::sin(ry);
        const double z1 = z * std::cos(ry) - x * std::sin(ry);
        x = x1;
        z = z1;
    }
    if (kfx::notEqual(rz, 0.0)) {
        const double x1 = x * std::cos(rz) - y * std::sin(rz);
        const double y1 = y * std::cos(rz) + x * std::sin(rz);
        x = x1;
        y = y1;
    }
    store(x, y, z);
}

double Point::randomShift(const double& radius) {
    double a, c, d, e;
    {
        // The lock spans all four draws, so concurrent calls cannot interleave theirs. All four
        // are taken even when z stays put, which makes each call advance the sequence equally and
        // keeps later points independent of this one's z.
        std::lock_guard lock(randomMutex);
        a = draw15();
        c = draw15();
        d = draw15();
        e = draw15();
    }
    // a / 32767 lies in 0 … 1, so r is at most radius. Each coordinate then moves by r times the
    // sine of its own random angle, hence by no more than r before rounding.
    const double r = radius * a / 32767.0;
    const double twoPi = 2.0 * std::numbers::pi;
    x_ = rounded(x_ + r * std::sin(twoPi * c / 32767.0));
    y_ = rounded(y_ + r * std::sin(twoPi * d / 32767.0));
    // The comparison is exact: a point of the plane model at z = 0 must not leave its plane.
    if (z_ != 0.0) {
        z_ = rounded(z_ + r * std::sin(twoPi * e / 32767.0));
        return z_;
    }
    return y_;
}

void Point::seedRandomShift(unsigned seed) {
    std::lock_guard lock(randomMutex);
    randomEngine.seed(seed);
}

Point Point::operator+(const Point& o) const { return {x() + o.x(), y() + o.y(), z() + o.z()}; }
Point Point::operator+(const Vector& v) const { return {x() + v.x(), y() + v.y(), z() + v.z()}; }
Point Point::operator-(const Vector& v) const { return {x() - v.x(), y() - v.y(), z() - v.z()}; }
Vector Point::operator-(const Point& o) const { return {x() - o.x(), y() - o.y(), z() - o.z()}; }
Point Point::operator*(double f) const { return {x() * f, y() * f, z() * f}; }

Point Point::operator/(double d) const {
    if (d == 0.0)
        throw kfx::Exception("Divide By Zero");
    return *this * (1.0 / d);
}

// Does not run `changed`, unlike translate, which makes the same move.
Point& Point::operator+=(const Vector& v) {
    x_ += v.x();
    y_ += v.y();
    z_ += v.z();
    return *this;
}

// Tolerant, whereas operator< compares exactly: two points can be equal here and still be ordered
// one before the other. Containers sorted by operator< therefore keep such near duplicates apart.
bool Point::operator==(const Point& o) const { return equals(o, kfx::tolerance); }

bool Point::equals(const Point& o, double within) const {
    return eq(x(), o.x(), within) && eq(y(), o.y(), within) && eq(z(), o.z(), within);
}

bool Point::operator<(const Point& o) const {
    // Exact comparison keeps the order transitive; a tolerance here would let a chain of
    // near-equal points contradict itself and break sorting.
    if (x() != o.x())
        return x() < o.x();
    if (y() != o.y())
        return y() < o.y();
    if (z() != o.z())
        return z() < o.z();
    return sortKey() < o.sortKey();
}

QString Point::hashKey() const {
    // Six decimals in exponent form keep seven significant digits per coordinate, so 1234567.8 is
    // written as 1.234568e+06. Large coordinates that differ only beyond that share a key.
    return QString::number(kfx::snapToTolerance(x()), 'e', 6) +
           QString::number(kfx::snapToTolerance(y()), 'e', 6) +
           QString::number(kfx::snapToTolerance(z()), 'e', 6);
}

bool Point::isDefined() const {
    const double c[3] = {x(), y(), z()};
    for (double v : c)
        if (!(v < 1e30 && v > -1e30))
            return false;
    return true;
}

Point::LinkList& Point::links() {
    if (!links_)
        links_ = std::make_unique<LinkList>();
    return *links_;
}

void Point::sortLinks() {
    if (!links_ || links_->size() < 2)
        return;
    // Keys 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. The pointers in the list keep their places;
    // only contact and key move between the records. Anyone holding a pointer to a record may thus
    // find another contact in it afterwards. Entries must not be null.
    LinkList& list = *links_;
    // Selection sort by exchanging record contents; the minimum is searched from position i on,
    // so that an equal key already placed before i is never pulled back out of order.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[j]->angleKey() < list[best]->angleKey())
                best = j;
        if (best != i) {
            auto* a = list[i];
            auto* b = list[best];
            // The contents of a are saved first, because the next set call overwrites them.
            kfx::LineContact* contact = a->lineContact();
            const double key = a->angleKey();
            a->set(b->lineContact(), b->angleKey());
            b->set(contact, key);
        }
    }
}

// ---- measurements ----

double Point::distance(const Point& p) const { return (*this - p).length(); }

double Point::distanceTo(const double& x, const double& y, const double& z) const {
    return Vector(x - this->x(), y - this->y(), z - this->z()).length();
}

double Point::distanceToLine(const double& ax, const double& ay, const double& az, const double& bx,
                             const double& by, const double& bz) const {
    double d;
    // End points that coincide within tolerance give no reliable direction and would make the
    // divisor nearly zero, so the distance to a is used.
    if (eq(ax, bx) && eq(ay, by) && eq(az, bz)) {
        d = distanceTo(ax, ay, az);
    } else {
        const Vector ab(bx - ax, by - ay, bz - az);
        const Vector ap(x() - ax, y() - ay, z() - az);
        // The cross product's length is the area of the parallelogram on ab and ap; dividing by
        // the base ab leaves its height. For a (0,0,0), b (4,0,0) and the point (1,3,0) that is 12
        // / 4 = 3.
        d = ap.crossProduct(ab).length() / ab.length();
    }
    kfx::checkUndefined(d);
    return d;
}

double Point::distanceToLine(const Point& a, const Point& b) const {
    return distanceToLine(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

double Point::distanceToLine(const Line* line) const {
    // A distance cannot be negative, so -1.0 is distinguishable from every real result.
    if (!line || !line->firstPoint() || !line->secondPoint())
        return -1.0;
    return distanceToLine(*line->firstPoint(), *line->secondPoint());
}

double Point::distanceToInfiniteLine(const double& px, const double& py, const double& pz, const double& ax,
                                     const double& ay, const double& az, const double& bx, const double& by,
                                     const double& bz) {
    // Same height formula as distanceToLine, but without its test for coinciding ends: a and b
    // must differ, otherwise the division is 0 / 0.
    const Vector ab(bx - ax, by - ay, bz - az);
    const Vector ap(px - ax, py - ay, pz - az);
    return ap.crossProduct(ab).length() / ab.length();
}

double Point::signedDistanceToPlane(const Point& a, const Point& b, const Point& c) const {
    return signedDistanceToPlane(x(), y(), z(), a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), c.x(), c.y(),
                                 c.z());
}

double Point::signedDistanceToPlane(const double& px, const double& py, const double& pz, const double& ax,
                                    const double& ay, const double& az, const double& bx, const double& by,
                                    const double& bz, const double& cx, const double& cy, const double& cz) {
    // With c at the origin, a (1,0,0) and b (0,1,0) the normal is (0,0,1), and a point at z = 5
    // gets +5; exchanging a and b flips the sign. The three points must not be collinear, since
    // the normal's length is the divisor.
    const Vector n = Vector(ax - cx, ay - cy, az - cz).crossProduct(Vector(bx - cx, by - cy, bz - cz));
    return n.dot(Vector(px - cx, py - cy, pz - cz)) / n.length();
}

double Point::cosAngle(const double& vx, const double& vy, const double& vz, const double& ax,
                       const double& ay, const double& az, const double& bx, const double& by,
                       const double& bz) {
    const Vector va(ax - vx, ay - vy, az - vz), vb(bx - vx, by - vy, bz - vz);
    // Needs both a and b distinct from the vertex, or a squared length of zero ends up in the
    // divisor; angleBetween tests this before calling.
    return va.dot(vb) / std::sqrt(va.dot(va) * vb.dot(vb));
}

double Point::angleBetween(const double& ax, const double& ay, const double& az, const double& bx,
                           const double& by, const double& bz) const {
    if (coincides(ax, ay, az) == 1 || coincides(bx, by, bz) == 1)
        return 1e30;
    double c = cosAngle(x(), y(), z(), ax, ay, az, bx, by, bz);
    // Rounding can push the cosine of a straight or zero angle slightly beyond ±1, where acos
    // returns NaN, so values within tolerance are snapped to the limit.
    if (eq(c, 1.0))
        c = 1.0;
    else if (eq(c, -1.0))
        c = -1.0;
    return std::acos(c);
}

double Point::angleBetween(const Point& a, const Point& b) const {
    return angleBetween(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

// ---- position tests ----

int Point::positionOnSegment(const Point& a, const Point& b) const {
    if (kfx::notEqual(distanceToLine(a, b), 0.0))
        return 1;
    const double L = (b - a).length();
    if (L == 0.0)
        return 6; // a degenerate segment: the point is at its (single) end
    const double pa[3] = {a.x(), a.y(), a.z()}, pb[3] = {b.x(), b.y(), b.z()}, pp[3] = {x(), y(), z()};
    bool allZero = true, allNonNegative = true;
    for (int k = 0; k < 3; ++k) {
        // Per axis, t is positive between the ends, zero at an end and negative outside. On the
        // segment from x = 0 to x = 4, x = 1 gives 0.75 and code 2, x = 4 gives 0 and code 6, and
        // x = 5 gives -1.25 and code 8. Axes along which the segment does not extend contribute 0.
        const double t = (pa[k] - pp[k]) * (pp[k] - pb[k]) / L;
        allZero = allZero && eq(t, 0.0);
        allNonNegative = allNonNegative && kfx::greaterOrEqual(t, 0.0);
    }
    if (allZero)
        return 6;
    return allNonNegative ? 2 : 8;
}

int Point::coincides(const Point& p) const { return coincides(p.x(), p.y(), p.z()); }

int Point::coincides(const double& x, const double& y, const double& z) const {
    return eq(this->x(), x) && eq(this->y(), y) && eq(this->z(), z) ? 1 : 2;
}

int Point::segmentsIntersect(const Point& e, const Point& b, const Point& c) const {
    const Vector w = *this - b, u = c - b, d = e - *this;
    // Crossing b + u·t = this + d·s with d removes s and leaves t·n = m. Any non-zero component of
    // n yields t; z is tried first, the one that counts in the plane model. For (0,0)–(2,2)
    // against (0,2)–(2,0), m is 4 and n is 8, so t = 0.5 and the lines meet at (1,1).
    const Vector m = w.crossProduct(d), n = u.crossProduct(d);
    int axis = -1;
    for (int k = 2; k >= 0; --k)
        if (n[k] != 0.0) {
            axis = k;
            break;
        }
    if (axis < 0) {
        // Parallel (or degenerate) segments meet only when they are collinear and overlap.
        const bool collinear = kfx::equal(b.distanceToLine(*this, e), 0.0) &&
                               kfx::equal(c.distanceToLine(*this, e), 0.0) &&
                               kfx::equal(distanceToLine(b, c), 0.0);
        const bool overlap =
            isBetween(b, c) || e.isBetween(b, c) || b.isBetween(*this, e) || c.isBetween(*this, e);
        return collinear && overlap ? 8 : 16;
    }
    const double t = m[axis] / n[axis];
    const Point X = b + u * t;
    // t is not limited to 0 … 1 above, so X may lie beyond either segment; the two range tests
    // decide that for both.
    return X.isBetween(b, c) && X.isBetween(*this, e) ? 8 : 16;
}

bool Point::isInBox(const Point& a, const Point& b) const {
    return isInBox(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

bool Point::isInBox(const double& ax, const double& ay, const double& az, const double& bx, const double& by,
                    const double& bz) const {
    // The product is non-negative exactly when the coordinate lies between the two, whichever is
    // larger, so a and b can be any opposite corners. For 0 and 10, 4 gives 24 while 12 gives -24.
    return kfx::greaterOrEqual((ax - x()) * (x() - bx), 0.0) &&
           kfx::greaterOrEqual((ay - y()) * (y() - by), 0.0) &&
           kfx::greaterOrEqual((az - z()) * (z() - bz), 0.0);
}

bool Point::isBetween(const Point& a, const Point& b) const {
    return isBetween(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

bool Point::isBetween(const double& ax, const double& ay, const double& az, const double& bx,
                      const double& by, const double& bz) const {
    const double tol = kfx::tolerance;
    // Dividing by the tolerance before comparing with it tightens the permitted overshoot of the
    // product from tol to tol squared.
    return kfx::greaterOrEqual((ax - x()) * (x() - bx) / tol, 0.0) &&
           kfx::greaterOrEqual((ay - y()) * (y() - by) / tol, 0.0) &&
           kfx::greaterOrEqual((az - z()) * (z() - bz) / tol, 0.0);
}

bool Point::isInSector(const Vector& dir1, const Point& p1, const Vector& dir2, const Point& p2) const {
    const StraightLine line1(p1, dir1);
    const StraightLine line2(p2, dir2);
    if (dir1.isParallel(dir2)) {
        if (dir1.isZero() || dir2.isZero())
            throw kfx::Exception("Undefined angle (zero vector)");
        // Opposite directions bound no sector; for the same direction the point must lie
        // between the two lines.
        if (dir1.dot(dir2) <= 0.0)
            return false;
        Point f1, f2;
        line1.closestPoint(*this, f1);
        line2.closestPoint(*this, f2);
        const double b = (f1 - *this).length(), d = (f2 - *this).length(), f = (f2 - f1).length();
        // Between the lines the two distances add up to the gap; outside they exceed it. With a
        // gap of 5, distances 2 and 3 give 0 and pass, while 1 and 6 give -2 and fail.
        return kfx::greaterOrEqual(f - b - d, 0.0);
    }
    Point X;
    line1.intersection(line2, X);
    const Vector w = *this - X;
    // At the intersection itself w has no direction to measure, so this case is settled before the
    // angles are taken.
    if (w.isZero())
        return true;
    return kfx::greaterOrEqual(dir1.angle(dir2, zAxis) - dir1.angle(w, zAxis), 0.0);
}

bool Point::isOnEndPerpendicular(const Point& a, const Point& b, double& da, double& db) const {
    da = db = 0.0;
    const double d = distanceToLine(a, b);
    const double ea = (a - *this).length(), eb = (b - *this).length();
    // The distance to an end equals the distance to the line only when that end is the foot of the
    // perpendicular. For a (0,0,0), b (4,0,0) and the point (0,3,0) both are 3, so a is the foot.
    // End a is tested first, and both outputs stay 0 when neither matches.
    if (eq(d, ea))
        da = ea;
    else if (eq(d, eb))
        db = eb;
    else
        return false;
    if ((b - a).dot(*this - a) > 0.0) {
        da = -da;
        db = -db;
    }
    return true;
}

bool Point::isOnSegment(const Point& a, const Point& b, const bool& ignoreZ) const {
    return isOnSegment(a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), ignoreZ);
}

bool Point::isOnSegment(const double& ax, const double& ay, const double& az, const double& bx,
                        const double& by, const double& bz, const bool& ignoreZ) const {
    const auto same = [&](double px, double py, double pz, double qx, double qy, double qz) {
        return eq(px, qx) && eq(py, qy) && (ignoreZ || eq(pz, qz));
    };
    if (same(x(), y(), z(), ax, ay, az) || same(x(), y(), z(), bx, by, bz))
        return true;
    // The point has already failed to match either end, so a segment without extent cannot contain
    // it. With ignoreZ a vertical segment counts as such.
    if (same(ax, ay, az, bx, by, bz))
        return false;
    const double d[3] = {bx - ax, by - ay, bz - az};
    const double a[3] = {ax, ay, az};
    const double p[3] = {x(), y(), z()};
    int k;
    // The axis along which the segment extends furthest gives the largest divisor and so the least
    // error in s. From (0,0,0) to (4,2,0) that is x; the point (2,1,0) has s = 0.5, and y is then
    // checked against 0 + 0.5 · 2 = 1.
    if (std::fabs(d[0]) > std::fabs(d[1]) && std::fabs(d[0]) > std::fabs(d[2]))
        k = 0;
    else if (std::fabs(d[1]) > std::fabs(d[2]))
        k = 1;
    else
        k = 2;
    if (d[k] == 0.0)
        throw kfx::Exception("Near coincident vertices encountered.", 10001);
    const double s = (p[k] - a[k]) / d[k];
    // Exact limits suffice here, as points within tolerance of an end were accepted earlier.
    if (s > 1.0 || s < 0.0)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (i == k || (ignoreZ && i == 2))
            continue;
        if (!eq(a[i] + s * d[i], p[i]))
            return false;
    }
    return true;
}

int Point::angularPosition(const Point& q, const Point& centre, const Point& ref) const {
    const double A = centre.angleBetween(ref, *this);
    const double B = centre.angleBetween(ref, q);
    const double C = centre.angleBetween(*this, q);
    const bool a0 = eq(A, 0.0), b0 = eq(B, 0.0);
    if (a0 && b0)
        return 8;
    if (a0 || b0)
        return 4;
    // The angles carry no sign, so only their sum reveals the sides. Points 30° and 20° from ref
    // on opposite sides are 50° apart, giving 2; on the same side they are 10° apart, giving 1.
    return eq(C, A + B) ? 2 : 1;
}

int Point::side(const Vector& direction, const Point& origin) const {
    const Vector w = *this - origin;
    // The negated z component of direction × w: for direction (0,1,0), a point one unit along +x
    // gives 1, which is right. Its size grows with the length of direction, so the tolerance
    // applies to that product and not to a plain distance.
    const double c = direction.y() * w.x() - direction.x() * w.y();
    if (kfx::greater(c, 0.0))
        return 0;
    if (kfx::less(c, 0.0))
        return 1;
    return 2;
}

// ---- placement ----

void Point::alignOnTriangle(Point& out, const Point& p1, const double& alpha, const Point& p2,
                            const double& beta, const bool& flip) {
    const Vector u = p2 - p1;
    const double L = u.length();
    if (L == 0.0)
        throw kfx::Exception("Divide By Zero");
    // The third angle is π - alpha - beta, and the law of sines turns it into the side lengths L1
    // at p1 and L2 at p2. From these e is the distance from p1 to the foot F of the apex. Base
    // (0,0)–(2,0) with two angles of π/4 gives L1² = L2² = 2, e = 1 and h = 1, so the apex is
    // (1,-1), or (1,1) with flip.
    const double g = std::sin(std::numbers::pi - alpha - beta);
    const double L1 = std::fabs(std::sin(beta) * L / g);
    const double L2 = std::fabs(std::sin(alpha) * L / g);
    const double e = (L1 * L1 - L2 * L2 + L * L) / (2.0 * L);
    if (L1 < e)
        kfx::diagnostic("alignOnTriangle does not work with zero angles", "geometry::Point::alignOnTriangle",
                        432, "Point");
    const double h = std::sqrt(L1 * L1 - e * e);
    const Point F = p1 + (u * e) / L;
    const double sign = flip ? -1.0 : 1.0;
    // Only x and y are written, straight to the members: z keeps its value, and neither rounding
    // nor `changed` takes place.
    out.x_ = F.x() + sign * h * u.y() / L;
    out.y_ = F.y() - sign * h * u.x() / L;
}

void Point::alignOnPerpendicular(Point& out, const Point& p1, const double& d1, const Point& p2,
                                 const double& d2, const bool& flip) {
    const bool atFirst = std::fabs(d1) > 0.0;
    Vector v = atFirst ? p2 - p1 : p1 - p2;
    double turn = std::numbers::pi / 2;
    // At p2 the base vector runs backwards, so the turn that leads to the right of p1→p2 has the
    // opposite sign from the one at p1; flip reverses both.
    if (atFirst != flip)
        turn = -turn;
    v.rotate(zAxis, turn);
    v.normalize();
    if (atFirst)
        v *= std::fabs(d1);
    if (std::fabs(d2) > 0.0)
        v *= std::fabs(d2);
    out.setPoint((atFirst ? p1 : p2) + v);
}

Point Point::normalOffset(const double& distance, const Point& q, const Point& r) const {
    // The order of q and r fixes the side: from the origin with q (1,0,0), r (0,1,0) and distance
    // 2 the result is (0,0,2), and exchanging them gives (0,0,-2). The three points must not be
    // collinear, or there is no normal to lengthen.
    Vector n = (q - *this).crossProduct(r - *this);
    n.setLength(distance);
    return *this + n;
}

// ---- free functions ----

Point operator*(double f, const Point& p) { return p * f; }

std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "( " << p.x() << " ," << p.y() << " ," << p.z() << " )\n";
}

Point midPoint(const Point& a, const Point& b) { return (a + b) * 0.5; }

bool isNear(const Point& a, const Point& b, double tol) {
    return std::fabs(a.x() - b.x()) <= tol && std::fabs(a.y() - b.y()) <= tol &&
           std::fabs(a.z() - b.z()) <= tol;
}

bool isAntiClockwise(const std::vector<Point*>& points) {
    if (points.empty())
        return false;
    // The cross products are taken about the first point: far from the origin (surveyed
    // coordinates) the products of raw coordinates would swamp a small polygon's area.
    const Point& o = *points[0];
    Vector S;
    // Sums the fan of triangles from the first point, which yields twice the signed area. The unit
    // square from (0,0) through (1,0), (1,1) and (0,1) gives 1 + 1, half of which is 1, so it is
    // counterclockwise. With fewer than three points the loop does not run and the answer is
    // false.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Point& p = *points[i];
        const Point& q = *points[i + 1];
        S += Vector(p.x() - o.x(), p.y() - o.y(), p.z() - o.z())
                 .crossProduct(Vector(q.x() - o.x(), q.y() - o.y(), q.z() - o.z()));
    }
    return S.dot(zAxis) * 0.5 > 0.0;
}

void makeClockwise(std::vector<Point*>& points) {
    // A polygon without area in the xy plane tests false and keeps its order. Reversal also moves
    // the first point to the end, so indices into the list do not survive it.
    if (isAntiClockwise(points))
        std::reverse(points.begin(), points.end());
}

bool isPlanar(const std::vector<Point*>& points) {
    if (points.size() < 4)
        return true;
    const Point& q = *points[0];
    const Point& r = *points[1];
    // The search starts at 2, so 0 can mean that no point off the line through the first two was
    // found. All points are then collinear, which counts as planar. Otherwise the point found
    // spans the plane with q and r, giving signedDistanceToPlane the non-collinear triple it
    // needs.
    std::size_t s = 0;
    for (std::size_t i = 2; i < points.size(); ++i)
        if (kfx::notEqual(points[i]->distanceToLine(q, r), 0.0)) {
            s = i;
            break;
        }
    if (s == 0)
        return true;
    for (std::size_t i = 2; i < points.size(); ++i) {
        if (i == s)
            continue;
        if (kfx::notEqual(points[i]->signedDistanceToPlane(q, r, *points[s]), 0.0))
            return false;
    }
    return true;
}

} // namespace geometry
