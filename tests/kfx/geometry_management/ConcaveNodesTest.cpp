#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/object/Node.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kfx::concaveHandler;
using Grid = std::vector<std::pair<geometry::Point, std::vector<concaveHandler::SideFlags>>>;

std::vector<geometry::Point>
concaveNodesTestOutline(std::initializer_list<std::pair<double, double>> corners) {
    std::vector<geometry::Point> out;
    for (const auto& c : corners)
        out.emplace_back(c.first, c.second, 0.0);
    return out;
}

std::unique_ptr<kfx::Node> node(const Grid::value_type& entry) {
    auto n = std::make_unique<kfx::Node>(entry.first);
    n->setRecords(entry.second);
    return n;
}

/// Whether the open segment a–b passes through the open box (x0, x1) × (y0, y1).
bool crossesBox(const geometry::Point& a, const geometry::Point& b, double x0, double x1, double y0,
                double y1) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const auto clip = [&](double p, double q) {
        if (p == 0.0)
            return q > 0.0;
        const double r = q / p;
        if (p < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 < t1;
    };
    return clip(-dx, a.x() - x0) && clip(dx, x1 - a.x()) && clip(-dy, a.y() - y0) && clip(dy, y1 - a.y()) &&
           t1 - t0 > 1e-9;
}

/// How close the segment a–b comes to the point c.
double distanceTo(const geometry::Point& a, const geometry::Point& b, double cx, double cy) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double t = std::clamp(((cx - a.x()) * dx + (cy - a.y()) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x() + t * dx - cx, a.y() + t * dy - cy);
}

TEST(ConcaveNodesTest, ASquareGetsItsGridCentredOrStartedAStepIn) {
    concaveHandler square(concaveNodesTestOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    Grid grid;
    square.gridPoints(1.0, 1.0, grid);
    ASSERT_EQ(grid.size(), 100u);
    std::vector<double> columns;
    for (const auto& [p, flags] : grid) {
        EXPECT_TRUE(flags.empty()) << "a convex solid has no concave parts";
        if (std::find(columns.begin(), columns.end(), p.x()) == columns.end())
            columns.push_back(p.x());
        EXPECT_NEAR(p.y() - std::floor(p.y()), 0.5, 1e-9);
    }
    ASSERT_EQ(columns.size(), 10u);
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i], 0.5 + static_cast<double>(i), 1e-9);

    concaveHandler::gridCentreFactor = 1.0;
    grid.clear();
    square.gridPoints(1.0, 1.0, grid);
    concaveHandler::gridCentreFactor = 0.5;
    ASSERT_FALSE(grid.empty());
    EXPECT_NEAR(grid.front().first.x(), 1.0, 1e-9);

    for (double bad : {0.0, -1.0, std::nan("")}) {
        grid.clear();
        EXPECT_THROW(square.gridPoints(bad, 1.0, grid), kfx::Exception) << bad;
        EXPECT_THROW(square.gridPoints(1.0, bad, grid), kfx::Exception) << bad;
    }
}

// The connection test against the geometry: a connection between two grid nodes of a square with
// a notch in its top leaves the solid exactly when it passes through the notch.
TEST(ConcaveNodesTest, ConnectionsAcrossANotchFailAndThoseBelowItPass) {
    concaveHandler handler(
        concaveNodesTestOutline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 6}, {4, 6}, {4, 10}, {0, 10}}));
    Grid grid;
    handler.gridPoints(1.0, 1.0, grid);
    const concaveHandler::ConcaveParts& parts = handler.concaveParts();
    ASSERT_EQ(parts.size(), 1u);
    for (const auto& [p, flags] : grid)
        EXPECT_FALSE(p.x() > 4 && p.x() < 6 && p.y() > 6) << "no node in the notch";
    std::vector<std::unique_ptr<kfx::Node>> nodes;
    for (const auto& entry : grid)
        nodes.push_back(node(entry));
    int failing = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            const geometry::Point& a = *nodes[i]->point();
            const geometry::Point& b = *nodes[j]->point();
            if (distanceTo(a, b, 4, 6) < 1e-6 || distanceTo(a, b, 6, 6) < 1e-6)
                continue; // grazing a corner of the notch
            const bool expected = !crossesBox(a, b, 4, 6, 6, 10);
            const bool inside = concaveHandler::isConnectionInside(*nodes[i], *nodes[j], parts);
            EXPECT_EQ(inside, expected) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
            failing += inside ? 0 : 1;
            EXPECT_EQ(concaveHandler::isConnectionInside(*nodes[j], *nodes[i], parts), inside);
        }
    EXPECT_GT(failing, 0);
}

TEST(ConcaveNodesTest, AVertexNodeIsFlaggedAndAConnectionFromTheCornerPasses) {
    concaveHandler handler(
        concaveNodesTestOutline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 6}, {4, 6}, {4, 10}, {0, 10}}));
    const concaveHandler::ConcaveParts& parts = handler.concaveParts();
    kfx::Node corner(geometry::Point(4, 6, 0));
    ASSERT_TRUE(handler.flagNode(corner));
    kfx::Node nowhere(geometry::Point(4, 6.5, 0));
    EXPECT_FALSE(handler.flagNode(nowhere));
    Grid grid;
    handler.gridPoints(1.0, 1.0, grid);
    for (const auto& entry : grid) {
        if (entry.first.y() > 6.0 || entry.first.x() > 4.0)
            continue;
        std::unique_ptr<kfx::Node> n = node(entry);
        EXPECT_TRUE(concaveHandler::isConnectionInside(corner, *n, parts))
            << entry.first.x() << "," << entry.first.y();
    }
}

TEST(ConcaveNodesTest, TheCornerTestNeedsExactlyOneCorner) {
    kfx::Node a(geometry::Point(0, 0, 0));
    kfx::Node b(geometry::Point(1, 0, 0));
    concaveHandler::ConcaveParts parts = {{0, {concaveHandler::Corner{0, 1, 1, 0, 1}}}};
    a.setRecords({{1, 0, 0, 0}});
    b.setRecords({{1, 0, 0, 0}});
    EXPECT_FALSE(concaveHandler::isConnectionInside(a, b, parts));
    a.setRecords({{3, 0, 0b011, 0}});
    b.setRecords({{3, 0b011, 0, 0}});
    try {
        concaveHandler::isConnectionInside(a, b, parts);
        ADD_FAILURE() << "two corners passed";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 1027);
    }
}

// A notch in the left side with its tip at (12, 10.5) and a 3-4-5 upper edge: with dx = 3.75 and
// dy = 5 the boundary moved 0.625 inwards has its rightmost point at (12.375, 11), where the column
// x = 12.375 touches it from inside the solid at one of its grid heights. The scan takes the column
// up again at the first grid height above the touch, so no node sits on the moved boundary there;
// a column clear of the tip keeps every height.
TEST(ConcaveNodesTest, AColumnTouchingTheMovedBoundaryInsideTheSolidGoesOnAboveTheTouch) {
    concaveHandler handler(concaveNodesTestOutline(
        {{0, 0}, {32.25, 0}, {32.25, 32}, {0, 32}, {0, 19.5}, {12, 10.5}, {0, 10.5}}));
    Grid grid;
    handler.gridPoints(3.75, 5.0, grid);
    const auto heightsAt = [&](double x) {
        std::vector<double> ys;
        for (const auto& [p, flags] : grid)
            if (p.x() == x)
                ys.push_back(p.y());
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    const struct {
        double x;
        std::vector<double> heights;
    } cases[] = {
        {12.375, {1, 6, 16, 21, 26, 31}},
        {16.125, {1, 6, 11, 16, 21, 26, 31}},
        {8.625, {1, 6, 16, 21, 26, 31}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heightsAt(c.x), c.heights) << "column " << c.x;
}

} // namespace
