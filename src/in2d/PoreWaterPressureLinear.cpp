/*
 * Turns a water table polyline into breakpoints holding levels, slopes and running integrals, then
 * answers pressures and segment resultants from them. The build step fills the breakpoints once,
 * during construction, and the queries only read them. A point query looks up the level at its x
 * and clips the height. A segment query first splits on whether the segment is vertical: a
 * vertical one needs a single level, any other is integrated stretch by stretch between
 * breakpoints. Both routes clip through the same helper and take moments about the middle of the
 * segment, positive towards b.
 */
#include "in2d/PoreWaterPressureLinear.h"

#include "in2d/PoreWaterNode.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {

/// ∫ g⁺ dt and ∫ t·g⁺ dt over [p, q] (p < q) for g linear from gp at p to gq at q.
void addPositivePart(double p, double q, double gp, double gq, double& integral, double& moment) {
    // Leaves both sums as they were. Past this test a negative end has a positive one opposite, so
    // the divisors below cannot be zero.
    if (gp <= 0.0 && gq <= 0.0)
        return;
    // Moves the negative end to where g crosses zero. For g from −1 at 0 to 3 at 4, p becomes 0 +
    // 4 · 1 / 4 = 1, and the part added is 3 · 3 / 2 = 4.5 to the integral and 3 · (1 · 3 + 4 · 6)
    // / 6 = 13.5 to the moment.
    if (gp < 0.0) {
        p = p + (q - p) * (-gp) / (gq - gp);
        gp = 0.0;
    } else if (gq < 0.0) {
        q = p + (q - p) * gp / (gp - gq);
        gq = 0.0;
    }
    const double width = q - p;
    integral += width * (gp + gq) / 2;
    moment += width * (p * (2 * gp + gq) + q * (gp + 2 * gq)) / 6;
}

} // namespace

KFX_DEFINE_OBJECT(PoreWaterPressureLinear, PoreWaterPressure)

void PoreWaterPressureLinear::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressureLinear::PoreWaterPressureLinear(const std::vector<geometry::Point>& points,
                                                 const double& gammaW) {
    gammaW_ = gammaW;
    build(points);
}

PoreWaterPressureLinear::PoreWaterPressureLinear(FieldPrototype tag) : PoreWaterPressure(tag) {
    gammaW_ = 0.0;
}

PoreWaterPressureLinear::~PoreWaterPressureLinear() = default;

// Merges each vertical run into one breakpoint with two values, then sums the integrals from left
// to right. Points (0, 2), (4, 4), (4, 1), (8, 1) give three breakpoints: x = 0 with level 2 and
// slope 0.5, x = 4 with 4 on the left and 1 on the right, and x = 8 with level 1.
void PoreWaterPressureLinear::build(const std::vector<geometry::Point>& points) {
    if (points.empty())
        throw kfx::Exception("Loading Function passed zero length line", 0);
    if (points.size() < 2)
        throw kfx::Exception("LoadingFunction line has < 1 or 2 points", 0);
    bool previousVertical = false;
    bool anyKept = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const geometry::Point& s = points[i];
        const geometry::Point& e = points[i + 1];
        // A repeated point has no direction. Skipping it before the vertical test leaves
        // previousVertical as the last real segment set it.
        if (s.x() == e.x() && s.y() == e.y())
            continue;
        const bool vertical = kfx::equal(s.x(), e.x());
        const double slope = vertical ? 0.0 : (e.y() - s.y()) / (e.x() - s.x());
        if (!anyKept || !previousVertical) {
            Breakpoint b;
            b.x = s.x();
            b.valueLeft = b.valueRight = s.y();
            b.slope = slope;
            breakpoints_.push_back(b);
        } else {
            // The vertical segment before this one already made the breakpoint at this x, so only
            // its right value and outgoing slope change. The left value stays as the level on
            // arrival.
            breakpoints_.back().valueRight = s.y();
            breakpoints_.back().slope = slope;
        }
        anyKept = true;
        previousVertical = vertical;
    }
    // The loop stores segment starts only, so the end of the last segment is added here, or closes
    // the step if that segment was vertical.
    if (anyKept) {
        const geometry::Point& last = points.back();
        if (!previousVertical) {
            Breakpoint b;
            b.x = last.x();
            b.valueLeft = b.valueRight = last.y();
            breakpoints_.push_back(b);
        } else {
            breakpoints_.back().valueRight = last.y();
            breakpoints_.back().slope = 0.0;
        }
    }
    // A table that is one vertical line leaves a single breakpoint and one whose points all
    // coincide leaves none, so neither spans a range of x.
    if (breakpoints_.size() < 2) {
        breakpoints_.clear();
        throw kfx::Exception("Error (b) in computing area within solid. Upper line has < 2 points.", 1024);
    }
    // Each stretch runs from the right value of its first breakpoint to the left value of the
    // next, so a step adds no area. In the example above the first stretch adds 4 · (2 + 2 / 2) =
    // 12 to the integral and 4 · (2 / 2 + 2 / 3) · 4 ≈ 26.67 to the moment.
    for (std::size_t k = 0; k + 1 < breakpoints_.size(); ++k) {
        const Breakpoint& b = breakpoints_[k];
        const double dx = breakpoints_[k + 1].x - b.x;
        const double v = b.valueRight;
        const double dv = breakpoints_[k + 1].valueLeft - v;
        breakpoints_[k + 1].integral = b.integral + dx * (v + dv / 2);
        breakpoints_[k + 1].moment = b.moment + dx * (b.x * v + (v / 2 + dv / 3) * dx + b.x * dv / 2);
    }
}

// Finds the last breakpoint at or left of x and extends its level and integrals to x. Left of the
// table, or without breakpoints, the level is undefined and the integrals are 0.
PoreWaterPressureLinear::Level PoreWaterPressureLinear::evaluate(double x) const {
    Level level;
    if (breakpoints_.empty())
        return level;
    auto after = std::upper_bound(breakpoints_.begin(), breakpoints_.end(), x,
                                  [](double value, const Breakpoint& b) { return value < b.x; });
    if (after == breakpoints_.begin())
        return level;
    const Breakpoint& k = *(after - 1);
    // Past the last breakpoint the integrals stay at their totals, while the level is defined only
    // within the tolerance of that breakpoint.
    if (after == breakpoints_.end()) {
        level.integral = k.integral;
        level.moment = k.moment;
        if (kfx::equal(x, k.x)) {
            level.defined = true;
            level.value = (k.valueLeft + k.valueRight) / 2;
            level.valueLeft = k.valueLeft;
            level.valueRight = k.valueRight;
        }
        return level;
    }
    const double d = x - k.x;
    const double v = k.valueRight;
    level.defined = true;
    level.value = v + d * k.slope;
    // Only an x exactly on a breakpoint sees both sides of a step; value is then the right one.
    if (d == 0.0) {
        level.valueLeft = k.valueLeft;
        level.valueRight = k.valueRight;
    } else {
        level.valueLeft = level.valueRight = level.value;
    }
    level.integral = k.integral + d * (v + d * k.slope / 2);
    level.moment = k.moment + d * (k.x * v + (v / 2 + d * k.slope / 3) * d + k.x * d * k.slope / 2);
    return level;
}

bool PoreWaterPressureLinear::heightAbove(double x, double y, double& height) const {
    const Level level = evaluate(x);
    if (!level.defined)
        return false;
    if (level.value == level.valueRight) {
        const double low = std::min(level.valueLeft, level.valueRight);
        const double high = std::max(level.valueLeft, level.valueRight);
        // Away from a step low equals high and this is simply level − y. At a step between 4 and
        // 1, y = 0 gives 1, y = 3 gives 0 and y = 5 gives −1.
        height = std::clamp(y, low, high) - y;
    } else {
        height = level.value - y;
    }
    return true;
}

double PoreWaterPressureLinear::porePressureAtPoint(const geometry::Point& point) const {
    double height = 0.0;
    // Written as a negated comparison so that a height that is not a number also gives 0.
    if (!heightAbove(point.x(), point.y(), height) || !(height >= 0.0))
        return 0.0;
    return gammaW_ * height;
}

double PoreWaterPressureLinear::porePressureAtNode(const PoreWaterNode* node) const {
    return porePressureAtPoint(node->waterPosition());
}

void PoreWaterPressureLinear::verticalForceAndMoment(const geometry::Point& a, const geometry::Point& b,
                                                     double& force, double& moment) const {
    force = 0.0;
    moment = 0.0;
    // The ends may differ in x within the tolerance, so one level is taken midway and used for
    // both.
    const Level level = evaluate((a.x() + b.x()) / 2);
    if (!level.defined)
        return;
    // The water surface over the segment. At a step of the table the segment runs down its
    // vertical face: the face itself carries no water pressure and below it the point pressures
    // measure from the lower level, so the segment is wet below the lower level only.
    const double surface =
        level.value == level.valueRight ? std::min(level.valueLeft, level.valueRight) : level.value;
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length == 0.0)
        return;
    double integral = 0.0;
    double first = 0.0;
    // Distance is measured from a. With the surface at 2, a at y = 4 and b at y = 0, the wet part
    // is the half next to b: integral 2, first moment 6.67, and about the middle 6.67 − 2 · 2 =
    // 2.67.
    addPositivePart(0.0, length, surface - a.y(), surface - b.y(), integral, first);
    force = gammaW_ * integral;
    moment = gammaW_ * (first - length / 2 * integral);
}

// Integrates over x from left to right whichever way the segment runs. The ends must differ in x,
// which the caller has checked, because rise and ratio divide by the difference.
void PoreWaterPressureLinear::slopedForceAndMoment(const geometry::Point& a, const geometry::Point& b,
                                                   double& force, double& moment) const {
    force = 0.0;
    moment = 0.0;
    if (breakpoints_.size() < 2)
        return;
    const bool forward = b.x() > a.x();
    const geometry::Point& left = forward ? a : b;
    const geometry::Point& right = forward ? b : a;
    const double x0 = left.x(), x1 = right.x();
    const double rise = (right.y() - left.y()) / (x1 - x0);
    auto segmentY = [&](double x) { return left.y() + (x - x0) * rise; };
    double integral = 0.0;
    double first = 0.0;
    auto k = std::upper_bound(breakpoints_.begin(), breakpoints_.end(), x0,
                              [](double value, const Breakpoint& bp) { return value < bp.x; });
    // Steps back to the stretch containing x0. If x0 lies left of the table, the walk starts at
    // the first breakpoint and the part before it adds nothing.
    if (k != breakpoints_.begin())
        --k;
    for (; k + 1 != breakpoints_.end() && k->x < x1; ++k) {
        const double u = std::max(x0, k->x);
        const double v = std::min(x1, (k + 1)->x);
        if (!(v > u))
            continue;
        // Heights of the table above the segment at both ends of the overlap. Both are linear in
        // between, so the clipped integral is exact.
        const double gu = k->valueRight + (u - k->x) * k->slope - segmentY(u);
        const double gv = k->valueRight + (v - k->x) * k->slope - segmentY(v);
        addPositivePart(u, v, gu, gv, integral, first);
    }
    const double dx = x1 - x0;
    const double ratio = std::hypot(dx, right.y() - left.y()) / dx;
    const double middle = (x0 + x1) / 2;
    // The ratio turns dx into length, once for the force and twice for the moment, whose arm was
    // also measured in x. Reversing the segment flips the sign of the moment only.
    force = gammaW_ * ratio * integral;
    moment = gammaW_ * ratio * ratio * (first - middle * integral) * (forward ? 1.0 : -1.0);
}

bool PoreWaterPressureLinear::verticalSegmentForceAndMoment(double xA, double yA, double xB, double yB,
                                                            double& ratio, bool withMoment, double& force,
                                                            double& moment) const {
    ratio = std::hypot(xB - xA, yB - yA) / (xB - xA);
    if (!kfx::equal(xA, xB))
        return false;
    verticalForceAndMoment(geometry::Point(xA, yA, 0.0), geometry::Point(xB, yB, 0.0), force, moment);
    if (!withMoment)
        moment = 0.0;
    return true;
}

void PoreWaterPressureLinear::forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b,
                                                          double& force, double& moment) const {
    double ratio = 0.0;
    // Runs only when the vertical case declined, which leaves the results for this call to fill.
    if (!verticalSegmentForceAndMoment(a.x(), a.y(), b.x(), b.y(), ratio, true, force, moment))
        slopedForceAndMoment(a, b, force, moment);
}

double PoreWaterPressureLinear::forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const {
    double force = 0.0, moment = 0.0;
    forceAndMomentBetweenPoints(a, b, force, moment);
    return force;
}

double PoreWaterPressureLinear::momentBetweenPoints(const geometry::Point& a,
                                                    const geometry::Point& b) const {
    double force = 0.0, moment = 0.0;
    forceAndMomentBetweenPoints(a, b, force, moment);
    return moment;
}

// The node forms read the nodes' positions: the level integrals stored on nodes cannot clip the
// heights at the table, so they are not used here.
void PoreWaterPressureLinear::forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b,
                                                         double& force, double& moment) const {
    forceAndMomentBetweenPoints(a->waterPosition(), b->waterPosition(), force, moment);
}

double PoreWaterPressureLinear::forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    return forceBetweenPoints(a->waterPosition(), b->waterPosition());
}

double PoreWaterPressureLinear::momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    return momentBetweenPoints(a->waterPosition(), b->waterPosition());
}

// These integrals are of the level itself, not clipped against any point or segment.
double PoreWaterPressureLinear::waterLevelIntegral(const double& x) const { return evaluate(x).integral; }

double PoreWaterPressureLinear::waterLevelMoment(const double& x) const { return evaluate(x).moment; }

void PoreWaterPressureLinear::waterLevelIntegrals(const double& x, double& integral, double& moment) const {
    const Level level = evaluate(x);
    integral = level.integral;
    moment = level.moment;
}

} // namespace in2d
