/*
 * Lays a chain of arcs through a list of vertices and then offsets, rescales, divides, projects
 * and intersects it. build works outward from the crown vertex and gives neighbouring segments a
 * pointer to the same vertex. A position on the chain is a parameter from 0 to 1, which segmentAt
 * turns into a segment number and a parameter within that segment. Operations that need a centre
 * or radius fetch their segments through requireArc, which throws for a straight one. Where points
 * are handed out by pointer, they are new objects appended to the list, and the caller has to
 * delete them.
 */
#include "geometry/MultiArc.h"

#include "geometry/SingleArc.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace geometry {

namespace {
constexpr double pi = std::numbers::pi;
const char* const lineNumber = "Line number invalid";

Vector unitFrom(const Point& centre, const Point& p) {
    Vector u = p - centre;
    u.normalize();
    return u;
}

// Parameters i / (count − 1) with the last one exactly 1; a count of 1 gives 0 only.
std::vector<double> uniformParameters(unsigned count) {
    std::vector<double> ts;
    if (count == 1)
        ts.push_back(0.0);
    // A count of 5 gives 0, 0.25, 0.5, 0.75 and 1; a count of 0 gives an empty list. The last
    // value is written as a literal because divideOffset compares it with 1.0 exactly.
    for (unsigned i = 0; count > 1 && i < count; ++i)
        ts.push_back(i == count - 1 ? 1.0 : static_cast<double>(i) / (count - 1));
    return ts;
}
} // namespace

MultiArc::MultiArc() = default;

MultiArc::MultiArc(const std::vector<Point>& points, const Vector& tangent, const unsigned& crownIndex) {
    if (points.size() < 2)
        throw kfx::Exception("Number of Points less than 2");
    if (crownIndex >= points.size())
        throw kfx::Exception("invalid point index ");
    for (const Point& p : points)
        points_.push_back(new Point(p));
    build(tangent, crownIndex);
}

MultiArc::MultiArc(const MultiArc& other) : Curve(), PolyLine(other) {
    if (other.first_)
        *midPoint_ = *other.first_;
    crownIndex_ = other.crownIndex_;
    crownTangent_ = other.crownTangent_;
}

// Null cannot be dereferenced for the delegation, so it delegates to an empty chain and the body
// throws afterwards. The object counts as constructed by then, so the destructor runs and releases
// what it holds.
MultiArc::MultiArc(const MultiArc* other) : MultiArc(other ? *other : MultiArc()) {
    if (!other)
        throw kfx::Exception("Null input PolyLine");
}

MultiArc& MultiArc::operator=(const MultiArc& other) {
    if (this == &other)
        return *this;
    PolyLine::operator=(other);
    if (other.midPoint_)
        ensureMidPoint() = *other.midPoint_;
    crownIndex_ = other.crownIndex_;
    crownTangent_ = other.crownTangent_;
    return *this;
}

MultiArc::~MultiArc() = default;

// Segment j joins vertices j and j + 1. The first loop runs from the crown to the last vertex and
// prescribes the tangent at the start of each arc; the second runs back to the first vertex and
// prescribes it at the end. With 5 vertices and crown 2 the segments are made in the order 2, 3,
// 1, 0. Each arc passes the tangent at its far end on to the next one, while a straight segment
// leaves the running tangent as it is.
void MultiArc::build(const Vector& tangent, unsigned crownIndex) {
    const std::size_t n = points_.size();
    if (n < 2)
        throw kfx::Exception("Number of Points less than 2");
    if (crownIndex >= n)
        throw kfx::Exception("invalid point index ");
    crownIndex_ = crownIndex;
    crownTangent_ = tangent;
    std::vector<Line*> segments(n - 1, nullptr);
    try {
        Vector running = tangent;
        for (std::size_t j = crownIndex + 1; j < n; ++j) {
            Point* from = points_[j - 1];
            Point* to = points_[j];
            if (running.isParallel(*to - *from)) {
                segments[j - 1] = new StraightLine(from, to);
                continue;
            }
            auto* arc = new SingleArc(from, running, to);
            segments[j - 1] = arc;
            running = arc->endDirection();
        }
        // The backward walk starts again from the crown tangent, not from the direction the
        // forward walk ended with.
        running = tangent;
        for (std::size_t j = crownIndex; j-- > 0;) {
            Point* from = points_[j];
            Point* to = points_[j + 1];
            if (running.isParallel(*to - *from)) {
                segments[j] = new StraightLine(from, to);
                continue;
            }
            auto* arc = new SingleArc(from, to, running);
            segments[j] = arc;
            running = arc->startDirection();
        }
    } catch (...) {
        // Slots not reached yet are null, which delete accepts. lines_ is assigned only after both
        // loops succeed, so it never holds these deleted segments.
        for (Line* l : segments)
            delete l;
        throw;
    }
    // The old contents of lines_ are overwritten without being deleted, so a caller that already
    // has segments must release them first, as setPoints does.
    lines_ = segments;
    syncEnds();
    definedCache_ = true;
}

// Every pointer is checked before anything is deleted, so a null or repeated point leaves the
// existing chain as it was.
void MultiArc::setPoints(const std::vector<Point*>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i])
            throw kfx::Exception(" NULL Input Point");
        // The chain releases each vertex once: one point object cannot be two vertices.
        if (std::find(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i), points[i]) !=
            points.begin() + static_cast<std::ptrdiff_t>(i))
            throw kfx::Exception("The same point is given twice");
    }
    // The chain is rebuilt on the new points; its previous vertices and segments are released.
    for (Line* l : lines_)
        delete l;
    lines_.clear();
    // A previous vertex that appears in the new list again must survive, because the chain goes on
    // using that same object.
    for (Point* p : points_)
        if (std::find(points.begin(), points.end(), p) == points.end())
            delete p;
    points_ = points;
    syncEnds();
    definedCache_ = false;
    unsigned crown = 0;
    // Heights 0, 3, 3, 0 give crown 2, because >= lets a later vertex of equal height take over.
    for (unsigned i = 1; i < points_.size(); ++i)
        if (points_[i]->y() >= points_[crown]->y())
            crown = i;
    build(xAxis, crown);
}

SingleArc* MultiArc::arcAt(const unsigned& i) const {
    if (i >= lines_.size())
        throw kfx::Exception(lineNumber);
    return dynamic_cast<SingleArc*>(lines_[i]);
}

SingleArc& MultiArc::requireArc(unsigned i) const {
    SingleArc* arc = arcAt(i);
    if (!arc)
        throw kfx::Exception("the MultiArc has a straight segment where an arc is needed");
    return *arc;
}

// The test for segments is separate because a line can count as defined while validation is
// paused, even with nothing in it.
void MultiArc::requireValidChain(const char* message) const {
    if (!isDefined() || lines_.empty())
        throw kfx::Exception(message);
}

// The position is worked out anew on each call and written into the stored mid point, so a pointer
// obtained earlier shows the new value too.
Point* MultiArc::midPoint() {
    const Point m = pointAt(0.5);
    ensureMidPoint() = m;
    return midPoint_;
}

void MultiArc::assign(const Line& other) {
    const auto* chain = dynamic_cast<const MultiArc*>(&other);
    if (!chain)
        return;
    if (!chain->isDefined())
        throw kfx::Exception("Invalid MultiArc");
    *this = *chain;
}

double MultiArc::chordLength() const { return first_ && second_ ? (*second_ - *first_).length() : 0.0; }

double MultiArc::rise() const {
    if (!first_ || !second_ || crownIndex_ >= points_.size())
        return 0.0;
    // A crown at height 5 between ends at heights 0 and 2 gives |5 − 1| = 4. The absolute value
    // makes a chain that hangs below its ends report a positive rise as well.
    return std::fabs(points_[crownIndex_]->y() - (first_->y() + second_->y()) / 2);
}

void MultiArc::divideWithParameters(const unsigned& n, ParameterPoints& pairs) const {
    if (!isDefined())
        throw kfx::Exception("The Line is invalid");
    if (n < 2)
        throw kfx::Exception("number of Points division less than 2");
    for (double t : uniformParameters(n))
        pairs.emplace_back(t, new Point(pointAt(t)));
}

// The returned parameters and the appended points run in the same order, one point for each kept
// parameter.
std::vector<double> MultiArc::pointsAt(const std::vector<double>& a, const std::vector<double>& b,
                                       std::vector<Point*>& points) const {
    std::vector<double> kept = mergeParameters(a, b);
    for (double t : kept)
        points.push_back(new Point(pointAt(t)));
    return kept;
}

// Works on a copy, which is freed if a straight segment makes requireArc throw. Each inner vertex
// is moved once, along the radius of the arc that ends there. That serves the following arc as
// well, because at a tangent-continuous joint both centres and the vertex lie on one line. The
// radius vector of the following arc is then taken from the moved vertex, so the move has to come
// first.
MultiArc* MultiArc::offset(const double& d) const {
    requireValidChain("Invalid MultiArc");
    auto copy = std::make_unique<MultiArc>(*this);
    const unsigned n = copy->numberOfArcs();
    double current = d;
    {
        SingleArc& arc = copy->requireArc(0);
        *copy->points_[0] += unitFrom(*arc.centre(), *copy->points_[0]) * current;
        arc.setRadiusVector(*copy->points_[0] - *arc.centre());
    }
    for (unsigned i = 0; i + 1 < n; ++i) {
        SingleArc& arc = copy->requireArc(i);
        SingleArc& next = copy->requireArc(i + 1);
        const Vector u = unitFrom(*arc.centre(), *copy->points_[i + 1]);
        *copy->points_[i + 1] += u * current;
        next.setRadiusVector(*copy->points_[i + 1] - *next.centre());
        // A negative product means that the next centre lies on the opposite side of the vertex,
        // where pointing away from the centre is the reverse direction.
        if (u.dot(next.radiusVector()) < 0)
            current = -d;
    }
    SingleArc& last = copy->requireArc(n - 1);
    *copy->points_[n] += unitFrom(*last.centre(), *copy->points_[n]) * current;
    return copy.release();
}

void MultiArc::setSpanAndRise(const double& span, const double& rise, const bool&) {
    if (!first_ || !second_)
        throw kfx::Exception("Invalid MultiArc");
    const Point F = *first_;
    const double X = second_->x() - F.x();
    const double R = this->rise();
    if (kfx::equal(X, 0.0) || kfx::equal(R, 0.0))
        throw kfx::Exception("Cannot rescale an arc chain of zero span or zero rise");
    // Offsets from the first point are scaled separately in x and y, and z is kept. With X = 10
    // and R = 2, a span of 20 and a rise of 3 take a vertex 5 across and 2 up to 10 across and 3
    // up.
    std::vector<Point> scaled;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point& p = *points_[i];
        scaled.push_back(
            i == 0 ? p
                   : Point(F.x() + (p.x() - F.x()) * span / X, F.y() + (p.y() - F.y()) * rise / R, p.z()));
    }
    // The new chain is completed as a separate object, so this one is still unchanged if building
    // it throws. Crown index and tangent are the same in both, so assigning the PolyLine part is
    // enough.
    const MultiArc rebuilt(scaled, crownTangent_, crownIndex_);
    PolyLine::operator=(rebuilt);
    ensureMidPoint() = origin;
}

void MultiArc::limitEndAngle(const bool& atStart, const Point& anchor, Point& end) const {
    Vector v = end - anchor;
    if (v.isZero())
        return; // no offset, no direction to limit
    // b is measured from the spring line away from the chain: counterclockwise from +x at the
    // end, clockwise from −x at the start, so both ends are limited alike.
    double b = xAxis.angle(v, zAxis);
    if (atStart)
        b = b <= pi ? pi - b : 3 * pi - b;
    // The limits are 0.5° and 2° in radians. At the start, a direction of 179.8° gives b = 0.2°
    // and is turned clockwise by 1.8° to 178°; at the end, 0.2° is turned counterclockwise to 2°.
    // Turning keeps the distance from the anchor, and the z of the end point is not written.
    if (b < pi / 360) {
        const double turn = pi / 90 - b;
        v.rotate(zAxis, atStart ? -turn : turn);
    }
    end.setX(anchor.x() + v.x());
    end.setY(anchor.y() + v.y());
}

void MultiArc::offsetPoints(const unsigned& n, std::vector<Point>& list, const double& d) const {
    if (!isDefined() || lines_.empty())
        throw kfx::Exception("the MultiArc is invalid");
    if (n == 0)
        return;
    // The list may already hold points from the caller, so the index of this call's first entry is
    // remembered.
    const std::size_t firstEntry = list.size();
    unsigned current = 0;
    double offsetNow = d;
    const SingleArc& arc0 = requireArc(0);
    list.push_back(*first_ + unitFrom(*arc0.centre(), *first_) * offsetNow);
    const std::vector<double> ts = uniformParameters(n);
    for (std::size_t k = 1; k < ts.size(); ++k) {
        double s;
        const unsigned i = segmentAt(ts[k], s);
        // Steps through the arcs one at a time, so that a change of side is noticed even at an arc
        // that contains no division point.
        while (current < i) {
            const Vector previous = requireArc(current).radiusVector();
            ++current;
            if (requireArc(current).radiusVector().dot(previous) < 0)
                offsetNow = -d;
        }
        const SingleArc& arc = requireArc(i);
        const Point p = arc.pointAt(s);
        list.push_back(p + unitFrom(*arc.centre(), p) * offsetNow);
    }
    if (!(list[firstEntry].y() > first_->y()))
        list[firstEntry].setY(5.0);
    if (!(list.back().y() > second_->y()))
        list.back().setY(5.0);
}

void MultiArc::divideOffset(const unsigned& n, ParameterPoints& pairs, const double& d) const {
    if (!isDefined() || lines_.empty())
        throw kfx::Exception("the MultiArc is invalid");
    if (n == 0)
        return;
    const std::unique_ptr<MultiArc> offsetChain(offset(d));
    const double Lo = offsetChain->length();
    const std::size_t firstPair = pairs.size();
    unsigned current = 0;
    double offsetNow = d;
    const SingleArc& arc0 = requireArc(0);
    Vector lastUnit = unitFrom(*arc0.centre(), *first_);
    pairs.emplace_back(0.0, new Point(*first_ + lastUnit * offsetNow));
    // The fraction of the offset chain's length that one arc takes up: a sweep of 0.5 at radius 10
    // with offset 2 is 6 long, which is half of a chain of length 12.
    const auto shareOf = [&](const SingleArc& a) {
        return Lo == 0.0 ? 0.0 : a.angle() * (a.radius() + offsetNow) / Lo;
    };
    double accumulated = 0.0;
    double share = shareOf(arc0);
    const std::vector<double> ts = uniformParameters(n);
    for (std::size_t k = 1; k < ts.size(); ++k) {
        double s;
        const unsigned i = segmentAt(ts[k], s);
        // Enter every arc up to i, so that a skipped arc still adds its share.
        while (current < i) {
            accumulated += share;
            ++current;
            const SingleArc& next = requireArc(current);
            // The side has to be settled before shareOf runs, because the lambda reads offsetNow
            // by reference.
            if (lastUnit.dot(next.radiusVector()) < 0)
                offsetNow = -d;
            share = shareOf(next);
            lastUnit = unitFrom(*next.centre(), *next.firstPoint());
        }
        const SingleArc& arc = requireArc(i);
        const Point p = arc.pointAt(s);
        lastUnit = unitFrom(*arc.centre(), p);
        pairs.emplace_back(ts[k] == 1.0 ? 1.0 : share * s + accumulated, new Point(p + lastUnit * offsetNow));
    }
    limitEndAngle(true, *first_, *pairs[firstPair].second);
    limitEndAngle(false, *second_, *pairs.back().second);
}

// Only the parameters from divideOffset are used; its points are deleted here, also when it throws
// halfway. With n = 3 and offset fractions 0, 0.4, 1, the merged parameters are 0, 0.4, 0.5, 1,
// and four points of this chain are appended.
void MultiArc::divideIntoPoints(std::vector<Point*>& points, const unsigned& n, const unsigned& m,
                                const double& d) const {
    ParameterPoints offsetPairs;
    try {
        divideOffset(m, offsetPairs, d);
    } catch (...) {
        for (auto& pr : offsetPairs)
            delete pr.second;
        throw;
    }
    std::vector<double> ts = uniformParameters(n);
    for (auto& pr : offsetPairs) {
        ts.push_back(pr.first);
        delete pr.second;
    }
    // The offset parameters carry rounding noise: a parameter within the tolerance of the one
    // before it would put a second point on top of the first.
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end(), [](double a, double b) { return kfx::lessOrEqual(b, a); }),
             ts.end());
    for (double t : ts)
        points.push_back(new Point(pointAt(t)));
}

unsigned MultiArc::projectDivision(const unsigned& n, ParameterPoints& pairs, const MultiArc& other) const {
    std::vector<Point> D;
    Line::divideIntoPoints(n, D);
    std::vector<Point> O;
    offsetPoints(n, O, 100.0);
    const double otherLength = other.length();
    // Both end points are left out, so n = 5 projects three points. Writing i + 1 < n avoids the
    // wrap-around that n − 1 would have for n = 0.
    for (unsigned i = 1; i + 1 < n; ++i) {
        const StraightLine radial(D[i], O[i]);
        bool found = false;
        double before = 0.0;
        for (unsigned k = 0; !found; ++k) {
            const SingleArc& arc = other.requireArc(k); // throws past the last arc
            Point q1, q2;
            const int count = arc.intersectLine(radial, q1, q2);
            for (int c = 0; c < count && c < 2 && !found; ++c) {
                const Point& q = c == 0 ? q1 : q2;
                double s;
                if (!arc.parameterOf(q, s) || s > 1.0)
                    continue;
                found = true;
                // A hit equal to the last stored point is not added again, though the search still
                // ends. With arcs of length 4 and 6, a hit halfway along the second is stored with
                // (4 + 3) / 10 = 0.7.
                if (pairs.empty() || *pairs.back().second != q)
                    pairs.emplace_back((before + arc.length() * s) / otherLength, new Point(q));
            }
            before += arc.length();
        }
    }
    return static_cast<unsigned>(pairs.size());
}

bool MultiArc::split(const Point& p, MultiArc* before, MultiArc* after) const {
    if (!before || !after)
        throw kfx::Exception("Null input PolyLine");
    return PolyLine::split(p, *before, *after);
}

namespace {
// Draws the line from an arc's end to its centre and takes the first reported intersection that
// lies within the target arc. The output point is written only on success, but s can change even
// when the answer is false.
bool radialHit(const SingleArc& from, const Point& end, const SingleArc& target, Point& out, double& s) {
    const StraightLine radial(end, *from.centre());
    Point q1, q2;
    const int count = target.intersectLine(radial, q1, q2);
    for (int c = 0; c < count && c < 2; ++c) {
        const Point& q = c == 0 ? q1 : q2;
        if (target.parameterOf(q, s) && s >= 0.0 && s <= 1.0) {
            out = q;
            return true;
        }
    }
    return false;
}
} // namespace

// Only the first arc of each chain takes part, so a radial line that meets a later arc of the
// other chain still answers false, with out and t left alone.
bool MultiArc::firstRadialIntersection(const MultiArc& other, Point& out, double& t) const {
    if (lines_.empty() || other.lines_.empty())
        throw kfx::Exception(lineNumber);
    const SingleArc& mine = requireArc(0);
    const SingleArc& target = other.requireArc(0);
    double s;
    if (!radialHit(mine, *mine.firstPoint(), target, out, s))
        return false;
    t = target.length() * s / length();
    return true;
}

// The counterpart at the far end: the radius through this chain's last point is tried against the
// other chain's last arc only.
bool MultiArc::lastRadialIntersection(const MultiArc& other, Point& out, double& t) const {
    if (lines_.empty() || other.lines_.empty())
        throw kfx::Exception(lineNumber);
    const SingleArc& mine = requireArc(numberOfArcs() - 1);
    const SingleArc& target = other.requireArc(other.numberOfArcs() - 1);
    double s;
    if (!radialHit(mine, *mine.lastPoint(), target, out, s))
        return false;
    t = 1.0 - target.length() * (1.0 - s) / length();
    return true;
}

} // namespace geometry
