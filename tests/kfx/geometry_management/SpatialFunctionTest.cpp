/*
 * Checks fields over the plane in three ways: their value at a point, their resultant and moment
 * along a segment, and their range over a shape. The integrals are compared with numerical
 * quadrature, with hand-worked numbers and with each other, for instance with the ends swapped or
 * on several threads. The moment is taken about the midpoint of the segment, with distances
 * towards its end counted as positive. Composite fields point to the fields they are made of, so
 * those parts must outlive them. Grids are rectangles of nodes, and many of the cases lie exactly
 * on their edges, lines or nodes.
 */
#include "kfx/geometry_management/SpatialFunction.h"
#include "cg/CTDelaunay.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using kfx::SpatialFunction;

struct Segment {
    double x1, y1, x2, y2;
};

/// Resultant and moment about the midpoint of the function's values along the segment, by
/// composite five-point Gauss-Legendre quadrature.
void quadrature(const SpatialFunction& f, const Segment& seg, double& resultant, double& moment) {
    // These nodes belong to the interval [−1, 1] and the weights add up to 2, so both are scaled
    // by h / 2 for a piece of length h.
    static const double nodes[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                   0.9061798459386640};
    static const double weights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};
    const double L = std::hypot(seg.x2 - seg.x1, seg.y2 - seg.y1);
    // A field may have a kink, such as at a grid line or the capillary top. With this many pieces
    // a kink spoils just the short piece it falls in, which keeps the error below the tolerance
    // used in the comparison.
    const int pieces = 4000;
    const double h = L / pieces;
    resultant = 0.0;
    moment = 0.0;
    for (int n = 0; n < pieces; ++n)
        for (int g = 0; g < 5; ++g) {
            // Distance from the start of the segment: the middle of piece n, plus the node's
            // offset within that piece.
            const double s = (n + 0.5) * h + nodes[g] * h / 2;
            // A segment of zero length would otherwise divide zero by zero.
            const double t = L > 0 ? s / L : 0.0;
            const double v = f.value(seg.x1 + t * (seg.x2 - seg.x1), seg.y1 + t * (seg.y2 - seg.y1), 0.0);
            resultant += weights[g] * h / 2 * v;
            // The lever arm runs from −L/2 at the start to L/2 at the end, so swapping the ends
            // keeps the resultant and turns the sign of the moment.
            moment += weights[g] * h / 2 * (s - L / 2) * v;
        }
}

/// gammaW of the unsaturated regime for a unit-weight factor.
double gammaW(double factor) { return 9.81 * factor; }

/// The pore-pressure field of the unsaturated regime: hydrostatic below the capillary top,
/// suction scaled by the saturation law above it.
struct UnsaturatedRegime {
    // These numbers must stay declared before the fields, since members are initialised in order
    // of declaration and the fields are computed from them. Changing a number later does not
    // update the fields; their set calls have to follow.
    double hw = 2.0, hc = 1.5, Sr = 0.2, aFactor = 0.3, factor = 1.02;
    // Zero at y = hw and falling upwards. At the level 2 + 1.5 = 3.5 it gives −1.5 times the unit
    // weight, the same as the upper field gives there.
    kfx::SpatialFunctionYLinear lower{-gammaW(factor), gammaW(factor) * hw};
    kfx::SpatialFunctionUnsaturated upper{hw, hc, Sr, aFactor, gammaW(factor)};
    // Holds the addresses of its two neighbours in this struct, so a later set on either shows
    // through. A copied struct would still point to the fields of the one it was copied from.
    kfx::SpatialFunctionBiVertical field{&lower, &upper, hw + hc};
};

// Builds the table with x as the outer index and y as the inner one, the layout the grid
// constructor is given. With a negative dy each column runs downwards from y0.
std::vector<std::vector<double>> nodeTable(int nx, int ny, double x0, double y0, double dx, double dy,
                                           const std::function<double(double, double)>& f) {
    std::vector<std::vector<double>> values(static_cast<std::size_t>(nx));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            values[static_cast<std::size_t>(i)].push_back(f(x0 + i * dx, y0 + j * dy));
    return values;
}

/// A grid of uneven values: the interpolation is bilinear in each cell but not globally.
kfx::SpatialFunctionBilinearGrid roughGrid() {
    // The nodes span x from −1 to 5 and y from 2 to 4.25, which makes four by three cells. The
    // segments used with this grid have to stay within that rectangle.
    return kfx::SpatialFunctionBilinearGrid(
        nodeTable(5, 4, -1.0, 2.0, 1.5, 0.75,
                  [](double x, double y) { return std::sin(3 * x) + y * y - x * y; }),
        5, 4, -1.0, 2.0, 1.5, 0.75);
}

TEST(SpatialFunctionIntegral, MatchesQuadratureAndReversesTheMoment) {
    const kfx::SpatialFunctionQuadratic quadratic(0.5, -1.2, 0.8, 2.0, -3.0, 4.0);
    const kfx::SpatialFunctionYLinear linear(-9.81, 30.0);
    const kfx::SpatialFunctionUnsaturated suction(2.0, 1.5, 0.2, 0.3, 9.81);
    const UnsaturatedRegime regime;
    const kfx::SpatialFunctionBilinearGrid grid = roughGrid();
    struct Case {
        std::string name;
        const SpatialFunction* f;
        Segment seg;
    };
    // Several segments sit on special positions. Both one-sided regime cases have an end exactly
    // at the level 3.5, and the case through a node passes (0.5, 2.75) and ends on the node (2,
    // 3.5).
    const Case cases[] = {
        {"quadratic, oblique", &quadratic, {-1, 2, 3, -0.5}},
        {"quadratic, vertical", &quadratic, {1, -2, 1, 4}},
        {"y-linear", &linear, {0, 5, 4, -1}},
        {"unsaturated, rising", &suction, {0, 3.5, 2, 8}},
        {"unsaturated, horizontal", &suction, {-2, 5, 3, 5}},
        {"regime, crossing the capillary top", &regime.field, {0, 1, 3, 6}},
        {"regime, wholly below", &regime.field, {0, -3, 1, 3.5}},
        {"regime, wholly above", &regime.field, {0, 3.5, -2, 7}},
        {"grid, oblique over many cells", &grid, {-0.9, 2.1, 4.7, 4.2}},
        {"grid, steep downwards", &grid, {4.0, 4.25, 3.2, 2.0}},
        {"grid, along a grid line", &grid, {-1, 2.75, 5, 2.75}},
        {"grid, vertical on a grid line", &grid, {0.5, 2, 0.5, 4.25}},
        {"grid, through a node", &grid, {-1, 2, 2, 3.5}},
        {"grid, whole diagonal", &grid, {-1, 2, 5, 4.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double r = 0, m = 0, rq = 0, mq = 0;
        ASSERT_TRUE(c.f->integrateAlongLine(r, m, c.seg.x1, c.seg.y1, 0, c.seg.x2, c.seg.y2, 0));
        quadrature(*c.f, c.seg, rq, mq);
        // The tolerance grows with the resultant once that exceeds 1, and stays absolute for small
        // ones, where a relative bound would be too tight.
        const double scale = std::max(1.0, std::fabs(rq));
        EXPECT_NEAR(r, rq, 1e-7 * scale);
        EXPECT_NEAR(m, mq, 1e-7 * scale);

        double rr = 0, mr = 0;
        ASSERT_TRUE(c.f->integrateAlongLine(rr, mr, c.seg.x2, c.seg.y2, 0, c.seg.x1, c.seg.y1, 0));
        // Two results of the function itself are compared here, without any quadrature error, so
        // the bound can be a thousand times tighter.
        EXPECT_NEAR(rr, r, 1e-10 * scale);
        EXPECT_NEAR(mr, -m, 1e-10 * scale);
    }
}

TEST(SpatialFunctionIntegral, ConcurrentCallsAgreeWithSerialOnes) {
    // The violation search integrates pore pressures on several threads at once without a lock.
    const kfx::SpatialFunctionBilinearGrid grid = roughGrid();
    const UnsaturatedRegime regime;
    std::vector<Segment> segments;
    // The two ends wander in opposite directions but stay inside the grid: for n = 399 the segment
    // runs from (4.985, 3.995) to (−0.187, 2.0555).
    for (int n = 0; n < 400; ++n)
        segments.push_back({-1 + 0.015 * n, 2 + 0.005 * n, 5 - 0.013 * n, 4.25 - 0.0055 * n});
    const auto integrateAll = [&](std::vector<double>& out) {
        out.clear();
        for (const Segment& s : segments)
            for (const SpatialFunction* f :
                 std::initializer_list<const SpatialFunction*>{&grid, &regime.field}) {
                double r = 0, m = 0;
                f->integrateAlongLine(r, m, s.x1, s.y1, 0, s.x2, s.y2, 0);
                out.push_back(r);
                out.push_back(m);
            }
    };
    std::vector<double> serial;
    integrateAll(serial);
    // All four result vectors exist before the first thread starts. Each thread keeps a reference
    // to its own, and growing the outer vector later would leave such references dangling.
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&integrateAll, &result] { integrateAll(result); });
    for (std::thread& t : threads)
        t.join();
    // Exact equality is intended: each thread performs the same operations in the same order, so
    // any difference would mean that calls disturb each other.
    for (const auto& result : results)
        EXPECT_EQ(result, serial);
}

TEST(SpatialFunctionIntegral, HandWorkedValues) {
    // f = y on (0, 0) → (0, 2): resultant ∫ s ds = 2, moment ∫ (s − 1) s ds = 2/3.
    const kfx::SpatialFunctionQuadratic y(0, 0, 0, 0, 1, 0);
    double r = 0, m = 0;
    ASSERT_TRUE(y.integrateAlongLine(r, m, 0, 0, 0, 0, 2, 0));
    EXPECT_DOUBLE_EQ(r, 2.0);
    EXPECT_DOUBLE_EQ(m, 2.0 / 3.0);

    // Hydrostatic pressure 9.81·(10 − y) down a vertical line from y = 10 to y = 4: a triangle
    // of 0.5·6·58.86 = 176.58 whose centroid lies 1 m beyond the midpoint towards the end.
    const kfx::SpatialFunctionYLinear hydrostatic(-9.81, 98.1);
    ASSERT_TRUE(hydrostatic.integrateAlongLine(r, m, 3, 10, 0, 3, 4, 0));
    EXPECT_NEAR(r, 176.58, 1e-10);
    EXPECT_NEAR(m, 176.58 * 1.0, 1e-10);

    // A grid of the global field 1 + 2x + 3y + 0.5xy interpolates it exactly, so it integrates
    // as the quadratic with the same coefficients; also with a grid given downwards in y.
    const auto field = [](double x, double yy) { return 1 + 2 * x + 3 * yy + 0.5 * x * yy; };
    const kfx::SpatialFunctionQuadratic exact(0, 0, 0.5, 2, 3, 1);
    const kfx::SpatialFunctionBilinearGrid up(nodeTable(4, 6, 0, 0, 2, 1, field), 4, 6, 0, 0, 2, 1);
    // Starts at the top row y = 5 and steps down by 1, covering the same nodes as the grid above
    // in the opposite order.
    const kfx::SpatialFunctionBilinearGrid down(nodeTable(4, 6, 0, 5, 2, -1, field), 4, 6, 0, 5, 2, -1);
    // The second segment runs backwards along the whole diagonal from corner to corner, and the
    // last one lies on the grid line x = 2.
    const Segment segments[] = {{0.3, 0.2, 5.9, 4.9}, {6, 5, 0, 0}, {1, 4.5, 5.5, 0.5}, {2, 0, 2, 5}};
    for (const Segment& s : segments) {
        double re = 0, me = 0;
        ASSERT_TRUE(exact.integrateAlongLine(re, me, s.x1, s.y1, 0, s.x2, s.y2, 0));
        for (const kfx::SpatialFunctionBilinearGrid* g : {&up, &down}) {
            ASSERT_TRUE(g->integrateAlongLine(r, m, s.x1, s.y1, 0, s.x2, s.y2, 0));
            EXPECT_NEAR(r, re, 1e-10 * std::fabs(re));
            EXPECT_NEAR(m, me, 1e-9 * std::max(1.0, std::fabs(me)));
        }
    }
}

TEST(SpatialFunctionIntegral, ZeroLengthAndOutsideSegments) {
    const kfx::SpatialFunctionQuadratic quadratic(1, 1, 1, 1, 1, 1);
    const kfx::SpatialFunctionYLinear linear(2, 3);
    const kfx::SpatialFunctionUnsaturated suction(2.0, 1.5, 0.2, 0.3, 9.81);
    const kfx::SpatialFunctionBilinearGrid grid = roughGrid();
    for (const SpatialFunction* f :
         std::initializer_list<const SpatialFunction*>{&quadratic, &linear, &suction, &grid}) {
        // Starting from 7 shows that the zeros are written by the call and not left over. The same
        // holds for the failing calls below, which clear both results before returning false.
        double r = 7, m = 7;
        EXPECT_TRUE(f->integrateAlongLine(r, m, 1, 3, 0, 1, 3, 0));
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(m, 0.0);
    }
    // An end outside the grid's rectangle, even by 1e-12, cannot be integrated.
    const Segment outside[] = {
        {5 + 1e-12, 3, 0, 3}, {0, 2 - 1e-12, 1, 3}, {0, 3, 1, 4.25 + 1e-12}, {-1.5, 3, 0, 3}};
    for (const Segment& s : outside) {
        double r = 7, m = 7;
        EXPECT_FALSE(grid.integrateAlongLine(r, m, s.x1, s.y1, 0, s.x2, s.y2, 0));
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(m, 0.0);
    }
    // Without decay (aFactor 0) the suction field is plain hydrostatic.
    const kfx::SpatialFunctionUnsaturated saturated(2.0, 1.5, 0.2, 0.0, 9.81);
    const kfx::SpatialFunctionYLinear hydrostatic(-9.81, 9.81 * 2.0);
    double r = 0, m = 0, rh = 0, mh = 0;
    ASSERT_TRUE(saturated.integrateAlongLine(r, m, 0, 4, 0, 2, 9, 0));
    ASSERT_TRUE(hydrostatic.integrateAlongLine(rh, mh, 0, 4, 0, 2, 9, 0));
    EXPECT_NEAR(r, rh, 1e-10 * std::fabs(rh));
    EXPECT_NEAR(m, mh, 1e-10 * std::fabs(mh));
}

TEST(SpatialFunctionValue, UnsaturatedRegimeMeetsTheHydrostaticLine) {
    for (double factor : {1.0, 1.02}) {
        UnsaturatedRegime regime;
        regime.factor = factor;
        const double gw = gammaW(factor);
        // The factor alone changes nothing in the fields, so both are set again here. The combined
        // field needs no call of its own, because it reads them through its pointers.
        regime.lower.set(-gw, gw * regime.hw);
        regime.upper.set(regime.hw, regime.hc, regime.Sr, regime.aFactor, gw);
        const double yc = regime.hw + regime.hc;
        EXPECT_EQ(regime.upper.value(0, regime.hw, 0), 0.0);
        // Both fields must give the same suction at the level where the combined field switches,
        // otherwise the pressure would jump there.
        EXPECT_NEAR(regime.upper.value(0, yc, 0), -gw * regime.hc, 1e-12);
        EXPECT_NEAR(regime.lower.value(0, yc, 0), -gw * regime.hc, 1e-12);
        EXPECT_NEAR(regime.field.value(0, regime.hw - 3, 0), 3 * gw, 1e-12);
        // Far above, the saturation decays to Sr.
        EXPECT_NEAR(regime.upper.value(0, yc + 100, 0), -gw * (regime.hc + 100) * regime.Sr, 1e-6);
    }
}

TEST(SpatialFunctionValue, UnsaturatedHandValues) {
    // hw 10, hc 2, Sr 0.2, aFactor 0.1, gammaW 9.81: k = −0.981 and yc = 12, so
    // p(14) = −9.81·4·(0.2 + 0.8·e^(−1.962)) and p(20) = −9.81·10·(0.2 + 0.8·e^(−7.848)).
    const kfx::SpatialFunctionUnsaturated f(10, 2, 0.2, 0.1, gammaW(1.0));
    // The suction uses the height above hw, 14 − 10 = 4, while the decay uses the height above yc,
    // 14 − 12 = 2, so the exponent is −0.981 · 2. The tolerances match the digits given.
    EXPECT_NEAR(f.value(0, 14, 0), -12.261, 5e-4);
    EXPECT_NEAR(f.value(0, 20, 0), -19.6506, 5e-5);
    EXPECT_DOUBLE_EQ(f.k(), -0.981);
    EXPECT_EQ(f.yc(), 12.0);
}

TEST(SpatialFunctionValue, BiVerticalSwitchesAtItsLevel) {
    // Two constant fields, 1 below and 2 above, so each result shows directly which field was
    // used.
    const kfx::SpatialFunctionYLinear below(0, 1);
    const kfx::SpatialFunctionYLinear above(0, 2);
    const kfx::SpatialFunctionBiVertical f(&below, &above, 5);
    EXPECT_EQ(f.value(0, 4.999, 0), 1.0);
    EXPECT_EQ(f.value(0, 5, 0), 2.0) << "a point at the level takes the upper field";
    double r = 0, m = 0;
    ASSERT_TRUE(f.integrateAlongLine(r, m, 0, 5, 0, 3, 5, 0));
    EXPECT_EQ(r, 3.0) << "a segment lying at the level takes the lower field";
    ASSERT_TRUE(f.integrateAlongLine(r, m, 0, 4, 0, 0, 8, 0));
    // The segment has length 1 below the level 5 and length 3 above it.
    EXPECT_DOUBLE_EQ(r, 1 + 2 * 3);
    // The pieces have their middles at 0.5 and 2.5, which lie −1.5 and 0.5 from the midpoint, and
    // their resultants are 1 and 6.
    EXPECT_DOUBLE_EQ(m, (-1.5) * 1 + 0.5 * 6) << "pieces [0, 1] and [1, 4] about the midpoint 2";

    const kfx::SpatialFunctionBiVertical missing(&below, nullptr, 5);
    // The segment needs both halves, so one absent field makes the whole integral fail, while
    // value() gives 0 on that side.
    EXPECT_FALSE(missing.integrateAlongLine(r, m, 0, 4, 0, 0, 8, 0));
    EXPECT_EQ(missing.value(0, 6, 0), 0.0);
}

TEST(SpatialFunctionValue, GridNodesEdgesAndDirections) {
    // Rows given downwards (dy = −1) and upwards describe the same field.
    const std::vector<std::vector<double>> downwards{{5, 3, 1}, {6, 4, 2}};
    const std::vector<std::vector<double>> upwards{{1, 3, 5}, {2, 4, 6}};
    const kfx::SpatialFunctionBilinearGrid down(downwards, 2, 3, 0, 2, 1, -1);
    const kfx::SpatialFunctionBilinearGrid up(upwards, 2, 3, 0, 0, 1, 1);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row j of the downward grid lies at y = 2 − j, so its first entry, 5, belongs to the
            // top edge.
            EXPECT_EQ(down.value(i, 2 - j, 0), downwards[i][j]) << i << ", " << j;
            EXPECT_EQ(up.value(i, j, 0), upwards[i][j]);
        }
    double r1 = 0, m1 = 0, r2 = 0, m2 = 0;
    ASSERT_TRUE(down.integrateAlongLine(r1, m1, 0.1, 0.2, 0, 0.9, 1.7, 0));
    ASSERT_TRUE(up.integrateAlongLine(r2, m2, 0.1, 0.2, 0, 0.9, 1.7, 0));
    EXPECT_NEAR(r1, r2, 1e-12);
    EXPECT_NEAR(m1, m2, 1e-12);

    // Within the tolerance beyond the edge the edge cell is extrapolated; beyond it, 0.
    EXPECT_NEAR(up.value(1 + 5e-7, 1, 0), 4 + 5e-7, 1e-12);
    EXPECT_EQ(up.value(1 + 2e-6, 1, 0), 0.0);
    EXPECT_EQ(up.value(0.5, -1, 0), 0.0);
    EXPECT_DOUBLE_EQ(up.meshSize(), 0.2);

    // Degenerate grids build nothing.
    EXPECT_ANY_THROW(kfx::SpatialFunctionBilinearGrid({{1}}, 1, 1, 0, 0, 1, 1));
    EXPECT_ANY_THROW(kfx::SpatialFunctionBilinearGrid(upwards, 2, 3, 0, 0, 0, 1));
    EXPECT_ANY_THROW(kfx::SpatialFunctionBilinearGrid(upwards, 3, 2, 0, 0, 1, 1));
}

/// A square facet from (x0, y0) with side a.
std::unique_ptr<kfx::Polygon> square(double x0, double y0, double a) {
    auto p = std::make_unique<kfx::Polygon>();
    p->addPoint(geometry::Point(x0, y0, 0));
    p->addPoint(geometry::Point(x0 + a, y0, 0));
    p->addPoint(geometry::Point(x0 + a, y0 + a, 0));
    p->addPoint(geometry::Point(x0, y0 + a, 0));
    // The corners are added anticlockwise and the outline is closed last, once all four are there.
    p->close();
    return p;
}

TEST(SpatialFunctionRange, MeshVerticesGiveTheScaledRange) {
    const std::unique_ptr<kfx::Polygon> shape = square(0, 0, 2);
    // A linear field has its extremes at corners, here (0, 0) and (2, 2), and the corners are mesh
    // vertices. With the factor 2 the range −1 … 7 becomes −2 … 14.
    kfx::SpatialFunctionQuadratic f(0, 0, 0, 1, 3, -1); // x + 3y − 1 over [0, 2]²: −1 … 7
    f.setFactor(2.0);
    cg::CTDelaunay mesher;
    double min = 0, max = 0;
    f.valueRange(min, max, shape.get(), &mesher);
    EXPECT_NEAR(min, -2.0, 1e-12);
    EXPECT_NEAR(max, 14.0, 1e-12);
    EXPECT_GT(mesher.numVertices(), 4) << "the mesher passed in keeps the mesh";
    f.setResolution(1.0);
    // Without a mesher from the caller the range is still found, and the other resolution leaves
    // the maximum at the same corner.
    f.valueRange(min, max, shape.get(), nullptr);
    EXPECT_NEAR(max, 14.0, 1e-12);

    // A bound within the tolerance of 0 is exactly 0.
    const kfx::SpatialFunctionYLinear nearZero(1.0, 1e-9);
    nearZero.valueRange(min, max, shape.get(), nullptr);
    EXPECT_EQ(min, 0.0);
    EXPECT_NEAR(max, 2.0, 1e-8);

    // A shape without area gives no vertices.
    kfx::Polygon empty;
    nearZero.valueRange(min, max, &empty, nullptr);
    // The bounds keep their starting values, with the minimum above the maximum. A caller can
    // recognise an empty range by that order.
    EXPECT_EQ(min, 1e30);
    EXPECT_EQ(max, -1e30);

    // The constant's range ignores the factor; its scaled value does not.
    kfx::SpatialFunctionConstant c(3.0);
    c.setFactor(10.0);
    c.valueRange(min, max, shape.get(), nullptr);
    EXPECT_EQ(min, 3.0);
    EXPECT_EQ(max, 3.0);
    EXPECT_EQ(c.scaledValue(geometry::Point(1, 1, 0)), 30.0);
    EXPECT_EQ(c.value(geometry::Point(1, 1, 0)), 3.0);
}

TEST(SpatialFunctionRange, GridCoversWhatLiesInItsRectangle) {
    // The step in y is negative, so the start y0 = 0 is the top of the rectangle and its lower
    // bound is −4.
    const kfx::SpatialFunctionBilinearGrid grid({{0, 0}, {0, 0}}, 2, 2, 0, 0, 4, -4); // [0, 4] × [−4, 0]
    ASSERT_TRUE(grid.hasDomain());
    const std::unique_ptr<kfx::Polygon> inside = square(1, -3, 2);
    const std::unique_ptr<kfx::Polygon> onBoundary = square(0, -4, 4);
    // Spans [3, 5] × [−1, 1] and so sticks out to the right and at the top.
    const std::unique_ptr<kfx::Polygon> across = square(3, -1, 2);
    EXPECT_TRUE(grid.covers(inside.get()));
    EXPECT_TRUE(grid.covers(onBoundary.get()));
    EXPECT_FALSE(grid.covers(across.get()));

    // The first line ends at x = 5, outside the rectangle. The second ends at x = 4, on its
    // boundary, which still counts as covered.
    kfx::Point a(geometry::Point(1, -1, 0)), b(geometry::Point(5, -1, 0)), c(geometry::Point(4, -2, 0));
    kfx::StraightLine out(&a, &b), in(&a, &c);
    EXPECT_FALSE(grid.covers(&out));
    EXPECT_TRUE(grid.covers(&in));

    // A field without a domain covers any shape, even the square that the grid has just refused.
    const kfx::SpatialFunctionYLinear unbounded(1, 0);
    EXPECT_FALSE(unbounded.hasDomain());
    EXPECT_TRUE(unbounded.covers(across.get()));
}

} // namespace
