/*
 * Turns a polyline into a function of x that gives its height and the area and moments accumulated
 * beneath it from the left. rebuild() drives the work: it stores the line, reduces it to
 * breakpoints keyed by x, then lets accumulate() write running totals into them, so that value()
 * needs just one breakpoint plus a partial segment. Entries 0 to 2 of a result are the mean, left
 * and right heights at x; 3 to 5 are the area and the two moments. The zone functions build such
 * area functions and take the load on a segment from the difference between two results.
 */
#include "kfx/geometry_management/LoadingFunction.h"

#include "geometry/Calculations.h"
#include "geometry/Polygon.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <cmath>

namespace kfx {

namespace {
using geometry::Calculations::linearBaseMoment;
using geometry::Calculations::linearMoment;
using geometry::Calculations::linearResultant;

bool eq(double a, double b) { return equal(a, b); }
} // namespace

void segmentLoadMoments(LoadMoments& out, double xA, double yA, double xB, double yB, const LoadMoments& eA,
                        const LoadMoments& eB, bool selfMoment) {
    // Clears entries 0 to 2 for good, and entry 5 unless selfMoment is set. out must not be the
    // same object as eA or eB, or their totals would be wiped before they are read.
    out = {};
    const double L = xB - xA;
    const double dy = yB - yA;
    // The totals run from the left, so eB minus eA is the share between the two ends. out[3] has
    // to come first, because both moment balances take it as input.
    out[3] = geometry::Calculations::resultantBalance(eB[3] - eA[3], L, yA, dy);
    out[4] = geometry::Calculations::momentBalance(eB[4] - eA[4], xA, L, yA, dy, out[3]);
    if (selfMoment)
        out[5] = geometry::Calculations::baseMomentBalance(eB[5] - eA[5], 0.0, L, yA, dy, out[3]);
}

void pointsSegmentLoadMoments(LoadMoments& out, const geometry::Point& a, const geometry::Point& b,
                              const LoadMoments& eA, const LoadMoments& eB, bool selfMoment) {
    segmentLoadMoments(out, a.x(), a.y(), b.x(), b.y(), eA, eB, selfMoment);
}

std::vector<geometry::Point> monotoneUpperLine(const std::vector<geometry::Point>& polygon) {
    const geometry::Polygon shape(polygon);
    // The breakpoints hold one left and one right height per x, so an upper line that doubles back
    // in x cannot be represented and is refused.
    const geometry::PolyLine upper = shape.upperPolyLine();
    if (!upper.isMonotonic())
        throw Exception("Error in computing area within solid. Illegal polygon geometry.", 1017);
    return upper.vertices();
}

// ---- the base: integrates nothing ----

std::unique_ptr<LoadingFunction> LoadingFunction::create() const {
    return std::make_unique<LoadingFunction>();
}

void LoadingFunction::setFactor(double) {}

void LoadingFunction::segmentValue(LoadMoments& out, double, double, double, double, const LoadMoments&,
                                   const LoadMoments&, bool) const {
    out = {};
}

void LoadingFunction::segmentValueAt(LoadMoments& out, double, double, double, double, bool) const {
    out = {};
}

double LoadingFunction::clearance(double, double) const { return 0.0; }

void LoadingFunction::value(LoadMoments& result, double, LoadMoments& out1, LoadMoments& out2, bool) const {
    result = out1 = out2 = {};
}

// Does nothing here, so a plain LoadingFunction is built from the line that assignLine() stored,
// not from the argument of rebuild().
void LoadingFunction::copyLine(const std::vector<geometry::Point>&) {}

void LoadingFunction::accumulate() {}

// Points that share an x become one breakpoint, with the height on arrival in left and on
// departure in right. The line (0,2), (3,2), (3,5), (6,5) gives three: at 0, at 3 with left 2,
// right 5, jump height 3 and sign 1, and at 6. The length counts the vertical step too, here 9.
bool LoadingFunction::buildBreakpoints(std::size_t minimumPoints) {
    const std::vector<geometry::Point>& p = line_;
    if (p.empty())
        throw Exception("Loading Function passed zero length line", 0);
    if (p.size() < minimumPoints)
        throw Exception("LoadingFunction line has < 1 or 2 points", 0);
    length_ = 0.0;
    // True while the next point has to start a breakpoint of its own; false after a vertical
    // segment, whose far end belongs to the breakpoint in last.
    bool open = true;
    Breakpoints::iterator last = breakpoints_.end();
    const auto jumpTo = [](Breakpoint& b, double y) {
        const double h = std::fabs(y - b.left);
        b.jumpHeight = h;
        b.jumpSign = h > 0.0 ? (y - b.left) / h : 0.0;
        b.factor = 0.0;
    };
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double dx = p[i + 1].x() - p[i].x();
        const double dy = p[i + 1].y() - p[i].y();
        const double L = std::sqrt(dx * dx + dy * dy);
        length_ += L;
        // A repeated point adds nothing and would lead to a division by zero below. Skipping it
        // leaves open as it was.
        if (L == 0.0)
            continue;
        // A vertical segment has no finite slope; its height change is recorded as a jump instead.
        const double slope = eq(p[i].x(), p[i + 1].x()) ? 0.0 : dy / dx;
        if (open || last == breakpoints_.end()) {
            Breakpoint b;
            b.left = b.right = p[i].y();
            b.cosine = dx / L;
            b.sine = dy / L;
            b.length = L;
            b.slope = slope;
            last = breakpoints_.emplace(p[i].x(), b).first;
        } else {
            // Leaving a vertical step: left keeps the height below or above the step, while the
            // direction, slope and length are replaced by those of the segment that starts here.
            Breakpoint& b = last->second;
            b.right = p[i].y();
            b.slope = slope;
            b.length = L;
            b.cosine = dx / L;
            b.sine = dy / L;
            jumpTo(b, p[i].y());
        }
        open = notEqual(p[i].x(), p[i + 1].x());
    }
    const geometry::Point& end = p.back();
    // The loop handles only the start of each segment, so the last point is added here, or merged
    // into the open breakpoint when the line ends in a vertical step.
    if (open || last == breakpoints_.end()) {
        Breakpoint b;
        b.left = b.right = end.y();
        b.cosine = 1.0;
        last = breakpoints_.emplace(end.x(), b).first;
    } else {
        Breakpoint& b = last->second;
        b.right = end.y();
        b.slope = b.length = b.cosine = b.sine = 0.0;
        jumpTo(b, end.y());
    }
    return true;
}

void LoadingFunction::assignLine(const geometry::PolyLine& line, bool singlePointAllowed) {
    assignLine(line.vertices(), singlePointAllowed);
}

// Leaves the breakpoints untouched, so values still describe the former line until rebuild() is
// called.
void LoadingFunction::assignLine(const std::vector<geometry::Point>& line, bool singlePointAllowed) {
    line_ = line;
    length_ = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        length_ += std::hypot(line[i + 1].x() - line[i].x(), line[i + 1].y() - line[i].y());
    singlePointAllowed_ = singlePointAllowed;
}

// Old breakpoints must go first, because emplace() keeps an existing entry with the same x.
// accumulate() comes last, as it needs the finished heights.
bool LoadingFunction::rebuild(const std::vector<geometry::Point>& line) {
    breakpoints_.clear();
    copyLine(line);
    const bool built = buildBreakpoints(singlePointAllowed_ ? 1 : 2);
    accumulate();
    return built;
}

bool LoadingFunction::rebuild(const geometry::PolyLine& line) { return rebuild(line.vertices()); }

LoadMoments LoadingFunction::valueAt(double x, bool strict) const {
    LoadMoments result{}, a{}, b{};
    value(result, x, a, b, strict);
    return result;
}

// Shifts the running totals by one constant so that the function takes the area and moments of v
// at x: with an area of 4 there and 10 wanted, each breakpoint gains 6. Differences between
// breakpoints stay the same. A later rebuild() discards the shift.
void LoadingFunction::setValueAt(double x, const LoadMoments& v) {
    current_ = v;
    const LoadMoments w = valueAt(x, false);
    const double d3 = v[3] - w[3], d4 = v[4] - w[4], d5 = v[5] - w[5];
    for (auto& [key, b] : breakpoints_) {
        b.area += d3;
        b.xMoment += d4;
        b.yMoment += d5;
    }
}

// Compares the accumulated totals pairwise in order of x, without comparing the x values
// themselves. Maps of different size raise an exception rather than returning false.
bool LoadingFunction::matches(const LoadingFunction& other) const {
    if (breakpoints_.size() != other.breakpoints_.size())
        throw Exception("Mismatch map lengths in loadmoments in LoadingFunction.", 0);
    auto a = breakpoints_.begin();
    auto b = other.breakpoints_.begin();
    for (; a != breakpoints_.end(); ++a, ++b) {
        const Breakpoint& p = a->second;
        const Breakpoint& q = b->second;
        if (notEqual(p.area * 1000.0, q.area * 1000.0) || notEqual(p.xMoment * 1000.0, q.xMoment * 1000.0) ||
            notEqual(p.yMoment * 1000.0, q.yMoment * 1000.0))
            return false;
    }
    return true;
}

// ---- the area function ----

std::unique_ptr<LoadingFunction> LoadingAreaFunction::create() const {
    return std::make_unique<LoadingAreaFunction>();
}

void LoadingAreaFunction::segmentValue(LoadMoments& out, double xA, double yA, double xB, double yB,
                                       const LoadMoments& eA, const LoadMoments& eB, bool selfMoment) const {
    if (crossover_)
        throw Exception("Loading area function not yet implemented for crossover.", 0);
    segmentLoadMoments(out, xA, yA, xB, yB, eA, eB, selfMoment);
}

void LoadingAreaFunction::segmentValueAt(LoadMoments& out, double xA, double yA, double xB, double yB,
                                         bool selfMoment) const {
    segmentValue(out, xA, yA, xB, yB, valueAt(xA, false), valueAt(xB, false), selfMoment);
}

// Signed distance from y to the line, where a vertical step counts as the whole range between its
// two heights. For a step from 2 to 5, y = 1 gives 1, y = 3 gives 0 and y = 6 gives -1.
double LoadingAreaFunction::clearance(double x, double y) const {
    const LoadMoments v = valueAt(x, false);
    const double lo = std::min(v[1], v[2]);
    const double hi = std::max(v[1], v[2]);
    if (hi < y)
        return hi - y;
    return std::max(lo, y) - y;
}

void LoadingAreaFunction::value(LoadMoments& result, double x, LoadMoments& out1, LoadMoments& out2,
                                bool strict) const {
    LoadMoments r{};
    // Finds the first breakpoint strictly right of x, so an x exactly on a breakpoint is served by
    // that breakpoint and not by the one before it.
    auto next = breakpoints_.upper_bound(x);
    if (breakpoints_.empty()) {
        if (strict)
            throw Exception(
                "Error in computing area within solid. Subzone accessed beyond left hand boundary.", 1014);
    } else if (next == breakpoints_.end()) {
        const auto& [key, b] = *breakpoints_.rbegin();
        if (eq(key, x)) {
            r[0] = (b.left + b.right) / 2;
            r[1] = b.left;
            r[2] = b.right;
        } else if (strict) {
            throw Exception(
                "Error in computing area within solid. Subzone accessed beyond right hand boundary.", 1013);
        }
        // Right of the line the totals stay at their final values while the heights are zero,
        // unless strict has already thrown.
        r[3] = b.area;
        r[4] = b.xMoment;
        r[5] = b.yMoment;
    } else if (next == breakpoints_.begin()) {
        if (strict)
            throw Exception(
                "Error in computing area within solid. Subzone accessed beyond left hand boundary.", 1014);
    } else {
        const auto& [key, b] = *std::prev(next);
        const double d = x - key;
        const double y0 = b.right;
        const double dy = b.slope * d;
        r[0] = y0 + dy;
        // Left and right heights differ only exactly on a breakpoint, where d is 0; between
        // breakpoints both equal the interpolated height.
        r[1] = d != 0.0 ? r[0] : b.left;
        r[2] = d != 0.0 ? r[0] : b.right;
        r[3] = b.area + linearResultant(d, y0, dy);
        r[4] = b.xMoment + linearMoment(key, d, y0, dy);
        r[5] = b.yMoment + linearBaseMoment(0.0, d, y0, dy);
    }
    result = out1 = out2 = r;
}

void LoadingAreaFunction::copyLine(const std::vector<geometry::Point>& line) { line_ = line; }

void LoadingAreaFunction::accumulate() {
    if (breakpoints_.empty())
        return;
    // A line allowed to have a single point gets through buildBreakpoints() but is still refused
    // here, as is one whose points all share the same x.
    if (breakpoints_.size() == 1)
        throw Exception("Error (b) in computing area within solid. Upper line has < 2 points.", 1024);
    double s = 0.0, mx = 0.0, my = 0.0;
    auto it = breakpoints_.begin();
    for (;;) {
        Breakpoint& b = it->second;
        b.area = s;
        b.xMoment = mx;
        b.yMoment = my;
        const auto next = std::next(it);
        if (next == breakpoints_.end())
            break;
        // Goes from the right height of one breakpoint to the left height of the next, so a
        // vertical step adds no area. For heights 2 over x 0 to 3 and 5 over 3 to 6 the stored
        // areas are 0, 6 and 21.
        const double x0 = it->first, y0 = b.right;
        const double dx = next->first - x0, dy = next->second.left - y0;
        s += (y0 + next->second.left) / 2 * dx;
        mx += linearMoment(x0, dx, y0, dy);
        my += linearBaseMoment(0.0, dx, y0, dy);
        it = next;
    }
}

// ---- zone loading functions ----

namespace {
// Marked noreturn so that the functions below, which must return a value, can end in this call.
[[noreturn]] void incorrectCall() { throw Exception("Incorrect call to zone loading function.", 0); }
} // namespace

std::unique_ptr<LoadingAreaFunction>
ZoneLoadingFunction::createForPolygon(const std::vector<geometry::Point>&) const {
    incorrectCall();
}

std::unique_ptr<LoadingAreaFunction>
ZoneLoadingFunction::createForLine(const std::vector<geometry::Point>&) const {
    incorrectCall();
}

LoadMoments ZoneLoadingFunction::valueBetween(const geometry::Point&, const LoadMoments&,
                                              const geometry::Point&, const LoadMoments&) const {
    incorrectCall();
}

std::unique_ptr<LoadingAreaFunction>
ZoneLoadingSelfFunction::createForPolygon(const std::vector<geometry::Point>& polygon) const {
    return createForLine(monotoneUpperLine(polygon));
}

std::unique_ptr<LoadingAreaFunction>
ZoneLoadingSelfFunction::createForLine(const std::vector<geometry::Point>& line) const {
    auto f = std::make_unique<LoadingAreaFunction>();
    f->setFactor(weight_);
    // Has to precede rebuild(), which reads the single-point setting made here to decide that two
    // points are the minimum.
    f->assignLine(line, false);
    f->rebuild(line);
    return f;
}

LoadMoments ZoneLoadingSelfFunction::valueBetween(const geometry::Point& a, const LoadMoments& eA,
                                                  const geometry::Point& b, const LoadMoments& eB) const {
    LoadMoments out{};
    // Passes true for the self moment, so entry 5 is filled along with the area and the first
    // moment.
    pointsSegmentLoadMoments(out, a, b, eA, eB, true);
    return out;
}

} // namespace kfx
