/*
 * Builds, edits, measures and transforms a chain whose neighbouring segments share one
 * heap-allocated vertex, so moving a vertex moves the end of one segment and the start of the
 * next. Edits therefore change points_ and lines_ together, keep one segment fewer than vertices
 * in a non-empty chain, and finish with syncEnds so that the Line part refers to the current outer
 * vertices. pointAt, split and subLine rely on segmentAt, which turns a fraction of the total
 * length into a segment and a local parameter. A positive validity result stays in definedCache_
 * across later edits, until removeLine takes the sole segment.
 */
#include "geometry/PolyLine.h"

#include "geometry/Calculations.h"
#include "geometry/Matrix.h"
#include "geometry/SingleArc.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace geometry {

namespace {
const char* const invalidPoly = "the PolyLine is invalid";
const char* const polyLineLineNumber = "Line number invalid";
} // namespace

PolyLine::PolyLine() = default;

PolyLine::PolyLine(const std::vector<Point>& points) {
    if (points.empty())
        return;
    // The first vertex is placed by hand because addPoint needs an existing vertex to start its
    // segment from.
    points_.push_back(new Point(points[0]));
    syncEnds();
    // A lone vertex fails the count test in isDefined, so the flag is set here; otherwise the
    // first addPoint would throw while validation is on.
    definedCache_ = true;
    for (std::size_t i = 1; i < points.size(); ++i)
        addPoint(points[i]);
}

// The base is default-constructed, not copied: its ends must refer to this object's own vertices,
// which syncEnds arranges once they exist.
PolyLine::PolyLine(const PolyLine& other) : Line() {
    if (!other.isDefined())
        return;
    for (const Point* p : other.points_)
        points_.push_back(new Point(*p));
    for (std::size_t i = 0; i < other.lines_.size(); ++i)
        lines_.push_back(segmentLike(*other.lines_[i], points_[i], points_[i + 1]));
    syncEnds();
    definedCache_ = other.definedCache_;
}

PolyLine::PolyLine(const PolyLine* other) {
    if (!other)
        throw kfx::Exception("Null input PolyLine");
    *this = PolyLine(*other);
}

PolyLine& PolyLine::operator=(const PolyLine& other) {
    if (this == &other)
        return *this;
    // Checked before anything is deleted, so a rejected source leaves this polyline as it was.
    if (!other.isDefined())
        throw kfx::Exception("Invalid assigning MultiArc");
    // Segments refer to the vertices and are rebuilt from the source, so they go before any vertex
    // is deleted or overwritten.
    for (Line* l : lines_)
        delete l;
    lines_.clear();
    // Surplus vertices go from the back and missing ones are added there, so pointers to the
    // leading vertices stay valid. Assigning 3 vertices to a chain of 5 deletes the last two and
    // overwrites the first three. At least one vertex object is kept, even for an empty source.
    while (points_.size() > std::max<std::size_t>(other.points_.size(), 1)) {
        delete points_.back();
        points_.pop_back();
    }
    while (points_.size() < std::max<std::size_t>(other.points_.size(), 1))
        points_.push_back(new Point(origin));
    for (std::size_t i = 0; i < other.points_.size(); ++i)
        *points_[i] = *other.points_[i];
    for (std::size_t i = 0; i < other.lines_.size(); ++i)
        lines_.push_back(segmentLike(*other.lines_[i], points_[i], points_[i + 1]));
    syncEnds();
    definedCache_ = other.definedCache_;
    return *this;
}

PolyLine::~PolyLine() {
    clearAll();
    releaseEnds();
}

void PolyLine::clearAll() {
    for (Line* l : lines_)
        delete l;
    lines_.clear();
    for (Point* p : points_)
        delete p;
    points_.clear();
    // With no vertices left this sets both ends of the Line part to null, so they don't point at
    // deleted vertices. definedCache_ is left alone; a caller that goes on using the object must
    // reset it.
    syncEnds();
}

void PolyLine::syncEnds() {
    referFirst(points_.empty() ? nullptr : points_.front());
    referSecond(points_.empty() ? nullptr : points_.back());
}

// Any segment that is not a SingleArc becomes a straight line. The new segment refers to a and b,
// which stay owned by the polyline, so both must already hold their final positions.
Line* PolyLine::segmentLike(const Line& source, Point* a, Point* b) {
    if (const auto* arc = dynamic_cast<const SingleArc*>(&source))
        return SingleArc::over(a, b, *arc);
    return new StraightLine(a, b);
}

bool PolyLine::isDefined() const {
    // Only a positive result is cached; a negative one is worked out again on each call, since
    // later edits can complete the chain.
    if (!validationEnabled() || definedCache_)
        return true;
    // One segment fewer than vertices: a chain whose building stopped half way is not usable.
    definedCache_ = first_ && second_ && points_.size() >= 2 && lines_.size() + 1 == points_.size();
    return definedCache_;
}

double PolyLine::length() const {
    double sum = 0.0;
    for (const Line* l : lines_)
        sum += l->length();
    return sum;
}

double PolyLine::span() const { return points_.empty() ? 0.0 : points_.back()->x() - points_.front()->x(); }

Line* PolyLine::line(const unsigned& i) {
    if (i >= lines_.size())
        throw kfx::Exception(polyLineLineNumber);
    return lines_[i];
}

const Line* PolyLine::line(const unsigned& i) const {
    if (i >= lines_.size())
        throw kfx::Exception(polyLineLineNumber);
    return lines_[i];
}

// Walks from whichever end is nearer to t. With lengths 2 and 6, t = 0.5 gives target 4; the sums
// run 2, 8, so segment 1 is returned with localT = 1 - 4/6 = 1/3. On a joint the half decides:
// lengths 2 and 6 at t = 0.25 give the end of segment 0 (localT 1), while lengths 6 and 2 at t =
// 0.75 give the start of segment 1 (localT 0).
unsigned PolyLine::segmentAt(const double& t, double& localT) const {
    const double L = length();
    if (lines_.empty() || L == 0.0) {
        localT = 0.0;
        return 0;
    }
    // A segment of zero length would divide by zero here.
    const auto local = [](double numerator, double len) { return len == 0.0 ? 0.0 : numerator / len; };
    if (t <= 0.5) {
        const double target = L * t;
        double sum = 0.0;
        for (unsigned i = 0; i < lines_.size(); ++i) {
            const double len = lines_[i]->length();
            sum += len;
            if (sum >= target) {
                localT = 1.0 - local(sum - target, len);
                return i;
            }
        }
        localT = 1.0;
        return static_cast<unsigned>(lines_.size() - 1);
    }
    const double target = L * (1.0 - t);
    double sum = 0.0;
    for (unsigned i = static_cast<unsigned>(lines_.size()); i-- > 0;) {
        const double len = lines_[i]->length();
        sum += len;
        if (sum >= target) {
            localT = local(sum - target, len);
            return i;
        }
    }
    localT = 0.0;
    return 0;
}

// With vertices at x = 0, 2 and 5, x = 2 gives segment 1 with dx 0, because the comparison is
// strict, and x = 7 gives segment 1 with dx 5. An x left of the start gives segment 0 and a
// negative dx.
unsigned PolyLine::segmentAtX(const double& x, double& dx) const {
    dx = 0.0;
    if (!isDefined() || lines_.empty())
        return 0;
    for (unsigned i = 0; i < lines_.size(); ++i)
        if (points_[i + 1]->x() > x) {
            dx = x - points_[i]->x();
            return i;
        }
    const unsigned last = static_cast<unsigned>(lines_.size() - 1);
    dx = x - points_[last]->x();
    return last;
}

Point PolyLine::pointAt(const double& t) const {
    if (!isDefined() || points_.empty())
        throw kfx::Exception(invalidPoly);
    // The ends are returned as stored, free of rounding, and t outside 0 to 1 is held to them.
    if (t <= 0.0)
        return *points_.front();
    if (t >= 1.0)
        return *points_.back();
    // Covers a lone vertex as well as coinciding ones; past this check there is at least one
    // segment for segmentAt to return.
    if (length() == 0.0)
        return *points_.front();
    double local;
    const unsigned i = segmentAt(t, local);
    return lines_[i]->pointAt(local);
}

std::vector<Point> PolyLine::vertices() const {
    std::vector<Point> out;
    for (const Point* p : points_)
        out.push_back(*p);
    return out;
}

// The first matching segment wins, so a shared vertex counts as the end of the earlier one. With
// lengths 2 and 6, the middle of the second segment gives (2 + 0.5 * 6) / 8 = 0.625. When no
// segment matches, t is left unset.
bool PolyLine::parameterOf(const Point& p, double& t) const {
    if (!isDefined())
        throw kfx::Exception("Invalid PolyLine");
    const double L = length();
    double before = 0.0;
    for (const Line* l : lines_) {
        double s;
        // Only a point on the segment itself counts, not one on its extension.
        if (l->parameterOf(p, s) && kfx::greaterOrEqual(s, 0.0) && kfx::lessOrEqual(s, 1.0)) {
            // The tolerant comparison lets s lie slightly outside the segment; clamping keeps t
            // from leaving its range.
            s = std::clamp(s, 0.0, 1.0);
            t = L == 0.0 ? 0.0 : (before + s * l->length()) / L;
            return true;
        }
        before += l->length();
    }
    return false;
}

Vector PolyLine::startDirection() const {
    if (!isDefined() || lines_.empty())
        throw kfx::Exception(invalidPoly);
    return lines_.front()->startDirection();
}

Vector PolyLine::endDirection() const {
    if (!isDefined() || lines_.empty())
        throw kfx::Exception(invalidPoly);
    return lines_.back()->endDirection();
}

bool PolyLine::isMonotonic() const {
    for (std::size_t i = 1; i < points_.size(); ++i)
        if (kfx::less(points_[i]->x(), points_[i - 1]->x()))
            return false;
    return true;
}

// The first chord whose x range holds p decides: 1 when the chord lies above p, 0.5 when p is on
// it, 0 when p is higher. For a chord from (0, 0) to (4, 2) and p = (1, 0.2), y is 0.5 and the
// result is 1. Because 0 is also returned when no chord spans x, callers need covered to tell the
// two apart.
double PolyLine::isAbove(const Point& p, bool& covered, bool& atEnd) const {
    if (!isMonotonic())
        throw kfx::Exception("Error in polyline above point check. Polyline is not monotonic.", 0);
    const double x = p.x();
    covered = atEnd = false;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point& A = *points_[i];
        const Point& B = *points_[i + 1];
        // The product is negative exactly when x lies outside the chord's range, whichever way the
        // chord runs; the negated form also skips NaN.
        if (!((B.x() - x) * (x - A.x()) >= 0.0))
            continue;
        covered = true;
        atEnd = x == points_.front()->x() || x == points_.back()->x();
        if (B.x() == A.x()) {
            // A vertical segment: above when it starts above p, on it within its span.
            const double low = std::min(A.y(), B.y()), high = std::max(A.y(), B.y());
            if (p.y() < low)
                return 1.0;
            return p.y() <= high ? 0.5 : 0.0;
        }
        const double y = A.y() + (x - A.x()) * (B.y() - A.y()) / (B.x() - A.x());
        if (p.y() < y)
            return 1.0;
        return y == p.y() ? 0.5 : 0.0;
    }
    return 0.0;
}

double PolyLine::areaBelow() const {
    if (points_.size() < 2)
        throw kfx::Exception("Error in computing area below polyline. Upper line has < 2 points.", 1016);
    double area = 0.0;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point& a = *points_[i];
        const Point& b = *points_[i + 1];
        // Passes signed width, start height and rise. Arcs count as their chords.
        area += Calculations::linearResultant(b.x() - a.x(), a.y(), b.y() - a.y());
    }
    return area;
}

void PolyLine::addPoint(const Point* p) {
    if (!p)
        throw kfx::Exception(" NULL Input Point");
    addPoint(*p);
}

void PolyLine::addPoint(const Point& p) {
    // The second test is not redundant: isDefined is also true for an empty chain while validation
    // is off.
    if (!isDefined() || points_.empty())
        throw kfx::Exception("The Line is invalid");
    // Vertex and segment are both built before either list changes, so a throwing constructor
    // leaves the chain intact. Copying p first also allows it to be one of this chain's own
    // vertices.
    auto vertex = std::make_unique<Point>(p);
    auto segment = std::make_unique<StraightLine>(points_.back(), vertex.get());
    lines_.push_back(segment.release());
    points_.push_back(vertex.release());
    syncEnds();
}

void PolyLine::appendTangentArc(const Point* p) {
    if (!p)
        throw kfx::Exception(" NULL Input Points");
    appendTangentArc(*p);
}

void PolyLine::appendTangentArc(const Point& p) {
    if (!isDefined() || points_.empty())
        throw kfx::Exception("The Line is invalid");
    // The first segment has no predecessor to continue, so zeroVector is passed instead of a
    // direction.
    const Vector tangent = lines_.empty() ? zeroVector : lines_.back()->endDirection();
    auto vertex = std::make_unique<Point>(p);
    auto arc = std::make_unique<SingleArc>(points_.back(), tangent, vertex.get());
    lines_.push_back(arc.release());
    points_.push_back(vertex.release());
    syncEnds();
}

void PolyLine::appendArc(const Point* centre, const double& angle, Point* planePoint) {
    if (!centre || !planePoint)
        throw kfx::Exception(" NULL Input Points");
    appendArc(*centre, angle, planePoint);
}

void PolyLine::appendArc(const Point& centre, const double& angle, Point* planePoint) {
    if (!planePoint)
        throw kfx::Exception(" NULL Input Points");
    if (points_.empty())
        throw kfx::Exception("The Line is invalid");
    // The temporary arc works out where the sweep ends. That end becomes the new vertex, and the
    // stored arc is then built over the two shared vertices with the temporary's data.
    const SingleArc shape(*points_.back(), centre, angle, *planePoint);
    auto vertex = std::make_unique<Point>(*shape.lastPoint());
    std::unique_ptr<Line> arc(SingleArc::over(points_.back(), vertex.get(), shape));
    lines_.push_back(arc.release());
    points_.push_back(vertex.release());
    syncEnds();
}

void PolyLine::removeLine(const unsigned& index, const bool& joinForward) {
    if (!isDefined())
        throw kfx::Exception("Invalid PolyLine");
    if (index >= lines_.size())
        throw kfx::Exception(polyLineLineNumber);
    // Without its only segment nothing usable remains, so the whole chain is emptied and the
    // cached validity withdrawn.
    if (lines_.size() == 1) {
        clearAll();
        definedCache_ = false;
        return;
    }
    const unsigned last = static_cast<unsigned>(lines_.size() - 1);
    if (index == 0) {
        delete lines_.front();
        lines_.erase(lines_.begin());
        delete points_.front();
        points_.erase(points_.begin());
    } else if (index == last) {
        delete lines_.back();
        lines_.pop_back();
        delete points_.back();
        points_.pop_back();
    } else if (joinForward) {
        delete lines_[index];
        lines_.erase(lines_.begin() + index);
        delete points_[index + 1];
        points_.erase(points_.begin() + index + 1);
        // The following segment has moved down to this index and must be attached to the vertex
        // before the gap. Removing segment 1 of 3 deletes vertex 2, and the old segment 2 then
        // starts at vertex 1.
        lines_[index]->setFirstPoint(points_[index]);
    } else {
        delete lines_[index];
        lines_.erase(lines_.begin() + index);
        delete points_[index];
        points_.erase(points_.begin() + index);
        // The mirror case: removing segment 1 of 3 deletes vertex 1, and segment 0 then ends at
        // the old vertex 2, now at this index.
        lines_[index - 1]->setSecondPoint(points_[index]);
    }
    syncEnds();
}

bool PolyLine::split(const Point& p, PolyLine& before, PolyLine& after) const {
    double t;
    if (!parameterOf(p, t))
        return false;
    double local;
    const unsigned i = segmentAt(t, local);
    // Both results start as full copies and are trimmed to share segment i, which p then cuts.
    // With 4 segments and i = 1, before keeps segments 0 and 1, after keeps 1 to 3. At least one
    // segment remains in each, so removeLine never empties them. If p is not on the chain, neither
    // output is touched.
    before = *this;
    after = *this;
    while (before.lines_.size() > i + 1)
        before.removeLine(static_cast<unsigned>(before.lines_.size() - 1), true);
    before.lines_.back()->setSecondPoint(p);
    for (unsigned k = 0; k < i; ++k)
        after.removeLine(0, true);
    after.lines_.front()->setFirstPoint(p);
    return true;
}

// The first vertex object survives, and so does the cached validity, which lets addPoint continue
// from that vertex.
void PolyLine::clearToFirstPoint() {
    for (Line* l : lines_)
        delete l;
    lines_.clear();
    while (points_.size() > 1) {
        delete points_.back();
        points_.pop_back();
    }
    syncEnds();
}

Line* PolyLine::subLine(const double& t1, const double& t2) const {
    if (!isDefined())
        throw kfx::Exception(invalidPoly);
    // The order of t1 and t2 doesn't matter; the part runs from the lower fraction to the higher.
    const double low = std::clamp(std::min(t1, t2), 0.0, 1.0);
    const double high = std::clamp(std::max(t1, t2), 0.0, 1.0);
    if (low == high)
        throw kfx::Exception("the two inputs are equal");
    if (lines_.empty())
        throw kfx::Exception(invalidPoly);
    double li, lj;
    unsigned i = segmentAt(low, li), j = segmentAt(high, lj);
    if (i == j)
        return lines_[i]->subLine(li, lj);
    // Skip a segment touched only at its end; the two steps never cross each other.
    if (li == 1.0 && i < j) {
        // With lengths 2 and 6, a low of 0.25 falls on the end of segment 0; starting there would
        // put a zero-length segment in front of the result.
        ++i;
        li = 0.0;
    }
    if (lj == 0.0 && j > i) {
        --j;
        lj = 1.0;
    }
    auto* result = new PolyLine();
    try {
        // The lists are filled directly because addPoint refuses an empty chain and makes only
        // straight segments.
        result->points_.push_back(new Point(lines_[i]->pointAt(li)));
        for (unsigned k = i; k <= j; ++k) {
            const double a = k == i ? li : 0.0, b = k == j ? lj : 1.0;
            result->points_.push_back(new Point(k < j ? *points_[k + 1] : lines_[k]->pointAt(lj)));
            Point* from = result->points_[result->points_.size() - 2];
            Point* to = result->points_.back();
            if (const auto* arc = dynamic_cast<const SingleArc*>(lines_[k]); arc && (a != 0.0 || b != 1.0)) {
                // A partly used arc is cut first, and the cut piece supplies the data for an arc
                // over the result's own vertices. The piece itself is temporary.
                std::unique_ptr<Line> part(arc->subLine(a, b));
                result->lines_.push_back(SingleArc::over(from, to, static_cast<const SingleArc&>(*part)));
            } else {
                result->lines_.push_back(segmentLike(*lines_[k], from, to));
            }
        }
    } catch (...) {
        // The destructor frees the vertices and segments made so far.
        delete result;
        throw;
    }
    result->syncEnds();
    result->definedCache_ = true;
    return result;
}

// Each op moves both ends of its segment, so a shared vertex would otherwise move twice.
// Translating vertices at x = 0, 2, 5 by 1 first gives 1, 3, 5; vertex 1 is put back to 2, and the
// second segment then gives 3 and 6.
template <class Op> void PolyLine::transformSegments(Op op) {
    std::vector<Point> original;
    for (const Point* p : points_)
        original.push_back(*p);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The previous segment moved this segment's first vertex already: put it back first.
        *points_[i] = original[i];
        op(*lines_[i]);
    }
}

void PolyLine::translate(const Vector& v) {
    if (!isDefined())
        throw kfx::Exception(invalidPoly);
    // A lone vertex has no segment to carry it, so it is moved directly.
    if (lines_.empty()) {
        for (Point* p : points_)
            *p += v;
        return;
    }
    transformSegments([&](Line& l) { l.translate(v); });
}

void PolyLine::rotate(const Point& centre, const Vector& axis, const double& angle) {
    if (!isDefined())
        throw kfx::Exception(invalidPoly);
    // Copied because centre may refer to one of this chain's vertices, which would change partway
    // through the rotation.
    const Point c = centre;
    if (lines_.empty()) {
        const Matrix m = axis.rotationMatrix(angle);
        for (Point* p : points_)
            *p = c + m * (*p - c);
        return;
    }
    transformSegments([&](Line& l) { l.rotate(c, axis, angle); });
}

void PolyLine::scale(const Point& centre, const double& factor) {
    if (!isDefined())
        throw kfx::Exception(invalidPoly);
    // A zero factor would collapse every vertex onto the centre.
    if (factor == 0.0)
        throw kfx::Exception("factor is Zero");
    const Point c = centre;
    if (lines_.empty()) {
        for (Point* p : points_)
            *p = c + (*p - c) * factor;
        return;
    }
    transformSegments([&](Line& l) { l.scale(c, factor); });
}

} // namespace geometry
