/*
 * Solves quadratics, integrates linear distributions, compares closed point lists, finds roots by
 * bisection and constructs touching circles. Results mostly leave through reference parameters,
 * and the returned code, count or bool tells which of them to use. The circle functions build on
 * each other: tangentCirclesOnSegment filters what tangentCircles finds, which takes its special
 * cases from tangentCircleCentre and circleCentre, solves its own quadratic otherwise, and then
 * gets the touching points from footOnLine.
 */
#include "geometry/Calculations.h"

#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <numbers>
#include <sstream>

namespace geometry::Calculations {

namespace {
constexpr double pi = std::numbers::pi;
const char* const solverFunction = "geometry::Calculations::solveQuadraticEquation";
} // namespace

// The branches compare exactly, so a tiny nonzero a is still treated as a quadratic. A NaN in b or
// c ends with −1.
int solveQuadraticEquation(const double& a, const double& b, const double& c, double& r1, double& r2,
                           double& r3, double& r4) {
    // Clears outputs that a branch leaves unset. The coefficients are references too, so an output
    // must not be the same variable as a coefficient, or it would be zeroed before use.
    r1 = r2 = r3 = r4 = 0.0;
    if (a == 0.0) {
        if (b == 0.0 && c == 0.0) {
            kfx::diagnostic("solveQuadraticEquation: Solution undefined: all parameters zero.",
                            solverFunction, 259, "Calculations");
            return 0;
        }
        if (b == 0.0) {
            std::ostringstream text;
            // The classic locale keeps the number format in the message independent of the global
            // locale.
            text.imbue(std::locale::classic());
            text << "solveQuadraticEquation: Cannot solve this: a = 0, b = 0, c ( = " << c << ") != 0";
            kfx::diagnostic(text.str().c_str(), solverFunction, 265, "Calculations");
            return -1;
        }
        // A NaN is unequal to itself, so this lets only real numbers through to the linear
        // solution. The test on c avoids a result of −0.
        if (b == b && c == c) {
            r1 = c == 0.0 ? 0.0 : -c / b;
            return 1;
        }
    } else if (b == 0.0 && c == 0.0) {
        return 1;
    } else if (b != 0.0 && c == 0.0 && a == a && b == b) {
        // x (a x + b) = 0 has the roots 0 and −b / a; min and max put them in order. With a = 1, b
        // = −3 they are 0 and 3.
        r1 = std::min(0.0, -b / a);
        r2 = std::max(0.0, -b / a);
        return 2;
    } else if (b == 0.0 && ((a < 0 && c < 0) || (a > 0 && c > 0))) {
        // Purely imaginary roots: x² + 4 gives r2 = −2 and r3 = 2, while r1 and r4 stay 0.
        const double s = std::sqrt(c / a);
        r2 = -s;
        r3 = s;
        return 4;
    } else if (b == 0.0 && ((a < 0 && c > 0) || (a > 0 && c < 0))) {
        const double s = std::sqrt(-c / a);
        r1 = -s;
        r2 = s;
        return 2;
    } else if (b != 0.0 && c != 0.0 && b * b >= 4 * a * c) {
        const double d = b * b - 4 * a * c;
        // The square root is added with the sign of b, so the two terms never cancel and q is not
        // 0. The second root follows from the product c / a. For x² − 3x + 2, d = 1 and q = −4,
        // giving 2 and 2 / 2 = 1, which are then swapped.
        const double q = b <= 0 ? b - std::sqrt(d) : b + std::sqrt(d);
        r1 = (-q / 2) / a;
        r2 = c / (-q / 2);
        if (r2 < r1)
            std::swap(r1, r2);
        return 2;
    } else if (b != 0.0 && c != 0.0 && b * b < 4 * a * c) {
        // For x² + 2x + 5 this gives r1 = −1, r4 = 16, r2 = −2 and r3 = 2. A negative a exchanges
        // the signs of r2 and r3.
        r1 = b / (-2 * a);
        r4 = 4 * a * c - b * b;
        r2 = std::sqrt(r4) / (-2 * a);
        r3 = std::sqrt(r4) / (2 * a);
        return 4;
    }
    kfx::diagnostic("Failed to solve quadratic equation.", solverFunction, 404, "Calculations");
    return -1;
}

double linearResultant(const double& L, const double& w0, const double& dw) { return L * (w0 + dw / 2); }

// What remains of P after the distribution's resultant is taken off; 0 means balance.
double resultantBalance(const double& P, const double& L, const double& w0, const double& dw) {
    return P - linearResultant(L, w0, dw);
}

// With a = 0, L = 2, w0 = 3, dw = 0 the result is 6: a resultant of 6 at arm 1.
double linearMoment(const double& a, const double& L, const double& w0, const double& dw) {
    return L * (a * w0 + (w0 / 2 + dw / 3) * L + a * dw / 2);
}

// F acts at the middle of the segment, hence the arm L / 2 + a.
double momentBalance(const double& M, const double& a, const double& L, const double& w0, const double& dw,
                     const double& F) {
    return M - linearMoment(a, L, w0, dw) - (L / 2 + a) * F;
}

// The first parameter has no influence. With L = 2, w0 = 0, dw = 3 the result is 3.
double linearBaseMoment(const double&, const double& L, const double& w0, const double& dw) {
    return (L / 2) * (w0 * w0 + w0 * dw + dw * dw / 3);
}

// Here F has the mean value w0 + dw / 2 as its arm.
double baseMomentBalance(const double& M, const double& ignored, const double& L, const double& w0,
                         const double& dw, const double& F) {
    return M - linearBaseMoment(ignored, L, w0, dw) - (w0 + dw / 2) * F;
}

double linearCombination(const double& a, const double& b, const double& c, const double& d,
                         const double& e) {
    return a * d + b * e - c;
}

double turnAngle(const Point& prev, const Point& cur, const Point& next) {
    double t = std::atan2(cur.y() - prev.y(), cur.x() - prev.x()) -
               std::atan2(next.y() - cur.y(), next.x() - cur.x());
    // The difference of two headings can leave the half-turn range. Headings of 170° in and −170°
    // out differ by 340°, which becomes −20°, a slight left turn.
    if (t < -pi)
        t += 2 * pi;
    else if (t > pi)
        t -= 2 * pi;
    return t;
}

bool isClockwiseLoop(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    if (n == 0)
        return false;
    double sum = 0.0;
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero. A clockwise
    // square sums four turns of π / 2 to 2π; the reverse order gives −2π and fails.
    for (std::size_t i = 0; i < n; ++i)
        sum += turnAngle(points[(i + n - 1) % n], points[i], points[(i + 1) % n]);
    return kfx::lessOrEqual(std::fabs(sum - 2 * pi), 0.0);
}

void sortPoints(std::vector<Point>& points, int axis, const bool& ascending) {
    const auto key = [axis](const Point& p) { return axis == 2 ? p.y() : (axis == 4 ? p.z() : p.x()); };
    // A stable sort: equal keys keep their order, as in an exchange sort on strict comparisons.
    if (ascending)
        std::stable_sort(points.begin(), points.end(),
                         [&](const Point& a, const Point& b) { return key(a) < key(b); });
    else
        std::stable_sort(points.begin(), points.end(),
                         [&](const Point& a, const Point& b) { return key(a) > key(b); });
}

bool sameCycle(const Point* const* a, std::size_t na, const Point* const* b, std::size_t nb) {
    if (na != nb)
        return false;
    const std::size_t n = na;
    if (n == 0)
        return true;
    // Only the first match of a[0] in b serves as the alignment, so the comparison relies on the
    // points of a list being distinct.
    std::size_t i = 0;
    while (i < n && !(*b[i] == *a[0]))
        ++i;
    if (i == n)
        return false;
    if (n == 1)
        return true;
    // The second point decides the direction; once it matches forwards, the reverse direction is
    // not tried.
    if (*a[1] == *b[(i + 1) % n]) {
        for (std::size_t j = 0; j < n; ++j)
            if (!(*a[j] == *b[(i + j) % n]))
                return false;
        return true;
    }
    // Walks b backwards from i, with n added so the index stays non-negative: for n = 4, i = 1 it
    // visits 0, 3, 2.
    for (std::size_t k = 1; k < n; ++k)
        if (!(*a[k] == *b[(i + n - k % n) % n]))
            return false;
    return true;
}

bool sameCycle(const std::vector<const Point*>& a, const std::vector<const Point*>& b) {
    return sameCycle(a.data(), a.size(), b.data(), b.size());
}

bool lineNormalForm(const double& x1, const double& y1, const double& x2, const double& y2, double& nx,
                    double& ny, double& c) {
    const double e = std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
    if (kfx::equal(e, 0.0)) {
        nx = ny = c = 0.0;
        return false;
    }
    // The normal points to the right of the direction from the first point to the second. For (1,
    // 0) and (1, 2) it is (1, 0) with c = 1.
    nx = (y2 - y1) / e;
    ny = (x1 - x2) / e;
    c = nx * x1 + ny * y1;
    return true;
}

double exprel(const double& x) {
    // Near 0 the direct formula subtracts nearly equal numbers and at 0 divides by zero; the
    // series tends to 1.
    if (std::fabs(x) < 1e-6)
        return ((x / 4 + 1) * (x / 3) + 1) * (x / 2) + 1;
    return (std::exp(x) - 1) / x;
}

double exprel2(const double& x) {
    // The numerator shrinks with x², so cancellation sets in earlier than in exprel and the limit
    // is wider. The value at 0 is −0.5.
    if (std::fabs(x) < 5e-5)
        return -(0.5 + x / 3 + x * x / 8 + x * x * x / 30);
    return (std::exp(x) * (1 - x) - 1) / (x * x);
}

bool bisectRoot(const double& a, const double& b, const double& tol, RootFunction f, double& root, double p1,
                double p2, double p3) {
    const double fa = f(a, p1, p2, p3);
    const double fb = f(b, p1, p2, p3);
    if (fa == 0.0) {
        root = a;
        return true;
    }
    if (fb == 0.0) {
        root = b;
        return true;
    }
    // Written as a negation so that a NaN product is refused as well.
    if (!(fa * fb < 0.0)) {
        root = 0.0;
        return false;
    }
    // e is the end with f < 0 and h the signed step to the other end, so the loop works for rising
    // and falling functions. For f = x − 1 on [0, 4], the trial at 2 is rejected and the one at 1
    // gives the root.
    double e = fa < 0.0 ? a : b;
    double h = (fa < 0.0 ? b : a) - e;
    for (int i = 0; i < 40; ++i) {
        h /= 2;
        const double g = e + h;
        const double fg = f(g, p1, p2, p3);
        if (fg <= 0.0)
            e = g;
        if (std::fabs(h) < tol || fg == 0.0) {
            root = e;
            return true;
        }
    }
    // The best point so far is still handed out, although the result is false.
    root = e;
    return false;
}

bool circleCentre(const Point& p, const Point& q, const Point& m, Point& centre) {
    const Vector u = m - p, v = m - q;
    // n is normal to the plane of the three points, so u × n and v × n are in-plane directions
    // perpendicular to the chords. The two bisectors meet in the centre.
    const Vector n = u.crossProduct(v);
    const StraightLine l1(p + u * 0.5, u.crossProduct(n));
    const StraightLine l2(q + v * 0.5, v.crossProduct(n));
    return l1.intersection(l2, centre);
}

bool tangentCircleCentre(const Point& t, const Vector& dir, const Point& q, Point& centre) {
    if (dir.isParallel(q - t))
        return false;
    // The centre is equally far from t and q, hence on their perpendicular bisector, and lies on
    // the normal to the tangent at t. Both lines come from quarter turns about z.
    StraightLine bisector(t, q);
    bisector.rotate(midPoint(t, q), zAxis, pi / 2);
    StraightLine normal(t, t + dir);
    normal.rotate(t, zAxis, pi / 2);
    return bisector.intersection(normal, centre);
}

void footOnLine(const Point& a, const Point& b, const Point& c, Point& foot) {
    Vector u = b - a;
    u.normalize();
    const Vector w = c - a;
    if (w.isPerpendicular(u))
        foot.setXYZ(1e30, 1e30, 1e30);
    else
        foot.setPoint(a + w.projection(u));
}

int tangentCircles(const Point& p0, const Point& p1, const Point& a, const Point& b, Point& c1, Point& t1,
                   Point& c2, Point& t2) {
    // A node on the boundary line: the circle touches there.
    const bool p0On = kfx::equal(p0.distanceToLine(a, b), 0.0);
    if (p0On || kfx::equal(p1.distanceToLine(a, b), 0.0)) {
        const Point& t = p0On ? p0 : p1;
        const Point& q = p0On ? p1 : p0;
        if (!tangentCircleCentre(t, b - a, q, c1))
            return 0;
        t1 = t;
        return 1;
    }
    // A chord very long compared with the segment: the circle through the segment's middle.
    if ((p0 - p1).length() > 1000 * (a - b).length()) {
        const Point m = midPoint(a, b);
        if (!circleCentre(p0, p1, m, c1))
            return 0;
        t1 = m;
        return 1;
    }
    const StraightLine chord(p0, p1);
    if (chord.isParallelStrictTo(a, b) && kfx::equal(chord.distanceTo(a), 0.0))
        return 0;

    // Centres on the perpendicular bisector of p0 p1 as far from p0 as from the line a b.
    const double x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y(), xa = a.x(), ya = a.y();
    const double dx = b.x() - xa, dy = b.y() - ya;
    // S is the squared length of a b. Multiplying the distance condition by it avoids square
    // roots: S times the squared distance to p0 equals the squared cross product of b − a with
    // centre − a.
    const double S = dx * dx + dy * dy;
    const bool horizontal = kfx::equal(y1, y0);
    double A, B, C, k = 0.0, h = 0.0;
    const double xm = (x0 + x1) / 2;
    // The unknown r is the centre's x on a sloping bisector. A horizontal chord has a vertical
    // bisector, whose slope k would divide by zero, so there r is the centre's y.
    if (!horizontal) {
        k = -(x1 - x0) / (y1 - y0);
        h = (y0 + y1) / 2 - k * (x0 + x1) / 2;
        const double g0 = h - y0, ga = h - ya;
        // The cross product written as alpha r + beta; in the other branch it is dx r + gamma.
        const double alpha = dx * k - dy, beta = dx * ga + dy * xa;
        A = S * (1 + k * k) - alpha * alpha;
        B = S * (-2 * x0 + 2 * k * g0) - 2 * alpha * beta;
        C = S * (x0 * x0 + g0 * g0) - beta * beta;
    } else {
        const double gamma = -dx * ya - dy * (xm - xa);
        A = dy * dy;
        B = -2 * S * y0 - 2 * dx * gamma;
        C = S * ((xm - x0) * (xm - x0) + y0 * y0) - gamma * gamma;
    }
    const auto centreOf = [&](double r) { return horizontal ? Point(xm, r, 0) : Point(r, k * r + h, 0); };

    std::vector<Point> centres;
    const double disc = B * B - 4 * A * C;
    // No real centre exists, as when p0 and p1 lie on opposite sides of the line.
    if (disc < 0)
        return 0;
    if (A == 0.0) {
        // A linear equation; with B also 0 there is no single circle (every or no centre fits).
        if (B == 0.0)
            return 0;
        // Happens when the chord is parallel to the line. For p0 = (−1, 1), p1 = (1, 1) and the x
        // axis from (0, 0) to (2, 0), B = −8 and C = 8 give the centre (0, 1).
        centres.push_back(centreOf(-C / B));
    } else {
        const double r1 = (-B - std::sqrt(disc)) / (2 * A);
        const double r2 = (-B + std::sqrt(disc)) / (2 * A);
        const Point q1 = centreOf(r1), q2 = centreOf(r2);
        // Two circles when the centres differ in either coordinate (a vertical chord has centres
        // of equal height that are still apart).
        if (kfx::notEqual(q1.x(), q2.x()) || kfx::notEqual(q1.y(), q2.y())) {
            centres.push_back(q1);
            centres.push_back(q2);
        } else {
            centres.push_back(centreOf((r1 + r2) / 2));
        }
    }
    Point* outC[2] = {&c1, &c2};
    Point* outT[2] = {&t1, &t2};
    // Outputs beyond the count stay untouched, and the centres keep the z the caller passed in.
    for (std::size_t i = 0; i < centres.size(); ++i) {
        outC[i]->setX(centres[i].x());
        outC[i]->setY(centres[i].y());
        footOnLine(a, b, *outC[i], *outT[i]);
    }
    return static_cast<int>(centres.size());
}

int tangentCirclesOnSegment(const Point& p0, const Point& p1, const Point& a, const Point& b, Point& c1,
                            Point& t1, Point& c2, Point& t2) {
    const int n = tangentCircles(p0, p1, a, b, c1, t1, c2, t2);
    // An undefined touching point is accepted because footOnLine reports a foot at a itself by its
    // 1e30 marker, and a belongs to the segment.
    const auto valid = [&](const Point& t) { return !t.isDefined() || t.isInBox(a, b); };
    if (n == 2) {
        const bool v1 = valid(t1), v2 = valid(t2);
        if (v1)
            return v2 ? 2 : 1;
        if (v2) {
            // Copies come first because setPoint overwrites c1 and t1. Afterwards c2 and t2 hold
            // the rejected circle, so callers must go by the count.
            const Point c = c1, t = t1;
            c1.setPoint(c2);
            t1.setPoint(t2);
            c2.setPoint(c);
            t2.setPoint(t);
            return 1;
        }
        return 0;
    }
    if (n == 1)
        return valid(t1) ? 1 : 0;
    return 0;
}

} // namespace geometry::Calculations
