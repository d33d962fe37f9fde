#include "geometry/IntersectNetwork.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using geometry::IntersectLine;
using geometry::IntersectLink;
using geometry::IntersectNetwork;
using geometry::IntersectPoint;
using geometry::Point;

/// A drawing: owns its lines and hands the network the list it reads and extends.
struct Drawing {
    void add(double x1, double y1, double x2, double y2, const char* layer = "0") {
        owned.push_back(std::make_unique<IntersectLine>(Point(x1, y1, 0), Point(x2, y2, 0)));
        owned.back()->setLayer(layer);
        lines.push_back(owned.back().get());
    }
    std::vector<std::unique_ptr<IntersectLine>> owned;
    std::vector<IntersectLine*> lines;
    IntersectNetwork network;
    bool run() { return network.run(lines); }
};

/// The signed area of a loop, walked through its nodes.
double loopArea(const IntersectNetwork& n, const geometry::IntersectLoop& loop) {
    double a = 0.0;
    for (int i = 0; i < loop.lineCount; ++i) {
        const IntersectPoint& p =
            *n.nodes()[static_cast<std::size_t>(loop.nodeNumbers[static_cast<std::size_t>(i)])];
        const IntersectPoint& q = *n.nodes()[static_cast<std::size_t>(
            loop.nodeNumbers[static_cast<std::size_t>((i + 1) % loop.lineCount)])];
        a += p.x() * q.y() - p.y() * q.x();
    }
    return 0.5 * a;
}

const IntersectPoint* nodeAt(const IntersectNetwork& n, double x, double y) {
    for (const auto& node : n.nodes())
        if (*node == Point(x, y, 0))
            return node.get();
    return nullptr;
}

TEST(IntersectNetwork, ClosedSquareGivesOneAnticlockwiseLoop) {
    Drawing d;
    d.add(0, 0, 1, 0);
    d.add(1, 0, 1, 1);
    d.add(1, 1, 0, 1);
    d.add(0, 1, 0, 0);
    ASSERT_TRUE(d.run());
    ASSERT_EQ(d.network.loops().size(), 1u);
    const auto& loop = *d.network.loops()[0];
    EXPECT_EQ(loop.lineCount, 4);
    EXPECT_EQ(loop.straightCount, 0);
    EXPECT_NEAR(loopArea(d.network, loop), 1.0, 1e-12);
    EXPECT_EQ(loop.layers, QStringList{"0"});
    ASSERT_EQ(d.network.nodes().size(), 4u);
    for (const auto& node : d.network.nodes()) {
        ASSERT_EQ(node->links().size(), 1u);
        EXPECT_EQ(node->links()[0]->useCount, 1);
    }
    for (const IntersectLine* l : d.lines)
        EXPECT_TRUE(l->isInLoop());

    // A second run would mix two networks: it is refused and changes nothing.
    EXPECT_FALSE(d.run());
    EXPECT_EQ(d.network.errorText(), QString("The file could not be imported."));
    EXPECT_EQ(d.network.loops().size(), 1u);
    EXPECT_EQ(d.network.nodes().size(), 4u);
}

TEST(IntersectNetwork, EndsShortOfACornerWithinTheToleranceStillMeet) {
    // The left side stops short of the bottom one by half the tolerance of its own length: the
    // meeting point lies on both segments within the tolerance, so the square still closes.
    struct Case {
        double size, gap;
    };
    for (const Case c : {Case{1.0, 5e-7}, Case{100.0, 5e-5}}) {
        SCOPED_TRACE(c.size);
        Drawing d;
        d.add(0, 0, c.size, 0);
        d.add(c.size, 0, c.size, c.size);
        d.add(c.size, c.size, 0, c.size);
        d.add(0, c.size, 0, c.gap);
        ASSERT_TRUE(d.run());
        ASSERT_EQ(d.network.loops().size(), 1u);
        EXPECT_EQ(d.network.loops()[0]->lineCount, 4);
        EXPECT_EQ(d.network.nodes().size(), 4u);
    }
}

TEST(IntersectNetwork, ClockwiseTriangleIsFoundAnticlockwise) {
    Drawing d;
    d.add(0, 0, 0, 2);
    d.add(0, 2, 2, 0);
    d.add(2, 0, 0, 0);
    ASSERT_TRUE(d.run());
    ASSERT_EQ(d.network.loops().size(), 1u);
    EXPECT_EQ(d.network.loops()[0]->lineCount, 3);
    EXPECT_NEAR(loopArea(d.network, *d.network.loops()[0]), 2.0, 1e-12);
}

/// Checks the loops of two unit rectangles side by side, (0,0)-(1,1) and (1,0)-(2,1).
void expectTwoRectangles(const Drawing& d) {
    ASSERT_EQ(d.network.loops().size(), 2u);
    std::vector<double> areas;
    for (const auto& loop : d.network.loops()) {
        EXPECT_EQ(loop->lineCount, 4);
        areas.push_back(loopArea(d.network, *loop));
    }
    EXPECT_NEAR(areas[0], 1.0, 1e-12);
    EXPECT_NEAR(areas[1], 1.0, 1e-12);
    // The shared edge bounds both loops.
    int shared = 0;
    for (const auto& loop : d.network.loops())
        for (int i = 0; i < loop->lineCount; ++i) {
            const IntersectLine* l =
                d.lines[static_cast<std::size_t>(loop->lineNumbers[static_cast<std::size_t>(i)])];
            if (l->firstPoint()->x() == 1.0 && l->secondPoint()->x() == 1.0)
                ++shared;
        }
    EXPECT_EQ(shared, 2);
    for (const IntersectLine* l : d.lines)
        EXPECT_TRUE(l->isInLoop()) << "line " << l->lineNumber();
}

TEST(IntersectNetwork, TwoTouchingRectanglesDrawnEdgeByEdge) {
    Drawing d;
    d.add(0, 0, 1, 0);
    d.add(1, 0, 2, 0);
    d.add(2, 0, 2, 1);
    d.add(2, 1, 1, 1);
    d.add(1, 1, 0, 1);
    d.add(0, 1, 0, 0);
    d.add(1, 0, 1, 1);
    ASSERT_TRUE(d.run());
    EXPECT_EQ(d.lines.size(), 7u);
    expectTwoRectangles(d);
}

TEST(IntersectNetwork, TwoTouchingRectanglesCutAtTJunctions) {
    Drawing d;
    d.add(0, 0, 2, 0);
    d.add(0, 1, 2, 1);
    d.add(0, 0, 0, 1);
    d.add(2, 0, 2, 1);
    d.add(1, 0, 1, 1);
    ASSERT_TRUE(d.run());
    // The long sides are cut where the middle edge meets them.
    ASSERT_EQ(d.lines.size(), 7u);
    for (std::size_t i = 0; i < d.lines.size(); ++i)
        EXPECT_EQ(d.lines[i]->lineNumber(), i);
    const IntersectPoint* t = nodeAt(d.network, 1, 0);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->links().size(), 3u);
    int straight = 0;
    for (const auto& link : t->links())
        straight += link->kind == IntersectLink::straight ? 1 : 0;
    EXPECT_EQ(straight, 1);
    expectTwoRectangles(d);
}

TEST(IntersectNetwork, CrossingDiagonalsMakeSixLinksAtTheirNode) {
    Drawing d;
    d.add(0, 0, 2, 0);
    d.add(2, 0, 2, 2);
    d.add(2, 2, 0, 2);
    d.add(0, 2, 0, 0);
    d.add(0, 0, 2, 2);
    d.add(2, 0, 0, 2);
    ASSERT_TRUE(d.run());
    EXPECT_EQ(d.lines.size(), 8u);
    const IntersectPoint* centre = nodeAt(d.network, 1, 1);
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(centre->links().size(), 6u);
    int straight = 0;
    for (const auto& link : centre->links())
        straight += link->kind == IntersectLink::straight ? 1 : 0;
    EXPECT_EQ(straight, 2);
    // Every loop found is an anticlockwise triangle of the four.
    ASSERT_FALSE(d.network.loops().empty());
    for (const auto& loop : d.network.loops()) {
        EXPECT_EQ(loop->lineCount, 3);
        EXPECT_NEAR(loopArea(d.network, *loop), 1.0, 1e-12);
    }
}

TEST(IntersectNetwork, LooseAndExcludedLinesTakeNoPart) {
    Drawing d;
    d.add(0, 0, 1, 0);
    d.add(1, 0, 1, 1);
    d.add(1, 1, 0, 1);
    d.add(0, 1, 0, 0);
    d.add(0, 0, -1, -1);                              // touches a corner, ends freely
    d.add(-0.5, 0.5, 1.5, 0.5, "Grid__NO_INTERSECT"); // crosses the square, excluded
    ASSERT_TRUE(d.run());
    EXPECT_EQ(d.lines.size(), 6u);
    ASSERT_EQ(d.network.loops().size(), 1u);
    EXPECT_EQ(d.network.loops()[0]->lineCount, 4);
    EXPECT_FALSE(d.lines[4]->isIntersectEnabled());
    EXPECT_FALSE(d.lines[4]->isInLoop());
    EXPECT_FALSE(d.lines[5]->isInLoop());
    const IntersectPoint* corner = nodeAt(d.network, 0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->links().size(), 1u);
}

TEST(IntersectNetwork, SameDrawingSameLoops) {
    auto build = [](Drawing& d) {
        d.add(0, 0, 3, 0);
        d.add(3, 0, 3, 2);
        d.add(3, 2, 0, 2);
        d.add(0, 2, 0, 0);
        d.add(1, 0, 1, 2);
        d.add(0, 1, 3, 1);
    };
    Drawing a, b;
    build(a);
    build(b);
    ASSERT_TRUE(a.run());
    ASSERT_TRUE(b.run());
    ASSERT_EQ(a.network.loops().size(), b.network.loops().size());
    ASSERT_FALSE(a.network.loops().empty());
    for (std::size_t i = 0; i < a.network.loops().size(); ++i) {
        const auto& la = *a.network.loops()[i];
        const auto& lb = *b.network.loops()[i];
        ASSERT_EQ(la.lineCount, lb.lineCount);
        EXPECT_TRUE(std::equal(la.lineNumbers.begin(), la.lineNumbers.begin() + la.lineCount,
                               lb.lineNumbers.begin()));
        EXPECT_GT(loopArea(a.network, la), 0.0);
    }
}

struct Segment {
    double x1, y1, x2, y2;
};

/// A loop as the set of its corner coordinates, independent of where its walk started.
using LoopShape = std::set<std::pair<double, double>>;

/// The loops of a drawing, each as its corners, with its area.
std::set<std::pair<LoopShape, double>> loopsOf(const std::vector<Segment>& segments) {
    Drawing d;
    for (const Segment& s : segments)
        d.add(s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(d.run());
    std::set<std::pair<LoopShape, double>> loops;
    for (const auto& loop : d.network.loops()) {
        LoopShape corners;
        for (int i = 0; i < loop->lineCount; ++i) {
            const IntersectPoint& p =
                *d.network.nodes()[static_cast<std::size_t>(loop->nodeNumbers[static_cast<std::size_t>(i)])];
            corners.emplace(std::round(p.x() * 1e6) / 1e6, std::round(p.y() * 1e6) / 1e6);
        }
        loops.emplace(corners, std::round(loopArea(d.network, *loop) * 1e9) / 1e9);
    }
    EXPECT_EQ(loops.size(), d.network.loops().size()) << "a loop was found twice";
    return loops;
}

/// The drawing in several orders of its lines: as given, reversed and shuffled.
std::vector<std::vector<Segment>> orders(const std::vector<Segment>& segments) {
    std::vector<std::vector<Segment>> all = {segments, {segments.rbegin(), segments.rend()}};
    std::mt19937 random(7);
    for (int i = 0; i < 6; ++i) {
        all.push_back(segments);
        std::shuffle(all.back().begin(), all.back().end(), random);
    }
    return all;
}

TEST(IntersectNetwork, RegressionDeadEndBranchOfTwoPiecesLeavesTheFaceWhole) {
    // A branch of two pieces inside a square: pruning once left its first piece, and the walk
    // turned into it and stopped at its free end, so the square was lost.
    const std::vector<Segment> drawing = {
        {0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}, {0, 2, 2, 2}, {2, 2, 2.5, 1},
    };
    {
        Drawing d;
        for (const Segment& s : drawing)
            d.add(s.x1, s.y1, s.x2, s.y2);
        ASSERT_TRUE(d.run());
        ASSERT_EQ(d.network.loops().size(), 1u);
        EXPECT_NEAR(loopArea(d.network, *d.network.loops()[0]), 16.0, 1e-12);
        // The left side is cut where the branch starts; both branch pieces are dropped.
        EXPECT_EQ(d.lines.size(), 7u);
        for (const IntersectLine* l : d.lines) {
            const Point& a = *l->firstPoint();
            const Point& b = *l->secondPoint();
            const bool side = (a.x() == b.x() && (a.x() == 0.0 || a.x() == 4.0)) ||
                              (a.y() == b.y() && (a.y() == 0.0 || a.y() == 4.0));
            EXPECT_EQ(l->isInLoop(), side) << "line " << l->lineNumber();
            EXPECT_EQ(l->isIntersectEnabled(), side) << "line " << l->lineNumber();
        }
    }
    // A longer branch, and one with a fork, in every order.
    std::vector<Segment> longer = drawing;
    longer.push_back({2.5, 1, 3, 3});
    longer.push_back({3, 3, 3.5, 2});
    longer.push_back({2.5, 1, 1, 0.5});
    for (const auto& order : orders(longer)) {
        const auto loops = loopsOf(order);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_DOUBLE_EQ(loops.begin()->second, 16.0);
    }
}

TEST(IntersectNetwork, RegressionWheelGivesItsSectorsInAnyOrder) {
    // A hexagonal wheel drawn spokes first: the walk took the rim links left over after the
    // sectors and returned the whole rim as an extra loop.
    std::vector<Segment> spokesFirst, rimFirst;
    const int n = 6;
    auto corner = [](int k) {
        const double a = 2.0 * std::numbers::pi * k / n;
        return std::pair{std::round(10.0 * std::cos(a) * 1e9) / 1e9,
                         std::round(10.0 * std::sin(a) * 1e9) / 1e9};
    };
    for (int k = 0; k < n; ++k)
        spokesFirst.push_back({0, 0, corner(k).first, corner(k).second});
    for (int k = 0; k < n; ++k)
        rimFirst.push_back({corner(k).first, corner(k).second, corner(k + 1).first, corner(k + 1).second});
    spokesFirst.insert(spokesFirst.end(), rimFirst.begin(), rimFirst.begin() + n);
    rimFirst.insert(rimFirst.end(), spokesFirst.begin(), spokesFirst.begin() + n);

    const auto expected = loopsOf(spokesFirst);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(n));
    const double sector = 0.5 * 100.0 * std::sin(2.0 * std::numbers::pi / n);
    for (const auto& [corners, area] : expected) {
        EXPECT_EQ(corners.size(), 3u);
        EXPECT_NEAR(area, sector, 1e-6);
    }
    for (const auto& drawing : {rimFirst, spokesFirst})
        for (const auto& order : orders(drawing))
            EXPECT_EQ(loopsOf(order), expected);
}

TEST(IntersectNetwork, EveryFaceOfCrossedAndSharedEdgesIsFoundOnce) {
    // Faces whose every line also bounds a neighbour: the square cut by its two diagonals, and a
    // three by two grid of cells. Each face is found once, in any order of the lines.
    const std::vector<Segment> diagonals = {{0, 0, 2, 0}, {2, 0, 2, 2}, {2, 2, 0, 2},
                                            {0, 2, 0, 0}, {0, 0, 2, 2}, {2, 0, 0, 2}};
    const std::vector<Segment> grid = {{0, 0, 3, 0}, {0, 1, 3, 1}, {0, 2, 3, 2}, {0, 0, 0, 2},
                                       {1, 0, 1, 2}, {2, 0, 2, 2}, {3, 0, 3, 2}};
    for (const auto& [drawing, faces, area] : {std::tuple{diagonals, 4u, 1.0}, std::tuple{grid, 6u, 1.0}})
        for (const auto& order : orders(drawing)) {
            const auto loops = loopsOf(order);
            EXPECT_EQ(loops.size(), faces);
            for (const auto& loop : loops)
                EXPECT_DOUBLE_EQ(loop.second, area);
        }
}

/// The drawings of a case file: one line "NW name n x1 y1 x2 y2 ..." per drawing.
std::map<QString, std::vector<Segment>> readCases(const QString& relative) {
    std::map<QString, std::vector<Segment>> cases;
    QFile file(vireo::test::dataPath(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << relative.toStdString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList words = in.readLine().split(' ', Qt::SkipEmptyParts);
        if (words.size() < 3 || words[0] != "NW")
            continue;
        std::vector<Segment>& segments = cases[words[1]];
        const int n = words[2].toInt();
        EXPECT_EQ(words.size(), 3 + 4 * n) << words[1].toStdString();
        for (int i = 0; i < n && 6 + 4 * i < words.size(); ++i) {
            const auto at = [&](int k) { return words[3 + 4 * i + k].toDouble(); };
            segments.push_back({at(0), at(1), at(2), at(3)});
        }
    }
    return cases;
}

TEST(IntersectNetwork, RegressionAnOutlineTouchingItsFaceAtOnePointKeepsThatFace) {
    // A triangle inside a square touches its bottom side, or its corner, at one node. The face
    // between them is walked through that node twice; the walk once refused any node it had
    // passed, and that face was lost. The triangle outside the square (a control) always gave
    // both faces. Each loop is listed by its corners, with the area its walk encloses: the face
    // around a triangle encloses the square less the triangle.
    struct Expected {
        const char* name;
        std::set<std::pair<LoopShape, double>> loops;
    };
    const LoopShape square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    auto with = [](LoopShape shape, const LoopShape& more) {
        shape.insert(more.begin(), more.end());
        return shape;
    };
    const LoopShape side = {{2, 0}, {2.5, 1}, {1.5, 1}};
    const LoopShape corner = {{0, 0}, {1, 0.5}, {0.5, 1}};
    const LoopShape outside = {{4, 4}, {5, 4.5}, {4.5, 5}};
    const Expected expected[] = {
        {"pinch-side", {{side, 0.5}, {with(square, side), 16.0 - 0.5}}},
        {"pinch-corner", {{corner, 0.375}, {with(square, corner), 16.0 - 0.375}}},
        {"pinch-outside-ok", {{outside, 0.375}, {square, 16.0}}},
    };
    const auto cases = readCases("geometry/network-pinched-face.case");
    ASSERT_EQ(cases.size(), 3u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(cases.count(e.name), 1u);
        for (const auto& order : orders(cases.at(e.name)))
            EXPECT_EQ(loopsOf(order), e.loops);
    }
}

} // namespace
