// The polygon assembly: loose segments cleaned, lengthened into end events, crossed by the sweep,
// cut into a planar graph and traced into the closed polygons they enclose.
#include "dxf/polygon/Crossings.h"
#include "dxf/polygon/Graph.h"
#include "dxf/polygon/Line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using polygon::Line;
using polygon::Point;

struct InputSegment {
    double x1, y1, x2, y2;
};

std::vector<Line> lines(const std::vector<InputSegment>& segments) {
    std::vector<Line> out;
    for (const InputSegment& s : segments)
        out.emplace_back(Point{s.x1, s.y1}, Point{s.x2, s.y2});
    return out;
}

/// The point to 9 decimals.
std::string text(const Point& p) {
    const auto rounded = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
    std::ostringstream s;
    s << "(" << rounded(p.x) << "," << rounded(p.y) << ")";
    return s.str();
}

std::string text(const Line& l) { return text(l.p1) + "-" + text(l.p2); }

/// The polygons of the segments, each as its corners in order.
std::vector<std::string> polygonsOf(const std::vector<InputSegment>& segments) {
    std::vector<polygon::Node> crossings = polygon::crossingNodes(polygon::endpointNodes(lines(segments)));
    polygon::Graph graph = polygon::Graph::build(crossings);
    std::vector<std::string> out;
    for (const polygon::Corners& corners : graph.closedPolygons()) {
        std::string p;
        for (const polygon::Corner& c : corners)
            p += text(c.point);
        out.push_back(p);
    }
    return out;
}

/// A rectangle drawn as its four sides.
std::vector<InputSegment> rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
}

std::vector<InputSegment> operator+(std::vector<InputSegment> a, const std::vector<InputSegment>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PolygonAssembly, TheCleanUpMergesOverlapsJoinsNearEndsAndSnaps) {
    struct Case {
        const char* name;
        std::vector<InputSegment> input;
        std::vector<std::string> cleaned;
    };
    const Case cases[] = {
        {"overlapping", {{0, 0, 2, 0}, {1, 0, 3, 0}}, {"(0,0)-(3,0)"}},
        {"gap of 0.0005", {{0, 0, 1, 0}, {1.0005, 0, 2, 0}}, {"(0,0)-(2,0)"}},
        {"gap of 0.002", {{0, 0, 1, 0}, {1.002, 0, 2, 0}}, {"(0,0)-(1,0)", "(1.002,0)-(2,0)"}},
        {"vertical overlap, upper end first", {{0, 1, 0, 3}, {0, 2, 0, 5}}, {"(0,5)-(0,1)"}},
        {"near ends meet at their midpoint",
         {{0, 0, 1, 0}, {1.0005, 0.0005, 2, 2}},
         {"(0,0)-(1.00025,0.00025)", "(1.00025,0.00025)-(2,2)"}},
        {"nearly vertical", {{0, 0, 0.00005, 10}}, {"(2.5e-05,10)-(2.5e-05,0)"}},
        {"nearly horizontal", {{0, 0, 10, 0.00005}}, {"(0,2.5e-05)-(10,2.5e-05)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Line> cleaned = polygon::cleanLines(lines(c.input));
        std::vector<std::string> got;
        for (Line l : cleaned) {
            l.normalizeOrder();
            got.push_back(text(l));
        }
        EXPECT_EQ(got, c.cleaned);
    }
    const Line horizontal(Point{0, 0}, Point{10, 0.00005});
    EXPECT_EQ(horizontal.slope, 0.0);
    EXPECT_TRUE(Line(Point{0, 0}, Point{0.00005, 10}).isVertical());
}

TEST(PolygonAssembly, EachLineGivesTwoEventsJustBeyondItsEnds) {
    struct Case {
        InputSegment segment;
        Point first, second;
    };
    const Case cases[] = {
        {{0, 0, 1, 2}, {-5e-4, -1e-3}, {1.0005, 2.001}},
        {{0, 1, 0, 5}, {0, 5.0005}, {0, 0.9995}},
        {{3, 1, 1, 1}, {0.9995, 1}, {3.0005, 1}},
        // A steep line grows by 1e-3 in y at most, not by 5e-4 in x (which would be 5 in y here).
        {{0, 0, 0.001, 10}, {-1e-7, -1e-3}, {0.0010001, 10.001}},
    };
    for (const Case& c : cases) {
        const std::vector<polygon::Node> nodes = polygon::endpointNodes(lines({c.segment}));
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes[0].kind, 1);
        EXPECT_EQ(nodes[1].kind, 2);
        EXPECT_EQ(nodes[0].lineCount, 1);
        EXPECT_NEAR(nodes[0].point.x, c.first.x, 1e-12);
        EXPECT_NEAR(nodes[0].point.y, c.first.y, 1e-12);
        EXPECT_NEAR(nodes[1].point.x, c.second.x, 1e-12);
        EXPECT_NEAR(nodes[1].point.y, c.second.y, 1e-12);
    }
    EXPECT_TRUE(polygon::endpointNodes({}).empty());

    // Touching segments meet; lines one unit apart do not.
    const Line base(Point{0, 0}, Point{1, 0});
    EXPECT_TRUE(base.intersects(Line(Point{1, 0}, Point{1, 1})));
    EXPECT_FALSE(base.intersects(Line(Point{0, 1}, Point{1, 1})));
}

TEST(PolygonAssembly, TheSweepFindsEveryCrossingOnce) {
    struct Crossing {
        Point at;
        int lineCount;
    };
    struct Case {
        const char* name;
        std::vector<InputSegment> input;
        std::vector<Crossing> crossings;
    };
    const Case cases[] = {
        {"X", {{0, 0, 2, 2}, {0, 2, 2, 0}}, {{{1, 1}, 2}}},
        {"L", {{0, 0, 1, 0}, {1, 0, 1, 1}}, {{{1, 0}, 2}}},
        {"T", {{0, 0, 2, 0}, {1, 0, 1, 1}}, {{{1, 0}, 2}}},
        {"three through one point", {{0, 0, 2, 2}, {0, 2, 2, 0}, {1, 0, 1, 2}}, {{{1, 1}, 3}}},
        {"parallel", {{0, 0, 2, 0}, {0, 1, 2, 1}}, {}},
        {"collinear with a gap", {{0, 0, 1, 0}, {1.002, 0, 2, 0}}, {}},
        {"one line", {{0, 0, 2, 1}}, {}},
        // Lengthened by 1e-3 in y at most, a steep line ends short of the line above it.
        {"steep line below a horizontal one", {{0, 0, 0.001, 10}, {-1, 10.01, 1, 10.01}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<polygon::Node> found =
            polygon::crossingNodes(polygon::endpointNodes(lines(c.input)));
        ASSERT_EQ(found.size(), c.crossings.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].point.x, c.crossings[i].at.x, 1e-9);
            EXPECT_NEAR(found[i].point.y, c.crossings[i].at.y, 1e-9);
            EXPECT_EQ(found[i].lineCount, c.crossings[i].lineCount);
            EXPECT_EQ(found[i].kind, 0);
            for (const Line& l : found[i].lines)
                EXPECT_TRUE(std::isfinite(l.p1.x) && std::isfinite(l.p2.y));
        }
    }

    // At one x the higher first end comes first, and first ends before second ends.
    const polygon::Node low{{0, 0}, {}, 1, 1}, high{{0, 1}, {}, 1, 1}, last{{0, 2}, {}, 1, 2};
    EXPECT_TRUE(polygon::eventLess(high, low));
    EXPECT_FALSE(polygon::eventLess(low, high));
    EXPECT_TRUE(polygon::eventLess(low, last));
}

TEST(PolygonAssembly, BoundedFacesAreTracedClockwiseFromTheirLowestLeftCorner) {
    struct Case {
        const char* name;
        std::vector<InputSegment> input;
        std::vector<std::string> polygons;
    };
    const Case cases[] = {
        {"unit square", rectangle(0, 0, 1, 1), {"(0,0)(0,1)(1,1)(1,0)"}},
        {"rectangle split in the middle",
         rectangle(0, 0, 2, 1) + std::vector<InputSegment>{{1, 0, 1, 1}},
         {"(0,0)(0,1)(1,1)(1,0)", "(1,0)(1,1)(2,1)(2,0)"}},
        {"hash sign", {{0, 1, 3, 1}, {0, 2, 3, 2}, {1, 0, 1, 3}, {2, 0, 2, 3}}, {"(1,1)(1,2)(2,2)(2,1)"}},
        {"square with a spur",
         rectangle(0, 0, 1, 1) + std::vector<InputSegment>{{1, 1, 2, 3}},
         {"(0,0)(0,1)(1,1)(1,0)"}},
        {"two squares",
         rectangle(0, 0, 1, 1) + rectangle(3, 0, 4, 1),
         {"(0,0)(0,1)(1,1)(1,0)", "(3,0)(3,1)(4,1)(4,0)"}},
        {"square in a square",
         rectangle(0, 0, 4, 4) + rectangle(1, 1, 2, 2),
         {"(0,0)(0,4)(4,4)(4,0)", "(1,1)(1,2)(2,2)(2,1)"}},
        {"triangle", {{0, 0, 2, 0}, {2, 0, 1, 1}, {1, 1, 0, 0}}, {"(0,0)(1,1)(2,0)"}},
        // An outline inside another that touches it at one point: both faces, the outer one
        // walked through the point twice. Where that point was the start, the face was lost.
        {"pinch-side",
         rectangle(0, 0, 4, 4) + std::vector<InputSegment>{{2, 0, 2.5, 1}, {2.5, 1, 1.5, 1}, {1.5, 1, 2, 0}},
         {"(0,0)(0,4)(4,4)(4,0)(2,0)(2.5,1)(1.5,1)(2,0)", "(1.5,1)(2.5,1)(2,0)"}},
        {"pinch-corner",
         rectangle(0, 0, 4, 4) + std::vector<InputSegment>{{0, 0, 1, 0.5}, {1, 0.5, 0.5, 1}, {0.5, 1, 0, 0}},
         {"(0,0)(0,4)(4,4)(4,0)(0,0)(1,0.5)(0.5,1)", "(0,0)(0.5,1)(1,0.5)"}},
        {"pinch-outside",
         rectangle(0, 0, 4, 4) +
             std::vector<InputSegment>{{0, 0, -1, -0.5}, {-1, -0.5, -0.5, -1}, {-0.5, -1, 0, 0}},
         {"(-1,-0.5)(0,0)(-0.5,-1)", "(0,0)(0,4)(4,4)(4,0)"}},
        {"two triangles touching at the start",
         {{0, 0, 2, 1}, {2, 1, 1, 2}, {1, 2, 0, 0}, {0, 0, 2, -1}, {2, -1, 2, -0.2}, {2, -0.2, 0, 0}},
         {"(0,0)(2,-0.2)(2,-1)", "(0,0)(1,2)(2,1)"}},
        {"open chain", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 2, 1}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(polygonsOf(c.input), c.polygons);
    }
}

/// A walk that runs into a vertex missing from the graph ends there; its corners may still sum
/// to the angles of a polygon (here π/2, π/4 and π/4 for three corners), but it bounds no face.
TEST(PolygonAssembly, AWalkThatDoesNotComeBackToItsStartIsNoPolygon) {
    const Point s{0, 0}, a{0, 2}, b{2, 0}, c{1, 1}, missing{-1, 1};
    const Line sa(a, s), sb(b, s), ac(c, a), cd(c, missing);
    polygon::Graph graph;
    graph.vertices = {{s, {sa, sb}}, {a, {sa, ac}}, {c, {ac, cd}}};
    EXPECT_TRUE(graph.closedPolygons().empty());
}

} // namespace
