#include "in2d/ArcLimits.h"

#include "geometry/Calculations.h"
#include "geometry/Vector.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"

#include <QCoreApplication>
#include <algorithm>

namespace in2d {

namespace {

constexpr int Right = 0;
constexpr int Left = 1;
constexpr int OnLine = 2;

bool same(const geometry::Point& p, const geometry::Point& q) { return p.coincides(q) == 1; }

double distance(const geometry::Point& p, const geometry::Point& q) {
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

/// The foot of c on the line through u and v.
geometry::Point foot(const geometry::Point& u, const geometry::Point& v, const geometry::Point& c) {
    const double dx = v.x() - u.x(), dy = v.y() - u.y();
    const double d2 = dx * dx + dy * dy;
    const double t = d2 > 0 ? ((c.x() - u.x()) * dx + (c.y() - u.y()) * dy) / d2 : 0.0;
    return geometry::Point(u.x() + t * dx, u.y() + t * dy, 0);
}

} // namespace

ArcLimits::ArcLimits(const geometry::Point& a, const geometry::Point& b, Inside inside)
    : a_(a.x(), a.y(), 0), b_(b.x(), b.y(), 0), inside_(std::move(inside)) {
    length_ = distance(a_, b_);
    if (length_ > 0) {
        c_ = (b_.x() - a_.x()) / length_;
        s_ = (b_.y() - a_.y()) / length_;
    }
}

int ArcLimits::side(const geometry::Point& p) const {
    return geometry::Point(p.x(), p.y(), 0).side(geometry::Vector(c_, s_, 0), a_);
}

void ArcLimits::lower(int whichSide, double value) {
    if (whichSide == Right)
        maxPsiRight = std::min(maxPsiRight, value);
    else if (whichSide == Left)
        maxPsiLeft = std::min(maxPsiLeft, value);
}

void ArcLimits::limitPsiByBoundaries(const std::vector<BoundarySegment>& segments) {
    for (const BoundarySegment& segment : segments) {
        const geometry::Point u(segment.u.x(), segment.u.y(), 0);
        const geometry::Point v(segment.v.x(), segment.v.y(), 0);
        const double segmentLength = distance(u, v);
        if (!(segmentLength > 0) || !(length_ > 0))
            continue;
        const bool aShared = same(a_, u) || same(a_, v);
        const bool bShared = same(b_, u) || same(b_, v);
        // The chord is the segment itself.
        if (aShared && bShared) {
            calcMinRadiusOnBoundary();
            continue;
        }
        const double ex = (v.x() - u.x()) / segmentLength, ey = (v.y() - u.y()) / segmentLength;
        const double cosine = std::clamp(c_ * ex + s_ * ey, -1.0, 1.0);
        const double angle = std::acos(cosine);
        const bool parallel = angle < 0.001 || angle > M_PI - 0.001;
        const bool collinear =
            parallel && kfx::equal(std::min(a_.distanceToLine(u, v), b_.distanceToLine(u, v)), 0.0);
        if (collinear) {
            if (aShared || bShared) {
                const geometry::Point& x = aShared ? a_ : b_;
                const geometry::Point& y = aShared ? b_ : a_;
                const geometry::Point& z = same(x, u) ? v : u;
                // Running in opposite directions from the shared end, the two only touch there.
                if (!kfx::equal(distance(x, y) + distance(x, z), distance(y, z)))
                    calcMinRadiusOnBoundary();
            } else {
                const auto on = [](const geometry::Point& p, const geometry::Point& s,
                                   const geometry::Point& e) {
                    const int at = p.positionOnSegment(s, e);
                    return at == 2 || at == 6;
                };
                if (on(a_, u, v) || on(b_, u, v) || on(u, a_, b_) || on(v, a_, b_))
                    calcMinRadiusOnBoundary();
            }
            continue;
        }
        if (!parallel) {
            // Where the segment's line meets the chord's line: t along the chord, r along the
            // segment.
            const double dx = b_.x() - a_.x(), dy = b_.y() - a_.y();
            const double fx = v.x() - u.x(), fy = v.y() - u.y();
            const double denominator = dx * fy - dy * fx;
            const double wx = u.x() - a_.x(), wy = u.y() - a_.y();
            const double t = (wx * fy - wy * fx) / denominator;
            const double r = (wx * dy - wy * dx) / denominator;
            const double tolerance = kfx::tolerance;
            const bool onSegment = r * segmentLength >= -tolerance && (r - 1) * segmentLength <= tolerance;
            const bool insideChord = t * length_ > tolerance && (1 - t) * length_ > tolerance;
            if (onSegment && insideChord) {
                // The boundary reaches the chord between its ends: no arc may bulge to a side
                // on which the boundary lies, since it would cross it right at the chord.
                for (const geometry::Point* end : {&u, &v})
                    lower(side(*end), 0.0);
                continue;
            }
        }
        if (aShared || bShared) {
            if (kfx::equal(cosine, 0.0)) {
                // At right angles the limiting arc is the half circle on the chord.
                const geometry::Point& far = (same(a_, u) || same(b_, u)) ? v : u;
                const double mx = (a_.x() + b_.x()) / 2, my = (a_.y() + b_.y()) / 2;
                const geometry::Point right(mx + s_, my - c_, 0), left(mx - s_, my + c_, 0);
                lower(distance(far, right) <= distance(far, left) ? Right : Left, M_PI);
            } else {
                limitPsiBySegment(u, v);
            }
            continue;
        }
        limitPsiBySegment(u, v);
    }
    const bool leftOpen = maxPsiLeft >= 2 * M_PI;
    const bool rightOpen = maxPsiRight >= 2 * M_PI;
    if (leftOpen)
        maxPsiLeft = 0.0;
    if (rightOpen)
        maxPsiRight = 0.0;
    if (leftOpen || rightOpen) {
        const char* which = leftOpen && rightOpen ? "both sides" : (leftOpen ? "left" : "right");
        log << QCoreApplication::translate(
                   "in2d::SlipLine", "The max PSI on %5 for the slip line (%1,%2)-(%3,%4) was reset to 0")
                   .arg(a_.x())
                   .arg(a_.y())
                   .arg(b_.x())
                   .arg(b_.y())
                   .arg(QString::fromLatin1(which));
    }
}

void ArcLimits::limitPsiBySegment(const geometry::Point& u, const geometry::Point& v) {
    // The growing arcs of a side first meet the segment either where one touches it or at one of
    // its ends. Both kinds are real contacts, so the least of them is the side's limit: the ends
    // are checked even when a touching circle exists, since that circle may lie on the other side
    // of the chord's line while the segment reaches across it beyond the chord.
    geometry::Point c1, t1, c2, t2;
    const int n = geometry::Calculations::tangentCirclesOnSegment(a_, b_, u, v, c1, t1, c2, t2);
    const geometry::Point* centres[2] = {&c1, &c2};
    const geometry::Point* touching[2] = {&t1, &t2};
    for (int i = 0; i < n; ++i) {
        // The touching point is the centre's foot on the segment's line; the helper leaves it
        // undefined when that foot is the segment's start.
        const geometry::Point t = touching[i]->isDefined() ? *touching[i] : foot(u, v, *centres[i]);
        limitPsiByCircle(*centres[i], &t, u, v);
    }
    for (const geometry::Point* end : {&u, &v}) {
        if (same(*end, a_) || same(*end, b_) || side(*end) == OnLine)
            continue;
        geometry::Point centre;
        if (geometry::Calculations::circleCentre(a_, b_, *end, centre))
            limitPsiByCircle(geometry::Point(centre.x(), centre.y(), 0), end, u, v);
    }
}

void ArcLimits::limitPsiByCircle(const geometry::Point& centre, const geometry::Point* touching,
                                 const geometry::Point& u, const geometry::Point& v) {
    const double radius = distance(centre, a_);
    if (!(radius > 0) || !std::isfinite(radius))
        return;
    const double q = length_ / (2 * radius);
    const double minor = q > 1 ? M_PI : 2 * std::asin(q);
    const double major = 2 * M_PI - minor;
    const int centreSide = side(centre);
    if (touching && touching->isDefined()) {
        std::vector<int> affected;
        const int at = side(*touching);
        if (at != OnLine) {
            affected.push_back(at);
        } else {
            const int su = side(u), sv = side(v);
            if (su == Right || sv == Right)
                affected.push_back(Right);
            if (su == Left || sv == Left)
                affected.push_back(Left);
        }
        for (int which : affected)
            lower(which, centreSide == OnLine ? M_PI : (centreSide == which ? major : minor));
        return;
    }
    if (minor <= 0.00001) {
        if (centreSide == Right)
            maxPsiLeft = 0.0;
        else if (centreSide == Left)
            maxPsiRight = 0.0;
        else
            log << QStringLiteral("Should not get COLLINEAR for invalid intersection");
    }
}

void ArcLimits::calcMinRadiusOnBoundary() {
    // Probes a little off the chord's midpoint, as far off for a chord of any size.
    const double mx = (a_.x() + b_.x()) / 2, my = (a_.y() + b_.y()) / 2;
    const double off = 1e-4 * length_;
    const geometry::Point right(mx + off * s_, my - off * c_, 0);
    const geometry::Point left(mx - off * s_, my + off * c_, 0);
    const bool rightInside = inside_ && inside_(right);
    const bool leftInside = inside_ && inside_(left);
    if (!rightInside) {
        maxPsiRight = 0.0;
    } else if (leftInside) {
        kfx::diagnostic("Could not check this line on the edge of the boundary",
                        "in2d::SlipLine::calcMinRadiusOnBoundary", __LINE__, __FILE__);
    } else {
        maxPsiLeft = 0.0;
    }
}

} // namespace in2d
