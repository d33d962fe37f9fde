#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"

#include <cstddef>
#include <vector>

/// Plane computations used by the analysis layers: a quadratic solver, integrals of linearly
/// varying distributions, turning angles, point-list helpers, a bisection root finder and the
/// circle constructions of curved slip-lines. All work in doubles and keep no state.
namespace geometry::Calculations {

/// Solves a x² + b x + c = 0 with exact comparisons. Codes: 0 all coefficients zero; 1 one real
/// root in r1; 2 two real roots r1 ≤ r2; 4 complex roots (r1 real part, r2 and r3 the imaginary
/// parts, r4 = 4ac − b² in the general case); −1 no solution or not numbers.
int solveQuadraticEquation(const double& a, const double& b, const double& c, double& r1, double& r2,
                           double& r3, double& r4);

/// L (w0 + dw / 2): integral over a segment of length L of a value growing from w0 to w0 + dw.
double linearResultant(const double& L, const double& w0, const double& dw);
double resultantBalance(const double& P, const double& L, const double& w0, const double& dw);
/// Moment of the same distribution about a point at distance a before the segment's start.
double linearMoment(const double& a, const double& L, const double& w0, const double& dw);
double momentBalance(const double& M, const double& a, const double& L, const double& w0, const double& dw,
                     const double& F);
/// Integral of w² / 2 over the segment: the moment of the area under w about its base line.
double linearBaseMoment(const double& ignored, const double& L, const double& w0, const double& dw);
double baseMomentBalance(const double& M, const double& ignored, const double& L, const double& w0,
                         const double& dw, const double& F);
/// a d + b e − c.
double linearCombination(const double& a, const double& b, const double& c, const double& d, const double& e);

/// Turning angle at cur in (−π, π]; a right (clockwise) turn is positive.
double turnAngle(const Point& prev, const Point& cur, const Point& next);
/// True when the closed list turns once clockwise.
bool isClockwiseLoop(const std::vector<Point>& points);
/// Stable in-place order by y (axis 2), z (axis 4) or x (any other axis).
void sortPoints(std::vector<Point>& points, int axis, const bool& ascending);
/// True when b is a rotation of a, in the same or the reverse direction (tolerant equality).
bool sameCycle(const Point* const* a, std::size_t na, const Point* const* b, std::size_t nb);
bool sameCycle(const std::vector<const Point*>& a, const std::vector<const Point*>& b);
/// Unit normal (nx, ny) and offset c of the line through two points: nx x + ny y = c. False, and
/// all zero, for coinciding points.
bool lineNormalForm(const double& x1, const double& y1, const double& x2, const double& y2, double& nx,
                    double& ny, double& c);
/// (eˣ − 1) / x, by its series near 0.
double exprel(const double& x);
/// (eˣ (1 − x) − 1) / x², by its series near 0.
double exprel2(const double& x);

using RootFunction = double (*)(double x, double p1, double p2, double p3);
/// Bisection on [a, b] to tolerance tol; root is the last point found with f ≤ 0. False when f
/// does not change sign or 40 halvings do not reach the tolerance.
bool bisectRoot(const double& a, const double& b, const double& tol, RootFunction f, double& root, double p1,
                double p2, double p3);

/// Centre of the circle through p, q and m; false for collinear points.
bool circleCentre(const Point& p, const Point& q, const Point& m, Point& centre);
/// Centre of the circle touching the line through t with direction dir at t and passing through
/// q (xy plane); false when dir is parallel to q − t.
bool tangentCircleCentre(const Point& t, const Vector& dir, const Point& q, Point& centre);
/// Foot of c on the line through a and b; (1e30, 1e30, 1e30) when the foot is a itself.
void footOnLine(const Point& a, const Point& b, const Point& c, Point& foot);
/// Circles through p0 and p1 touching the line through a and b (xy plane): the count 0, 1 or 2,
/// centres in c1, c2 and touching points in t1, t2.
int tangentCircles(const Point& p0, const Point& p1, const Point& a, const Point& b, Point& c1, Point& t1,
                   Point& c2, Point& t2);
/// The circles of tangentCircles that touch the segment a b itself, valid ones first.
int tangentCirclesOnSegment(const Point& p0, const Point& p1, const Point& a, const Point& b, Point& c1,
                            Point& t1, Point& c2, Point& t2);

} // namespace geometry::Calculations
