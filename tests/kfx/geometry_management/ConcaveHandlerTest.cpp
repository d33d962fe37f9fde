/*
 * Checks how concaveHandler accepts an outline, turns it into a clockwise vertex loop, takes out
 * its notches as concave parts and divides the solid into subzones. Areas are compared with a
 * separate shoelace calculation, so a notch or subzone that is lost or counted twice shows up as a
 * difference. The parts and their edges are reached through the handler after decomposing. For
 * subzones, the initial zones are created first, then split, then linked into a tree.
 */
#include "kfx/geometry_management/concaveHandler.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Outline = std::vector<geometry::Point>;
using kfx::concaveHandler;

Outline concaveHandlerTestOutline(std::initializer_list<std::pair<double, double>> corners) {
    Outline out;
    for (const auto& c : corners)
        out.emplace_back(c.first, c.second, 0.0);
    return out;
}

/// The enclosed area by the shoelace formula, either orientation.
double shoelace(const Outline& o) {
    double twice = 0.0;
    // The modulo joins the last point to the first. The sum is positive for a counterclockwise
    // outline and negative for a clockwise one, hence the absolute value: a 10 × 10 square sums to
    // ±200 and gives 100. An empty outline gives 0.
    for (std::size_t i = 0; i < o.size(); ++i) {
        const geometry::Point& a = o[i];
        const geometry::Point& b = o[(i + 1) % o.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2.0;
}

// Tests the constructor alone, without decomposing. The result is -1 if the outline is accepted;
// an exception of another type is not caught and fails the test.
int codeOf(const Outline& o) {
    try {
        concaveHandler handler(o);
        return -1;
    } catch (const kfx::Exception& e) {
        return e.code();
    }
}

/// A 10 × 10 square with a 2 wide, 4 deep notch in its top edge.
Outline notched() {
    // Listed counterclockwise. The corners (6, 6) and (4, 6) at the bottom of the notch are
    // reflex, while (6, 10) and (4, 10) at its mouth are convex. The solid has an area of 100 − 2
    // × 4 = 92.
    return concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 6}, {4, 6}, {4, 10}, {0, 10}});
}

TEST(ConcaveHandlerTest, ASquareEitherWayRoundGivesTheSameClockwiseLoop) {
    const Outline ccw = concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Outline cw(ccw.rbegin(), ccw.rend());
    for (const Outline& o : {ccw, cw}) {
        concaveHandler handler(o);
        double area = 0.0;
        // A convex outline has no concave parts, but the area is still written.
        EXPECT_TRUE(handler.decompose(&area).empty());
        EXPECT_DOUBLE_EQ(area, 100.0);
        // Clockwise: from (0, 0) the loop goes up to (0, 10).
        for (const concaveHandler::Vertex& v : handler.vertices())
            if (v.point.x() == 0.0 && v.point.y() == 0.0) {
                EXPECT_EQ(v.boundNext->point.y(), 10.0);
                EXPECT_EQ(v.boundNext->point.x(), 0.0);
            }
        double sum = 0.0;
        for (const concaveHandler::Vertex& v : handler.vertices()) {
            // In the clockwise loop a convex corner turns by a positive angle. The four right
            // angles add up to 4 × π/2 = 2π, one full turn, whichever way the input ran.
            sum += concaveHandler::turningAngle(v.boundPrev->point, v.point, v.boundNext->point);
            EXPECT_FALSE(v.reflex);
        }
        EXPECT_NEAR(sum, 2 * std::numbers::pi, 1e-12);
    }
}

TEST(ConcaveHandlerTest, ANotchInTheTopEdgeIsOneConcavePart) {
    concaveHandler handler(notched());
    double area = 0.0;
    const concaveHandler::ConcaveParts& parts = handler.decompose(&area);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_DOUBLE_EQ(area, 100.0 - 8.0);
    // The three boundary edges are the two sides and the bottom of the notch. The chord across its
    // mouth, between (4, 10) and (6, 10), is not on the outline and must come last.
    const auto& edges = handler.concavePartEdges().front().second;
    ASSERT_EQ(edges.size(), 4u);
    int onBoundary = 0;
    for (const concaveHandler::Edge& e : edges)
        onBoundary += e.onBoundary ? 1 : 0;
    EXPECT_EQ(onBoundary, 3);
    EXPECT_FALSE(edges.back().onBoundary) << "the chord closes the part";
    // Corner k ends edge k; the last one is the chord's end, shared with edge 0.
    const auto& corners = parts.front().second;
    ASSERT_EQ(corners.size(), 4u);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        EXPECT_DOUBLE_EQ(corners[k].x, edges[k].end.x());
        EXPECT_DOUBLE_EQ(corners[k].y, edges[k].end.y());
    }
    EXPECT_DOUBLE_EQ(corners.back().x, edges.front().start.x());
    // A corner whose neighbour lies straight above or below takes the next one along the part.
    for (const concaveHandler::Corner& c : corners) {
        // A neighbour at the same x would make the line through both points vertical, with no
        // finite slope. The sides of this notch are vertical, so it does exercise that case.
        EXPECT_NE(c.adjacentX, c.x);
        // Slope and intercept describe a line through the corner itself, so putting in its x must
        // give back its y.
        EXPECT_DOUBLE_EQ(c.slope * c.x + c.intercept, c.y);
    }
    // The notch is a plain rectangle, so splitting leaves it as one piece with its four corners.
    EXPECT_EQ(handler.split().size(), 1u);
    EXPECT_EQ(handler.parts().front().size(), 4u);
}

TEST(ConcaveHandlerTest, OutlinesItCannotTakeAreRefused) {
    struct Case {
        const char* name;
        Outline points;
        int code;
    };
    // Code 1028 stands for points that coincide, also when they are merely very close, as with the
    // gap of 5e-7. Having fewer than three distinct points takes precedence: (0, 0), (1, 0), (1,
    // 0) also repeats a point but gives 1004. The triangle shows that three distinct points are
    // enough.
    const std::vector<Case> cases = {
        {"the last point repeats the first", concaveHandlerTestOutline({{0, 0}, {1, 0}, {1, 1}, {0, 0}}),
         1028},
        {"two consecutive equal points", concaveHandlerTestOutline({{0, 0}, {1, 0}, {1, 0}, {1, 1}}), 1028},
        {"two points 5e-7 apart", concaveHandlerTestOutline({{0, 0}, {1, 0}, {1, 1}, {1 + 5e-7, 1}, {0, 1}}),
         1028},
        {"two distinct points", concaveHandlerTestOutline({{0, 0}, {1, 0}, {1, 0}}), 1004},
        {"no points", Outline{}, 1004},
        {"a triangle", concaveHandlerTestOutline({{0, 0}, {1, 0}, {0, 1}}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(c.points), c.code);
    }
}

// Turning straight back counts as a convex turn of π: three collinear points decompose to
// nothing instead of cutting notches until the pass limit.
TEST(ConcaveHandlerTest, ThreeCollinearPointsHaveNoAreaAndNoReflexVertex) {
    concaveHandler handler(concaveHandlerTestOutline({{0, 0}, {1, 0}, {2, 0}}));
    ASSERT_EQ(handler.vertices().size(), 3u);
    // The same angle π could come out as −π, which would mark the end points as reflex. The sign
    // is therefore checked directly, on a path that goes out and straight back.
    EXPECT_DOUBLE_EQ(concaveHandler::turningAngle(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0),
                                                  geometry::Point(0, 0, 0)),
                     std::numbers::pi);
    for (const concaveHandler::Vertex& v : handler.vertices())
        EXPECT_FALSE(v.reflex);
    // Starts at 1 so that the check for 0 proves that decomposing writes the area even when it
    // finds no parts.
    double area = 1.0;
    EXPECT_TRUE(handler.decompose(&area).empty());
    EXPECT_DOUBLE_EQ(area, 0.0);
}

/// A 10 × 10 square whose top edge sags between x = 9 and x = 1 in a dent of n straight pieces.
Outline dented(int n, double depth) {
    // Continues the counterclockwise order along the top, from x = 9 to x = 1. The points between
    // the two ends are reflex, so n pieces form one chain of n − 1 reflex corners. n must be at
    // least 1, because t divides by it.
    Outline o = concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 10}});
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // The end points get exactly 10, since sin(π) is not exactly 0 in floating point and the
        // rim should stay level with the corners. With n = 40 and depth 3, the middle point i = 20
        // has t = 0.5 and lies at (5, 7).
        o.emplace_back(9.0 - 8.0 * t, i == 0 || i == n ? 10.0 : 10.0 - depth * std::sin(std::numbers::pi * t),
                       0.0);
    }
    o.emplace_back(0, 10, 0);
    return o;
}

TEST(ConcaveHandlerTest, TheAreaIsTheOutlinesAreaWhateverTheNotches) {
    const std::vector<std::pair<const char*, Outline>> cases = {
        {"notch in the top", notched()},
        {"notch in the bottom",
         concaveHandlerTestOutline({{0, 0}, {4, 0}, {4, 4}, {6, 4}, {6, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"L", concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}})},
        {"C opening right",
         concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}})},
        {"comb", concaveHandlerTestOutline({{0, 0},
                                            {9, 0},
                                            {9, 5},
                                            {8, 5},
                                            {8, 1},
                                            {6, 1},
                                            {6, 5},
                                            {5, 5},
                                            {5, 1},
                                            {3, 1},
                                            {3, 5},
                                            {2, 5},
                                            {2, 1},
                                            {1, 1},
                                            {1, 5},
                                            {0, 5}})},
        {"star", concaveHandlerTestOutline({{0, 3}, {2, 2}, {3, 0}, {4, 2}, {6, 3}, {4, 4}, {3, 6}, {2, 4}})},
        {"a dent of 40 pieces", dented(40, 3.0)},
    };
    for (const auto& [name, o] : cases) {
        SCOPED_TRACE(name);
        concaveHandler handler(o);
        double area = 0.0;
        const concaveHandler::ConcaveParts& parts = handler.decompose(&area);
        // The decomposition must arrive at the same area as the shoelace sum over the original
        // outline. For the L both give 100 − 7 × 7 = 51.
        EXPECT_NEAR(area, shoelace(o), 1e-9);
        EXPECT_FALSE(parts.empty());
        for (const auto& part : handler.concavePartEdges())
            EXPECT_LE(part.second.size(), 32u) << "a part fits the 32 bits of a node's flags";
    }
    // Taken as one notch, the dent would need its 40 edges and a chord, 41 in all, which is more
    // than the 32 allowed per part. At least two parts are therefore required.
    concaveHandler dent(dented(40, 3.0));
    EXPECT_GE(dent.concaveParts().size(), 2u) << "a reflex chain of 40 edges takes several notches";
}

TEST(ConcaveHandlerTest, SubzonesCoverTheSolidAndFormATree) {
    const std::vector<std::pair<const char*, Outline>> cases = {
        {"convex", concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"C opening right",
         concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}})},
        {"C opening left",
         concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 7}, {7, 7}, {7, 3}, {0, 3}})},
        {"overhang on a slope",
         concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 2}, {5, 4}, {8, 6}, {2, 8}, {0, 6}})},
    };
    for (const auto& [name, o] : cases) {
        SCOPED_TRACE(name);
        concaveHandler handler(o);
        handler.concaveParts();
        // The order matters: splitting works on the zones created here, and the tree links the
        // zones that splitting leaves.
        handler.initialiseSubzones();
        handler.splitSubzones();
        handler.buildSubzoneTree();
        double total = 0.0;
        const auto& zones = handler.subzones();
        for (std::size_t i = 0; i < zones.size(); ++i) {
            Outline loop;
            // Each zone is a ring of linked nodes, walked from its first node until that node
            // comes round again. The limit of 100 points ends the walk if the ring never closes.
            const concaveHandler::SubzoneNode* n = zones[i].loop;
            do {
                loop.push_back(n->point);
                EXPECT_EQ(n->subzone, static_cast<int>(i));
                // A cut flag still set here would mean that a split was marked but not carried
                // out.
                EXPECT_FALSE(n->cutLeft || n->cutRight);
                n = n->next;
            } while (n != zones[i].loop && loop.size() < 100);
            total += shoelace(loop);
            // Building the tree must reach every zone. Zone 0 is the root with parent -1, and each
            // other zone names an existing zone as its parent.
            EXPECT_TRUE(zones[i].visited);
            if (i > 0) {
                ASSERT_GE(zones[i].parent, 0);
                EXPECT_LT(zones[i].parent, static_cast<int>(zones.size()));
            }
        }
        EXPECT_NEAR(total, shoelace(o), 1e-9) << "the subzones fill the solid once";
        EXPECT_EQ(zones.front().parent, -1);
    }
    concaveHandler c(
        concaveHandlerTestOutline({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}}));
    // The concave parts are not requested here, so zones can be created and split without them.
    // The cut runs from (3, 7) up to (3, 10) and separates the upper arm, 7 × 3 = 21, from the
    // rest, 30 + 21 = 51; together they make the full 72.
    c.initialiseSubzones();
    c.splitSubzones();
    EXPECT_EQ(c.subzones().size(), 2u) << "one cut up from the inner corner under the overhang";
}

} // namespace
