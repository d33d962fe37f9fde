#include "kfxcore/Exception.h"
#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/object/Node.h"
#include "kfx/shapes/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using kfx::concaveHandler;
using kfx::LoadMoments;

std::vector<geometry::Point> outline(std::initializer_list<std::pair<double, double>> corners) {
    std::vector<geometry::Point> out;
    for (const auto& c : corners)
        out.emplace_back(c.first, c.second, 0.0);
    return out;
}

int codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kfx::Exception& e) {
        return e.code();
    }
    return -2;
}

/// A node with the values the handler gives at a point inside the solid.
std::unique_ptr<kfx::Node> nodeAt(const concaveHandler& h, double x, double y) {
    auto n = std::make_unique<kfx::Node>(geometry::Point(x, y, 0.0));
    double a = 0, mx = 0, my = 0;
    h.areaAt(x, y, a, mx, my);
    n->setValue0(a);
    n->setValue1(mx);
    n->setValue2(my);
    n->setSegments(h.loadMomentsAt(x, y));
    return n;
}

LoadMoments loadBetween(const concaveHandler& h, const kfx::Node& a, const kfx::Node& b) {
    const std::vector<LoadMoments> loads = h.loadsBetween(*a.point(), a.segments(), *b.point(), b.segments());
    EXPECT_EQ(loads.size(), 1u);
    return loads.empty() ? LoadMoments{} : loads.front();
}

// A trapezoid under the line y = 1 + x/2 from x = 0 to 4, unit weight 18 kN/m³: 8 m² weigh 144 kN,
// with their centre of area 1/3 m right of the middle (∫(x − 2)(1 + x/2) dx = 8/3).
TEST(ConcaveAreasTest, TheSelfWeightOfATrapezoidIsItsHandValue) {
    concaveHandler trapezoid(outline({{0, 0}, {4, 0}, {4, 3}, {0, 1}}));
    kfx::ZoneLoadingSelfFunction self(18.0);
    trapezoid.integrate({&self});
    ASSERT_TRUE(trapezoid.isIntegrated());

    kfx::Node left(geometry::Point(0, 0, 0)), right(geometry::Point(4, 0, 0));
    ASSERT_TRUE(trapezoid.flagNode(left));
    ASSERT_TRUE(trapezoid.flagNode(right));
    const LoadMoments load = loadBetween(trapezoid, left, right);
    const auto& handler = *trapezoid.areaHandlers().front();
    const double weight = handler.loads().front()->weightFactor();
    EXPECT_NEAR(weight * load[3], 144.0, 1e-9);
    EXPECT_NEAR(load[4], 8.0 / 3.0, 1e-9);
    EXPECT_NEAR(load[5], 26.0 / 3.0, 1e-9) << "∫ y²/2 dx about the chord's height 0";

    // Every grid node carries the area under the top up to its x: x + x²/4.
    kfx::NodeList nodes;
    trapezoid.createInternalNodes(nodes, 0.5, 0.5);
    ASSERT_GT(nodes.size(), 10u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const kfx::Node& n = *nodes.at(i);
        EXPECT_NEAR(n.value0(), n.x() + n.x() * n.x() / 4, 1e-9) << n.x() << "," << n.y();
        ASSERT_EQ(n.segments().size(), 1u);
        EXPECT_NEAR(n.segments().front()[3], n.value0(), 1e-9);
    }
    EXPECT_EQ(codeOf([&] { nodeAt(trapezoid, -1.0, 0.5); }), 1007);
    EXPECT_EQ(codeOf([&] { trapezoid.loadsBetween(*left.point(), {}, *right.point(), right.segments()); }),
              0);
}

TEST(ConcaveAreasTest, BeforeIntegrationNodesGetZerosAndNoError) {
    concaveHandler trapezoid(outline({{0, 0}, {4, 0}, {4, 3}, {0, 1}}));
    std::vector<concaveHandler::GridNode> grid;
    trapezoid.gridNodes(1.0, 1.0, grid);
    ASSERT_FALSE(grid.empty());
    for (const auto& g : grid) {
        EXPECT_EQ(g.area[0], 0.0);
        EXPECT_TRUE(g.loads.empty());
    }
}

// A 10 × 10 square with a notch cut into its left side up to (5, 5): the solid above the notch
// and the rest are two subzones, split by the vertical through (5, 5) up to the top edge, which
// the split cuts in two. The integrals run on across the split and along the cut top edge.
TEST(ConcaveAreasTest, IntegralsContinueAcrossASubzoneSplitAndAlongACutEdge) {
    concaveHandler solid(outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {5, 5}, {0, 4}}));
    kfx::ZoneLoadingSelfFunction self(20.0);
    solid.integrate({&self});
    ASSERT_EQ(solid.subzones().size(), 2u);
    EXPECT_EQ(solid.areaHandlers().size(), 3u) << "two subzones and the cut top edge";

    // From above the notch to the right part, under the top y = 10 all the way.
    const auto a = nodeAt(solid, 2, 8), b = nodeAt(solid, 8, 8);
    EXPECT_NEAR(loadBetween(solid, *a, *b)[3], 6 * 10 - 6 * 8, 1e-9);
    // Below the notch the upper line is the notch's lower edge y = 4 + x/5.
    const auto c = nodeAt(solid, 2, 1), d = nodeAt(solid, 4, 1);
    EXPECT_NEAR(loadBetween(solid, *c, *d)[3], 8 + 1.2 - 2, 1e-9);

    // Nodes on the top edge take the cut edge's own functions, on the same running integral.
    kfx::Node left(geometry::Point(0, 10, 0)), right(geometry::Point(10, 10, 0));
    kfx::Node p(geometry::Point(3, 10, 0)), q(geometry::Point(8, 10, 0));
    ASSERT_TRUE(solid.flagSegmentNodes(left, right, {&p, &q}));
    EXPECT_NEAR(q.value0() - p.value0(), 50.0, 1e-9);
    EXPECT_NEAR(p.value0(), nodeAt(solid, 3, 8)->value0(), 1e-9);
    EXPECT_NEAR(q.value0(), nodeAt(solid, 8, 8)->value0(), 1e-9);
    ASSERT_EQ(q.segments().size(), 1u);
    EXPECT_NEAR(q.segments()[0][3], q.value0(), 1e-9);

    kfx::Node far(geometry::Point(12, 10, 0));
    EXPECT_EQ(codeOf([&] { solid.flagSegmentNodes(left, right, {&far}); }), 1005);
    kfx::Node bottom(geometry::Point(10, 0, 0));
    EXPECT_FALSE(solid.flagSegmentNodes(left, bottom, {&p})) << "not adjacent on the outline";
    kfx::Node nearly(geometry::Point(1e-8, 10, 0));
    EXPECT_FALSE(solid.flagSegmentNodes(nearly, right, {&p})) << "a vertex is found only exactly";
}

// Nodes on a notch's edge are on the solid's side of it; a connection between two of them along
// the edge stays inside, one from the edge across the notch does not.
TEST(ConcaveAreasTest, NodesOnANotchEdgeAreFlaggedOnTheSolidsSide) {
    concaveHandler handler(outline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 6}, {4, 6}, {4, 10}, {0, 10}}));
    const auto& parts = handler.concaveParts();
    kfx::Node a(geometry::Point(4, 6, 0)), b(geometry::Point(6, 6, 0));
    kfx::Node m(geometry::Point(5, 6, 0)), n(geometry::Point(4.5, 6, 0));
    ASSERT_TRUE(handler.flagSegmentNodes(a, b, {&m, &n}));
    EXPECT_TRUE(concaveHandler::isConnectionInside(m, n, parts));
    kfx::Node top(geometry::Point(6, 10, 0)), side(geometry::Point(6, 8, 0));
    kfx::Node across(geometry::Point(2, 8, 0));
    ASSERT_TRUE(handler.flagSegmentNodes(b, top, {&side}));
    kfx::NodeList grid;
    handler.createInternalNodes(grid, 1.0, 1.0);
    const kfx::Node* inner = nullptr;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid.at(i)->x() == 2.5 && grid.at(i)->y() == 8.5)
            inner = grid.at(i);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(concaveHandler::isConnectionInside(side, *inner, parts)) << "through the notch";
    EXPECT_TRUE(concaveHandler::isConnectionInside(m, *inner, parts) ==
                concaveHandler::isConnectionInside(*inner, m, parts));
}

} // namespace
