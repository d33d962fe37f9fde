/*
 * Represents a circular arc by two end points, a centre, a unit normal, a radius vector from the
 * centre to the first point, and a sweep. Construction from three points or from a tangent finds
 * the centre as the crossing of two straight lines, and points along the arc come from rotating
 * the radius vector about the normal. Normal, radius vector and sweep must agree with the points,
 * so code that moves a point either updates them or clears definedCache_. isDefined checks the
 * radii and derives those values again, even on a const arc, because they are mutable.
 * requireValid and requirePoints put that check in front of operations that need a complete arc.
 * End points may be referred to rather than owned, so writing through first_ or second_ also
 * changes them for their other holders.
 */
#include "geometry/SingleArc.h"

#include "geometry/Matrix.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geometry {

namespace {
constexpr double twoPi = 2.0 * std::numbers::pi;
const char* const invalidArc = "the SingleArc is invalid";
const char* const singleArcNullPoint = " NULL Input Point";
const char* const centreError = "error in calculating _center Point";

bool singleArcEq(double a, double b) { return kfx::equal(a, b); }

// Parameters i / (count − 1), i < count; a count of 1 gives the first point only.
void addDivision(std::vector<double>& ts, unsigned count) {
    // Without this case a count of 1 would enter the loop with i == count - 1 and yield 1.0, the
    // last point instead of the first. A count of 0 passes through the loop without adding
    // anything.
    if (count == 1) {
        ts.push_back(0.0);
        return;
    }
    for (unsigned i = 0; i < count; ++i)
        ts.push_back(i == count - 1 ? 1.0 : static_cast<double>(i) / (count - 1));
}

// Exact comparison is enough to drop duplicates, because equal fractions divide to the same
// double. Counts 3 and 5 give 0, 0.5, 1 and 0, 0.25, 0.5, 0.75, 1, which merge to five values
// since 1/2 and 2/4 are identical.
void sortUnique(std::vector<double>& ts) {
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
}
} // namespace

// ---- construction ----

SingleArc::SingleArc() : normal_(zAxis) { adoptMidPoint(nullptr); }

// Normal, radius vector and sweep are left for isDefined to derive from the three points.
SingleArc::SingleArc(Point* first, Point* last, const Point& centre) {
    adoptFirst(first);
    adoptSecond(last);
    centre_ = std::make_unique<Point>(centre);
}

SingleArc::SingleArc(const Point& first, const Point& last, const Point& through) {
    // Returning here leaves first_ null, which the constructor from const pointers uses to
    // recognise collinear input.
    if (!buildFromThreePoints(first, last, through))
        return;
    adoptFirst(new Point(first));
    adoptSecond(new Point(last));
    ensureMidPoint() = through;
    definedCache_ = true;
}

SingleArc::SingleArc(const Point* first, const Point* last, const Point* through) {
    if (!first || !last || !through)
        throw kfx::Exception(singleArcNullPoint);
    const SingleArc arc(*first, *last, *through);
    // Tests first_ rather than isDefined, because isDefined answers true for an arc without points
    // while validation is off.
    if (!arc.first_)
        throw kfx::Exception("Invalid assigning arc");
    *this = arc;
}

SingleArc::SingleArc(Point* first, Point* last, Point* through) {
    adoptMidPoint(nullptr);
    if (!first || !last || !through)
        throw kfx::Exception(singleArcNullPoint);
    // setPoints takes the last point before the first, hence the swapped order.
    setPoints(last, first, through, nullptr);
}

SingleArc::SingleArc(const Point& first, const Vector& startTangent, const Point& last) {
    // Both end points must be in place before buildFromStartTangent, which reads them through
    // first_ and second_.
    adoptFirst(new Point(first));
    adoptSecond(new Point(last));
    buildFromStartTangent(startTangent, "invalid tangent vector ");
}

SingleArc::SingleArc(Point* first, const Vector& startTangent, Point* last) {
    if (!first || !last)
        throw kfx::Exception("null input Point or tangent");
    // Compares addresses, not coordinates: one Point object cannot serve as both ends here. Two
    // distinct points with equal coordinates are caught later, when their zero chord makes the
    // cross product vanish.
    if (first == last)
        throw kfx::Exception("last and first are equal ");
    referFirst(first);
    referSecond(last);
    refersToPoints_ = true;
    buildFromStartTangent(startTangent, "invalid tangent vector ");
}

// Solves the problem backwards: an arc that leaves last along endTangent lies on the same circle
// and turns in the same sense, but covers the rest of it. For first (1,0), last (0,1) and end
// tangent (-1,0) the reversed arc sweeps 270 degrees from last round to first, so this one sweeps
// 360 - 270 = 90.
SingleArc::SingleArc(const Point& first, const Point& last, const Vector& endTangent) {
    const SingleArc reversed(last, endTangent, first);
    adoptFirst(new Point(first));
    adoptSecond(new Point(last));
    ensureCentre() = *reversed.centre_;
    normal_ = reversed.normal_;
    radiusVector_ = *first_ - *centre_;
    angle_ = twoPi - reversed.angle_;
    definedCache_ = true;
}

SingleArc::SingleArc(Point* first, Point* last, const Vector& endTangent) {
    if (!first || !last)
        throw kfx::Exception("null input Point or tangent");
    // The geometry is solved on a temporary with its own points; afterwards this arc takes the
    // values and is tied to the caller's two points.
    const SingleArc copy(*first, *last, endTangent);
    copyValues(copy);
    referFirst(first);
    referSecond(last);
    refersToPoints_ = true;
    definedCache_ = true;
}

SingleArc::SingleArc(const Point& first, const Point& centre, const double& angle, const Point& planePoint) {
    adoptFirst(new Point(first));
    ensureCentre() = centre;
    radiusVector_ = first - centre;
    // The normal points so that a positive angle turns from first towards planePoint. With first
    // (1,0), centre (0,0), planePoint (0,1) and a quarter turn, the last point is (0,1). A
    // planePoint on the line through first and centre fixes no plane and is refused below.
    normal_ = radiusVector_.crossProduct(planePoint - centre);
    if (normal_.isZero())
        throw kfx::Exception("plan point or center Point incorrect");
    normal_.normalize();
    Vector r = radiusVector_;
    r.rotate(normal_, angle);
    adoptSecond(new Point(centre + r));
    angle_ = angle;
    definedCache_ = true;
}

SingleArc::SingleArc(Point* first, const Point& centre, const double& angle, const Point& planePoint) {
    if (!first)
        throw kfx::Exception("null input Point");
    const SingleArc copy(*first, centre, angle, planePoint);
    copyValues(copy);
    referFirst(first);
    refersToPoints_ = true;
    definedCache_ = true;
}

SingleArc::SingleArc(const SingleArc& other) : Curve(), Line() { copyValues(other); }

SingleArc::SingleArc(const SingleArc* other) {
    if (!other)
        throw kfx::Exception(" NULL Input SingleArc");
    copyValues(*other);
}

// Points that other lacks are skipped, so this arc keeps whatever it had there. The qualified Line
// calls bypass this class's overrides, which would revalidate the arc while only part of its
// points had been copied.
void SingleArc::copyPoints(const SingleArc& other) {
    if (other.first_)
        Line::setFirstPoint(*other.first_);
    if (other.second_)
        Line::setSecondPoint(*other.second_);
    if (other.centre_)
        ensureCentre() = *other.centre_;
    if (other.midPoint_)
        ensureMidPoint() = *other.midPoint_;
}

// Unlike assignment, this accepts an invalid source: its points are copied, while normal, radius
// vector and sweep are zeroed.
void SingleArc::copyValues(const SingleArc& other) {
    // Must run before copyPoints: isDefined may compute the centre of other from its mid point and
    // refresh its derived values, and those results are what gets copied.
    const bool valid = other.isDefined();
    copyPoints(other);
    if (valid) {
        normal_ = other.normal_;
        radiusVector_ = other.radiusVector_;
        angle_ = other.angle_;
    } else {
        normal_ = radiusVector_ = zeroVector;
        angle_ = 0.0;
    }
    definedCache_ = valid;
}

SingleArc& SingleArc::operator=(const SingleArc& other) {
    if (this == &other)
        return *this;
    if (!other.isDefined())
        throw kfx::Exception("Invalid assigning arc");
    copyPoints(other);
    radiusVector_ = other.radiusVector_;
    normal_ = other.normal_;
    angle_ = other.angle_;
    definedCache_ = other.definedCache_;
    return *this;
}

SingleArc::~SingleArc() = default;

// Precondition: the two points fit the centre and sweep of source, because nothing is recomputed
// here and a copied definedCache_ that is set makes isDefined return early. The caller owns the
// returned arc.
SingleArc* SingleArc::over(Point* first, Point* last, const SingleArc& source) {
    auto* arc = new SingleArc();
    arc->referFirst(first);
    arc->referSecond(last);
    arc->refersToPoints_ = true;
    if (source.centre_)
        arc->ensureCentre() = *source.centre_;
    if (source.midPoint_)
        arc->ensureMidPoint() = *source.midPoint_;
    arc->normal_ = source.normal_;
    arc->radiusVector_ = source.radiusVector_;
    arc->angle_ = source.angle_;
    arc->definedCache_ = source.definedCache_;
    return arc;
}

// A missing centre is created at the origin only as a place to write to; callers assign the real
// position straight away. It can be const because centre_ is mutable.
Point& SingleArc::ensureCentre() const {
    if (!centre_)
        centre_ = std::make_unique<Point>(origin);
    return *centre_;
}

bool SingleArc::buildFromThreePoints(const Point& p1, const Point& p2, const Point& p3) {
    // This product order gives the normal about which the path first, through, last runs
    // counterclockwise. For p1 (1,0), p2 (-1,0) and p3 (0,1) it is (-1,1) x (-2,0) = +2 along z,
    // and the sweep is a half turn through the top.
    Vector n = (p3 - p1).crossProduct(p2 - p1);
    if (n.isZero())
        return false;
    n.normalize();
    // The centre is equidistant from the three points, so it lies where the perpendicular
    // bisectors of p1p3 and p2p3 meet. Crossing a chord with n gives the bisector's direction
    // within the arc's plane.
    const Point m1 = p1 + (p3 - p1) * 0.5, m2 = p2 + (p3 - p2) * 0.5;
    const StraightLine l1(m1, (p3 - p1).crossProduct(n));
    const StraightLine l2(m2, (p3 - p2).crossProduct(n));
    Point c;
    if (!l1.intersection(l2, c))
        throw kfx::Exception(centreError);
    normal_ = n;
    ensureCentre() = c;
    radiusVector_ = p1 - c;
    angle_ = radiusVector_.angle(p2 - c, normal_);
    return true;
}

// Relies on the angle in a semicircle being a right angle: the chord from p2 to the point opposite
// p1 is perpendicular to p1p2. For p1 (1,0), p2 (0,1) and tangent (0,1), the radius line y = 0
// meets the perpendicular through (0,1) at (-1,0), so the centre is (0,0) and the sweep a quarter
// turn. Both throws come before a member is written, so a failure leaves the arc as it was.
void SingleArc::buildFromStartTangent(const Vector& tangent, const char* parallelMessage) {
    const Point p1 = *first_, p2 = *second_;
    // Zero when the tangent is parallel to the chord or the end points coincide; neither case
    // determines a circle.
    Vector n = tangent.crossProduct(p2 - p1);
    if (n.isZero())
        throw kfx::Exception(parallelMessage);
    n.normalize();
    // A is the point of the circle opposite p1: on the radius line at p1 and on the
    // perpendicular to the chord at p2.
    const StraightLine radial(p1, tangent.crossProduct(n));
    const StraightLine perpendicular(p2, n.crossProduct(p2 - p1));
    Point a;
    if (!radial.intersection(perpendicular, a))
        throw kfx::Exception(centreError);
    normal_ = n;
    ensureCentre() = (a + p1) * 0.5;
    radiusVector_ = p1 - *centre_;
    angle_ = radiusVector_.angle(p2 - *centre_, normal_);
    definedCache_ = true;
}

// Same bisector construction as buildFromThreePoints, but it stores only the centre and reports
// failure by returning false, so that isDefined can use it as a question. Normal and sweep are
// left to the caller.
bool SingleArc::centreFromMidPoint() const {
    if (!first_ || !second_ || !midPoint_)
        return false;
    const Point p1 = *first_, p2 = *second_, p3 = *midPoint_;
    Vector n = (p3 - p1).crossProduct(p2 - p1);
    if (n.isZero())
        return false;
    n.normalize();
    const StraightLine l1(p1 + (p3 - p1) * 0.5, (p3 - p1).crossProduct(n));
    const StraightLine l2(p2 + (p3 - p2) * 0.5, (p3 - p2).crossProduct(n));
    Point c;
    if (!l1.intersection(l2, c))
        return false;
    ensureCentre() = c;
    return true;
}

// Precondition: both ends and the centre exist and normal_ is set, since the sweep is measured
// about that normal.
void SingleArc::updateRadiusAndAngle() const {
    radiusVector_ = *first_ - *centre_;
    angle_ = radiusVector_.angle(*second_ - *centre_, normal_);
}

// ---- validation ----

bool SingleArc::isDefined() const {
    // With validation off nothing is checked or derived, so true does not imply that the points
    // exist; requirePoints tests for them separately.
    if (!validationEnabled())
        return true;
    if (definedCache_)
        return true;
    // Three points all at the origin count as a valid arc; the radius test below would refuse them
    // because the first point equals the centre.
    if (first_ && second_ && centre_ && *first_ == origin && *second_ == origin && *centre_ == origin)
        return true;
    // A missing centre can still be recovered from the mid point; the arc is refused only when
    // that fails too.
    if (first_ && second_ && !centre_ && !centreFromMidPoint())
        return false;
    if (!first_ || !second_ || !centre_)
        return false;
    const double r1 = (*first_ - *centre_).length(), r2 = (*second_ - *centre_).length();
    // The two radii may differ by up to 0.1 in absolute terms: 10.0 and 10.05 pass, 10.0 and 10.2
    // do not. A first point on the centre leaves no radius vector to rotate.
    if (std::fabs(r1 - r2) > 0.1 || *first_ == *centre_)
        return false;
    // Coinciding ends mean a sweep of 0, not a full circle. definedCache_ is not set on this path,
    // so the test is repeated on the next call.
    if (*first_ == *second_) {
        angle_ = 0.0;
        radiusVector_ = *first_ - *centre_;
        return true;
    }
    Vector N = (*first_ - *centre_).crossProduct(*second_ - *centre_);
    // The stored normal is replaced only when it is missing or does not fit the plane of the
    // points. A parallel one is kept even if it points the opposite way, because that is what
    // distinguishes the long way round from the short: from (1,0) to (0,1) about the origin, +z
    // means 90 degrees and -z means 270.
    if (!N.isZero() && (normal_.isZero() || !N.isParallel(normal_))) {
        N.normalize();
        normal_ = N;
    } else if (normal_.isZero()) {
        normal_ = zAxis; // a half circle without a stored sense: counterclockwise in the plane
    }
    updateRadiusAndAngle();
    definedCache_ = true;
    return true;
}

void SingleArc::requireValid() const {
    if (!isDefined())
        throw kfx::Exception(invalidArc);
}

// The call to centre() is more than a test: it computes a missing centre from the mid point, so
// after this returns first_, second_ and centre_ can all be dereferenced.
void SingleArc::requirePoints() const {
    // While a file is read every arc counts as valid; operations that use its points still
    // need them.
    if (!isDefined() || !first_ || !second_ || !centre())
        throw kfx::Exception(invalidArc);
}

// Does nothing until both ends and the centre exist, so an arc can be filled in point by point.
void SingleArc::revalidate(const char* message) {
    if (second_ && first_ && centre_) {
        // The cache must be cleared first, or isDefined would return the answer for the old points
        // without recomputing radius vector and sweep.
        definedCache_ = false;
        if (!isDefined())
            throw kfx::Exception(message);
    }
}

void SingleArc::setFirstPoint(const Point& p) {
    Line::setFirstPoint(p);
    revalidate("incorrect value of first point arc, is not valid");
}

void SingleArc::setSecondPoint(const Point& p) {
    Line::setSecondPoint(p);
    revalidate("incorrect value of last point, arc is not valid");
}

void SingleArc::setFirstPoint(Point* p) {
    Line::setFirstPoint(p);
    if (validationEnabled())
        revalidate("incorrect value of first point arc, is not valid");
}

void SingleArc::setSecondPoint(Point* p) {
    Line::setSecondPoint(p);
    if (validationEnabled())
        revalidate("incorrect value of last point, arc is not valid");
}

// ---- accessors ----

Point* SingleArc::midPoint() {
    // Computed before the mid point is written, because pointAt may need the old mid point to find
    // a missing centre.
    const Point m = pointAt(0.5);
    ensureMidPoint() = m;
    return midPoint_;
}

Vector SingleArc::startDirection() const {
    requireValid();
    // Normal cross radius is the counterclockwise tangent: z cross x gives y, so an arc starting
    // at (1,0) about +z leaves upwards.
    Vector t = normal_.crossProduct(radiusVector_);
    t.normalize();
    return t;
}

Vector SingleArc::endDirection() const {
    requirePoints();
    Vector t = normal_.crossProduct(*second_ - *centre_);
    t.normalize();
    return t;
}

double SingleArc::chordLength() const { return first_ && second_ ? (*second_ - *first_).length() : 0.0; }

double SingleArc::length() const {
    requireValid();
    return radiusVector_.length() * angle_;
}

// For an arc of radius 5 and chord 8 that sweeps less than a half turn, the centre is 3 from the
// chord and the rise is 5 - 3 = 2.
double SingleArc::rise() const {
    requirePoints();
    return (pointAt(0.5) - geometry::midPoint(*first_, *second_)).length();
}

void SingleArc::setRadius(const double& r) {
    requirePoints();
    if (r == 0.0)
        throw kfx::Exception("radius is zero");
    // Each end slides along its own radius, so normal and sweep stay true and only the radius
    // vector needs renewing. The points are changed in place, which also moves points this arc
    // merely refers to.
    for (Point* e : {first_, second_}) {
        Vector u = *e - *centre_;
        u.normalize();
        *e = *centre_ + u * r;
        if (first_ == second_)
            break;
    }
    radiusVector_ = *first_ - *centre_;
}

double SingleArc::radius() const {
    requireValid();
    return radiusVector_.length();
}

void SingleArc::setAngle(const double& a) {
    // Without validation the sweep is stored alone, and no point is touched.
    if (!validationEnabled()) {
        angle_ = a; // the points may not be read yet
        return;
    }
    requirePoints();
    angle_ = a;
    if (!centre_)
        centreFromMidPoint();
    // The last point is rebuilt from the first: with radius vector (1,0), normal +z and a half
    // turn it lands one unit to the left of the centre. A copy is rotated because radiusVector_
    // must keep pointing to the first point.
    Vector r = radiusVector_;
    r.rotate(normal_, a);
    *second_ = *centre_ + r;
}

double SingleArc::angle() const {
    requireValid();
    return angle_;
}

Vector SingleArc::normal() const {
    requireValid();
    return normal_;
}

Vector SingleArc::radiusVector() const {
    requireValid();
    return radiusVector_;
}

Point* SingleArc::centre() {
    if (!centre_ && midPoint_)
        centreFromMidPoint();
    return centre_.get();
}

const Point* SingleArc::centre() const {
    if (!centre_ && midPoint_)
        centreFromMidPoint();
    return centre_.get();
}

void SingleArc::setCentre(Point* c) {
    // Setting the present centre again must not retire it, since the arc goes on using it. Any
    // other point becomes owned by centre_ and must not be owned elsewhere.
    if (c != centre_.get()) {
        retire(centre_.release());
        centre_.reset(c);
    }
    // Makes the next isDefined derive radius vector and sweep for the new centre.
    if (first_ && second_)
        definedCache_ = false;
}

void SingleArc::setCentre(const Point* c) {
    if (!c)
        throw kfx::Exception(singleArcNullPoint);
    setCentre(*c);
}

void SingleArc::setCentre(const Point& c) {
    ensureCentre() = c;
    if (first_ && second_)
        definedCache_ = false;
}

// End points and centres are compared by value, and a missing point equals only another missing
// one. Opposite normals make two arcs over the same points unequal; the mid point is not
// considered.
bool SingleArc::isEqual(const SingleArc& o) const {
    const auto same = [](const Point* a, const Point* b) { return a && b ? *a == *b : a == b; };
    return same(first_, o.first_) && same(second_, o.second_) && same(centre_.get(), o.centre_.get()) &&
           normal_ == o.normal_ && angle_ == o.angle_;
}

// ---- points along the arc ----

Point SingleArc::pointAt(const double& t) const {
    requirePoints();
    // The ends are returned as stored, free of rotation rounding, and parameters outside 0 to 1
    // stop at the nearer end.
    if (t <= 0.0)
        return *first_;
    if (t >= 1.0)
        return *second_;
    Vector r = radiusVector_;
    r.rotate(normal_, angle_ * t);
    return *centre_ + r;
}

Vector SingleArc::direction(const double& t) const {
    Vector d = normal_.crossProduct(pointAt(t) - *centre_);
    d.normalize();
    return d;
}

void SingleArc::divideWithParameters(const unsigned& n, ParameterPoints& pairs) const {
    requirePoints();
    // Guards the division by n - 1 below; both ends are among the n points, so two is the minimum.
    if (n < 2)
        throw kfx::Exception("number of division less than 2");
    // One matrix is applied repeatedly instead of a fresh rotation per point. With n = 5 over a
    // half turn it turns 45 degrees, giving parameters 0, 0.25, 0.5, 0.75 and 1.
    const Matrix step = normal_.rotationMatrix(angle_ / (n - 1));
    Vector r = radiusVector_;
    pairs.emplace_back(0.0, new Point(*first_));
    for (unsigned i = 1; i < n; ++i) {
        r = step * r;
        pairs.emplace_back(i == n - 1 ? 1.0 : static_cast<double>(i) / (n - 1), new Point(*centre_ + r));
    }
}

// The appended points are allocated here and belong to the caller.
void SingleArc::divideIntoPoints(const unsigned& n, const unsigned& m, std::vector<Point*>& points) const {
    std::vector<double> ts;
    addDivision(ts, n);
    addDivision(ts, m);
    sortUnique(ts);
    for (double t : ts)
        points.push_back(new Point(pointAt(t)));
}

std::vector<double> SingleArc::pointsAt(const std::vector<double>& a, const std::vector<double>& b,
                                        std::vector<Point*>& points) const {
    // The returned parameters run parallel to the appended points, so the caller can pair them by
    // position.
    std::vector<double> kept = mergeParameters(a, b);
    for (double t : kept)
        points.push_back(new Point(pointAt(t)));
    return kept;
}

Line* SingleArc::subLine(const double& t1, const double& t2) const {
    requirePoints();
    // Sorting makes the piece run in this arc's direction whatever the argument order. Clamping
    // comes before the equality test, so 1.2 and 1.5 both become 1 and are refused as equal.
    const double low = std::clamp(std::min(t1, t2), 0.0, 1.0);
    const double high = std::clamp(std::max(t1, t2), 0.0, 1.0);
    if (low == high)
        throw kfx::Exception("the tow inputs are equal");
    auto* arc = new SingleArc();
    arc->adoptFirst(new Point(pointAt(low)));
    arc->adoptSecond(new Point(pointAt(high)));
    arc->ensureCentre() = *centre_;
    arc->normal_ = normal_;
    arc->radiusVector_ = *arc->first_ - *centre_;
    // Taking 0.25 to 0.75 of a half turn leaves (0.75 - 0.25) x 180 = 90 degrees. Using the stored
    // sweep and normal preserves the sense of the original, also for pieces longer than a half
    // turn.
    arc->angle_ = (high - low) * angle_;
    arc->definedCache_ = true;
    return arc;
}

// ---- reshaping ----

void SingleArc::assign(const Line& other) {
    if (const auto* arc = dynamic_cast<const SingleArc*>(&other)) {
        *this = *arc;
        return;
    }
    // A line that is not an arc supplies no centre, so the result is accepted only if the new ends
    // fit the centre or mid point this arc already has.
    Line::assign(other);
    definedCache_ = false;
    if (!isDefined())
        throw kfx::Exception("Invalid assigning Line");
}

SingleArc* SingleArc::offset(const double& d) const {
    requirePoints();
    const Point* c = centre();
    // Keeps the direction from the centre and changes only the distance: radius 5 with d = 2 gives
    // 7, and a negative d moves inwards. The tangent at the last point does not depend on the
    // radius, so the new arc, built from it, keeps the same centre.
    const auto moved = [&](const Point& e) {
        Vector u = e - *c;
        const double r = u.length();
        u.normalize();
        return *c + u * (r + d);
    };
    return new SingleArc(moved(*first_), moved(*second_), endDirection());
}

void SingleArc::setSpanAndRise(const double& span, const double& rise, const bool& fromFirst) {
    requirePoints();
    // Span 8 and rise 2 from (0,0) give the points (0,0), (8,0) and (4,2), hence centre (4,-3) and
    // radius 5. The new arc lies parallel to the xy plane whatever the normal was before.
    if (fromFirst) {
        const Point f = *first_;
        setThroughPoints(f, f + xAxis * span, f + xAxis * (span / 2) + yAxis * rise);
    } else {
        const Point l = *second_;
        setThroughPoints(l - xAxis * span, l, l - xAxis * (span / 2) + yAxis * rise);
    }
}

void SingleArc::moveFirstPoint(const Point& p) {
    requirePoints();
    if (p == *first_)
        return;
    if (p == *centre_)
        throw kfx::Exception("first Point equals the center");
    *first_ = p;
    radiusVector_ = p - *centre_;
    // If p leaves the old plane, a new one is laid through p, the centre and the last point. This
    // has to happen while second_ still holds its old position, before it is rebuilt by rotation.
    if (!radiusVector_.isPerpendicular(normal_)) {
        normal_ = radiusVector_.crossProduct(*second_ - *centre_);
        normal_.normalize();
    }
    Vector r = radiusVector_;
    r.rotate(normal_, angle_);
    *second_ = *centre_ + r;
}

void SingleArc::moveLastPoint(const Point& p) {
    requirePoints();
    if (p == *second_)
        return;
    if (p == *centre_)
        throw kfx::Exception("last Point equals the center");
    *second_ = p;
    Vector v = p - *centre_;
    if (!v.isPerpendicular(normal_)) {
        // radiusVector_ still belongs to the old first point here, which is what the new plane
        // needs; it is renewed only after that point has been moved.
        normal_ = radiusVector_.crossProduct(v);
        normal_.normalize();
    }
    // Turning back by the sweep from the last point gives the first.
    v.rotate(normal_, -angle_);
    *first_ = *centre_ + v;
    radiusVector_ = *first_ - *centre_;
}

void SingleArc::complement() {
    requireValid();
    // Reversing the normal reverses the direction of travel, so a 90 degree arc becomes the 270
    // degree arc between the same ends. Changing either value alone would no longer lead to the
    // last point.
    normal_ = -normal_;
    angle_ = twoPi - angle_;
}

void SingleArc::setPoints(Point* last, Point* first, Point* through, Point* centre) {
    if (!first || !last || !through)
        throw kfx::Exception(singleArcNullPoint);
    // Checked before anything is attached, so collinear points leave the arc exactly as it was.
    Vector n = (*through - *first).crossProduct(*last - *first);
    if (n.isZero())
        return;
    referFirst(first);
    referSecond(last);
    refersToPoints_ = true;
    setMidPoint(through);
    // The given object is adopted as the centre, but its coordinates are then overwritten by
    // buildFromThreePoints with the computed position.
    if (centre)
        setCentre(centre);
    const Point p1 = *first, p2 = *last, p3 = *through;
    if (!buildFromThreePoints(p1, p2, p3))
        return;
    definedCache_ = true;
}

void SingleArc::setPoints(const Point& last, const Point& first, const Point& through) {
    *this = SingleArc(first, last, through);
}

void SingleArc::setThroughPoints(const Point& first, const Point& last, const Point& through) {
    *this = SingleArc(first, last, through);
}

void SingleArc::setStartDirection(const Vector& v) {
    if (!first_ || !second_)
        throw kfx::Exception(invalidArc);
    buildFromStartTangent(v, "Invalid tangent vector");
}

void SingleArc::setEndDirection(const Vector& v) {
    if (!first_ || !second_)
        throw kfx::Exception(invalidArc);
    // The ends are exchanged by value so that buildFromStartTangent solves the arc leaving the
    // last point along v. The exchange is undone on failure too, since the points may be shared
    // with other holders.
    const Point a = *first_, b = *second_;
    *first_ = b;
    *second_ = a;
    try {
        buildFromStartTangent(v, "Invalid tangent vector");
    } catch (...) {
        *first_ = a;
        *second_ = b;
        throw;
    }
    *first_ = a;
    *second_ = b;
    radiusVector_ = *first_ - *centre_;
    // The solved sweep runs from last to first; the arc itself covers the remainder of the circle
    // about the same normal.
    angle_ = twoPi - angle_;
}

// ---- transforms ----

void SingleArc::translate(const Vector& v) {
    requirePoints();
    *first_ += v;
    // Both ends may be one shared Point, which must not be moved twice. Radius vector, normal and
    // sweep are unaffected by a translation.
    if (second_ != first_)
        *second_ += v;
    *centre_ += v;
}

void SingleArc::scale(const Point& p, const double& factor) {
    requirePoints();
    if (factor == 0.0)
        throw kfx::Exception("factor is Zero");
    // Refreshes the stored mid point from the current arc, because it is scaled with the other
    // points and then used to derive the normal.
    midPoint();
    // A copy is needed because p may refer to one of the arc's own points, which the loop
    // overwrites.
    const Point c = p;
    for (Point* e : {first_, second_, centre_.get(), midPoint_}) {
        if (e == second_ && second_ == first_)
            continue;
        *e = c + (*e - c) * factor;
    }
    radiusVector_ = *first_ - *centre_;
    // Same product order as in buildFromThreePoints, so the sense is preserved. It is zero when
    // the ends coincide, and the old normal then stays.
    Vector n = (*midPoint_ - *first_).crossProduct(*second_ - *first_);
    if (!n.isZero()) {
        n.normalize();
        normal_ = n;
    }
}

void SingleArc::rotate(const Point& p, const Vector& axis, const double& a) {
    requirePoints();
    const Matrix m = axis.rotationMatrix(a);
    // Copied because p may be one of the points rotated below.
    const Point c = p;
    for (Point* e : {first_, second_, centre_.get()}) {
        if (e == second_ && second_ == first_)
            continue;
        *e = c + m * (*e - c);
    }
    // The normal is a direction, so it is rotated without reference to the centre of rotation. The
    // sweep does not change.
    normal_ = m * normal_;
    radiusVector_ = *first_ - *centre_;
}

// ---- closest point and parameter ----

double SingleArc::closestPoint(const Point& p, Point& foot) const {
    requirePoints();
    const double R = radiusVector_.length();
    const Vector v = p - *centre_;
    // Splits the offset from the centre into a part along the normal and a part in the plane. With
    // R = 5, 9 in the plane and 3 along the normal, the distance is sqrt((9 - 5)^2 + 3^2) = 5.
    const Vector outOfPlane = v.projection(normal_);
    const Vector inPlane = v - outOfPlane;
    const double b = outOfPlane.length(), c = inPlane.length();
    if (c == 0.0)
        foot = *first_; // on the axis every point of the circle is equally near
    else
        foot = *centre_ + inPlane * (R / c);
    return std::sqrt((c - R) * (c - R) + b * b);
}

bool SingleArc::parameterOf(const Point& p, double& t) const {
    if (!isDefined())
        throw kfx::Exception("Invalid StraightLine");
    Point foot;
    if (!singleArcEq(closestPoint(p, foot), 0.0))
        return false;
    // Handled apart because the division by the sweep below would otherwise be by zero.
    if (angle_ == 0.0) {
        // A point arc: only its one point has a parameter.
        if (!(foot == *first_))
            return false;
        t = 0.0;
        return true;
    }
    // Measured counterclockwise from the first point: on an arc of 90 degrees, a point at 180
    // gives t = 2. Callers that need the arc itself must test for 0 to 1.
    t = radiusVector_.angle(foot - *centre_, normal_) / angle_;
    return true;
}

// ---- intersections ----

int SingleArc::intersectArc(const SingleArc& other, char& situation, Point& p1, Point& p2) const {
    requirePoints();
    other.requirePoints();
    if (isEqual(other)) {
        situation = 3;
        return 3;
    }
    // Arcs of one plane may run in opposite senses; only non-parallel normals are refused.
    if (!normal_.isParallel(other.normal_)) {
        // situation is written only on this path, for coinciding circles and for one circle inside
        // the other; elsewhere it keeps the caller's value, so the return value has to be read
        // first.
        situation = 0;
        return -1;
    }
    const double r1 = radiusVector_.length(), r2 = other.radiusVector_.length();
    const Point c1 = *centre_, c2 = *other.centre_;
    if (c1 == c2 && singleArcEq(r1, r2)) {
        situation = 3;
        return 3;
    }
    const double d = (c2 - c1).length();
    const double R = std::max(r1, r2), r = std::min(r1, r2);
    const auto turned = [](Vector v, double length, double theta) {
        v.setLength(length);
        v.rotate(zAxis, theta);
        return v;
    };
    if (d >= R) {
        if (d > r1 + r2)
            return 0;
        if (d == r1 + r2) {
            p1 = c1 + (c2 - c1) * (r1 / d);
            return 1;
        }
        // s is the depth by which the circles overlap, and the subtracted term is the part of r1
        // beyond the common chord. For r1 = 3, r2 = 4, d = 5: s = 2, the term is (8 - 2) x 2 / 10
        // = 1.2, and the cosine is 1.8 / 3 = 0.6. The clamp keeps rounding from pushing acos
        // outside its domain.
        const double s = r1 + r2 - d;
        const double theta = std::acos(std::clamp((r1 - (2 * r2 - s) * s / (2 * d)) / r1, -1.0, 1.0));
        p1 = c1 + turned(c2 - c1, r1, theta);
        p2 = c1 + turned(c2 - c1, r1, -theta);
        return 2;
    }
    // From here the centre of the smaller circle lies inside the larger one, so the work is done
    // from the larger centre whichever arc it belongs to.
    const bool thisLarger = R == r1;
    const Point cL = thisLarger ? c1 : c2, cS = thisLarger ? c2 : c1;
    const double g = (cS - cL).length();
    if (R > r + g) {
        situation = 1;
        return 0;
    }
    // Touching from inside: the contact lies beyond the smaller centre as seen from the larger. R
    // = 5, r = 2, g = 3 puts it at 3 + 3 x (2 / 3) = 5 from the larger centre.
    if (R == r + g) {
        p1 = cS + (cS - cL) * (r / g);
        return 1;
    }
    // Law of cosines at the larger centre: R = 5, r = 4, g = 3 gives (9 + 25 - 16) / 30 = 0.6, so
    // the crossings are 3 along the line of centres and 4 to either side.
    const double theta = std::acos(std::clamp((g * g + R * R - r * r) / (2 * g * R), -1.0, 1.0));
    p1 = cL + turned(cS - cL, R, theta);
    p2 = cL + turned(cS - cL, R, -theta);
    return 2;
}

int SingleArc::intersectLine(const StraightLine& line, Point& p1, Point& p2) const {
    requirePoints();
    if (!line.isDefined())
        throw kfx::Exception("Invalid StraightLine");
    const double R = radiusVector_.length();
    // Distances are compared relative to the radius, so that an arc of a millimetre is met as
    // exactly as one of a kilometre.
    const double within = kfx::tolerance * R;
    const Point a = *line.firstPoint(), b = *line.secondPoint();
    Vector D = b - a;
    if (D.isPerpendicular(normal_)) {
        // Parallel to the arc's plane: it meets the circle only when it lies in that plane.
        if (std::fabs((a - *centre_).dot(normal_)) > within)
            return 0;
        D.normalize();
        // The foot of the centre on the line, computed directly: no step of it treats a short
        // vector as zero.
        const Point F = a + D * (*centre_ - a).dot(D);
        const double l = (*centre_ - F).length();
        if (l > R)
            return 0;
        // A tangent line sets p1 alone; p2 keeps the caller's value.
        if (l == R) {
            p1 = F;
            return 1;
        }
        // Half the chord the line cuts from the circle: R = 5 and l = 3 give h = 4, with one
        // crossing on each side of the foot.
        const double h = std::sqrt(R * R - l * l);
        p1 = F + D * h;
        p2 = F - D * h;
        // Keep the order of the line: p1 on the side of the line's first point (along the line
        // when that point is the foot of the centre).
        if ((p1 - F).dot(a - F) < 0)
            std::swap(p1, p2);
        return 2;
    }
    // The line crosses the arc's plane at one point, which meets the arc when it lies on the
    // circle. (The foot of the centre on the line is that point only for a line along the normal.)
    const Point X = a + D * ((*centre_ - a).dot(normal_) / D.dot(normal_));
    // Here too only p1 is set, since a line that leaves the plane meets it once.
    if (std::fabs((X - *centre_).length() - R) <= within) {
        p1 = X;
        return 1;
    }
    return 0;
}

namespace {
// intersectLine works with the full circle, so parameterOf filters out hits beyond the arc's ends.
// out and t are written only on success.
bool radialIntersection(const SingleArc& arc, const Point& end, const Point& centre, Point& out, double& t) {
    // Starting the line at end matters: intersectLine orders its results so that the hit on the
    // side of the line's first point comes first and is therefore preferred.
    const StraightLine radial(end, centre);
    Point q1, q2;
    const int n = arc.intersectLine(radial, q1, q2);
    for (int i = 0; i < n && i < 2; ++i) {
        const Point& q = i == 0 ? q1 : q2;
        double s;
        if (arc.parameterOf(q, s) && s >= 0.0 && s <= 1.0) {
            out = q;
            t = s;
            return true;
        }
    }
    return false;
}
} // namespace

bool SingleArc::firstRadialIntersection(const SingleArc& other, Point& out, double& t) const {
    requirePoints();
    return radialIntersection(other, *first_, *centre_, out, t);
}

bool SingleArc::lastRadialIntersection(const SingleArc& other, Point& out, double& t) const {
    requirePoints();
    return radialIntersection(other, *second_, *centre_, out, t);
}

} // namespace geometry
