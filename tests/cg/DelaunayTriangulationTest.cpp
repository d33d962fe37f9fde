#include "cg/DelaunayTriangulation.h"
#include "cg/Node.h"
#include "cg/PlaneFacet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using cg::DelaunayFace;
using cg::DelaunayTriangulation;

/// A triangulation over nodes it keeps alive.
struct Fixture {
    explicit Fixture(const std::vector<std::pair<double, double>>& xy) {
        for (const auto& [x, y] : xy) {
            nodes.push_back(std::make_unique<cg::PointNode>(x, y));
            t.addNode(nodes.back().get());
        }
    }
    std::vector<std::unique_ptr<cg::PointNode>> nodes;
    DelaunayTriangulation t;
};

double signedArea(const DelaunayTriangulation& t, const DelaunayFace& f) {
    const double x0 = t.x(f.node(0)), y0 = t.y(f.node(0));
    return 0.5 *
           ((t.x(f.node(1)) - x0) * (t.y(f.node(2)) - y0) - (t.x(f.node(2)) - x0) * (t.y(f.node(1)) - y0));
}

double totalArea(const DelaunayTriangulation& t) {
    double a = 0.0;
    for (const auto& f : t.faces())
        a += signedArea(t, f);
    return a;
}

/// Every face is anticlockwise and no node lies strictly inside its circumscribed circle.
void expectDelaunay(const DelaunayTriangulation& t) {
    for (const auto& f : t.faces()) {
        EXPECT_GT(signedArea(t, f), 0.0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(std::hypot(t.x(f.node(k)) - f.centre().x(), t.y(f.node(k)) - f.centre().y()),
                        f.radius(), 1e-9);
        for (int i = 0; i < t.numNodes(); ++i)
            EXPECT_GE(std::hypot(t.x(i) - f.centre().x(), t.y(i) - f.centre().y()), f.radius() - 1e-9)
                << "node " << i << " inside the circle of a face";
    }
}

TEST(DelaunayTriangulation, KnownSetGivesDelaunayTrianglesCoveringTheHull) {
    // A pentagon-like set with one interior point: the hull has area 4 * 3 / 2 + ... (computed below).
    Fixture f({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1.5, 1.2}, {2.0, 3.5}});
    ASSERT_TRUE(f.t.compute());
    EXPECT_TRUE(f.t.errorText().isEmpty());
    // Hull: (0,0) (4,0) (4,3) (2,3.5) (0,3): the rectangle plus the triangle on its top side.
    EXPECT_NEAR(totalArea(f.t), 12.0 + 0.5 * 4 * 0.5, 1e-9);
    // n = 6 points, h = 5 on the hull: 2n - 2 - h = 5 triangles.
    EXPECT_EQ(f.t.faces().size(), 5u);
    expectDelaunay(f.t);
}

/// The faces as index triples, each turned to start at its smallest index, in sorted order.
std::vector<std::array<int, 3>> faceSet(const DelaunayTriangulation& t) {
    std::vector<std::array<int, 3>> set;
    for (const auto& f : t.faces()) {
        std::array<int, 3> n = {f.node(0), f.node(1), f.node(2)};
        std::rotate(n.begin(), std::min_element(n.begin(), n.end()), n.end());
        set.push_back(n);
    }
    std::sort(set.begin(), set.end());
    return set;
}

TEST(DelaunayTriangulation, TriangleWithInnerNodeGivesItsThreeFacesAndInterpolates) {
    // Node 3 lies inside the triangle of the others: the only triangulation is the fan about it.
    Fixture f({{0, 0}, {4, 0}, {0, 4}, {1, 1}});
    ASSERT_TRUE(f.t.compute()) << f.t.errorText().toStdString();
    const std::vector<std::array<int, 3>> expected = {{0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    EXPECT_EQ(faceSet(f.t), expected);
    expectDelaunay(f.t);

    // The face (0, 1, 3) has its circumscribed circle about (2, -1), radius sqrt(5); the point
    // (2, 0.5) inside it has barycentric coordinates 1/8, 3/8, 1/2 there.
    const double value[4] = {10.0, 20.0, 0.0, 40.0};
    const geometry::Point p(2.0, 0.5, 0.0);
    int matched = 0;
    for (const auto& face : f.t.faces()) {
        std::array<int, 3> n = {face.node(0), face.node(1), face.node(2)};
        std::sort(n.begin(), n.end());
        if (n != std::array<int, 3>{0, 1, 3})
            continue;
        ++matched;
        EXPECT_NEAR(face.centre().x(), 2.0, 1e-12);
        EXPECT_NEAR(face.centre().y(), -1.0, 1e-12);
        EXPECT_NEAR(face.radius(), std::sqrt(5.0), 1e-12);
        EXPECT_NEAR(face.interpolate(f.t, p, value[face.node(0)], value[face.node(1)], value[face.node(2)]),
                    0.125 * 10.0 + 0.375 * 20.0 + 0.5 * 40.0, 1e-12);
    }
    EXPECT_EQ(matched, 1);
}

TEST(DelaunayTriangulation, NodesFarFromTheOriginGiveTheSameFaces) {
    // Surveyed coordinates: the squares of the lifting would swamp the spacing of the nodes.
    const std::vector<std::pair<double, double>> local = {{0, 0}, {4, 0},     {4, 3},
                                                          {0, 3}, {1.5, 1.2}, {2.0, 3.5}};
    Fixture near(local);
    ASSERT_TRUE(near.t.compute());
    for (const auto& [dx, dy] : {std::pair{500000.0, 6000000.0}, std::pair{1e8, -1e8}}) {
        std::vector<std::pair<double, double>> shifted;
        for (const auto& [x, y] : local)
            shifted.emplace_back(x + dx, y + dy);
        Fixture far(shifted);
        ASSERT_TRUE(far.t.compute()) << far.t.errorText().toStdString();
        EXPECT_EQ(faceSet(far.t), faceSet(near.t)) << "shifted by " << dx << ", " << dy;
    }
}

TEST(DelaunayTriangulation, NodeWithoutFiniteCoordinatesIsRefused) {
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Fixture f({{0, 0}, {1, 0}, {0, 1}, {bad, 0.5}});
        EXPECT_FALSE(f.t.compute());
        EXPECT_TRUE(f.t.faces().empty());
        EXPECT_EQ(f.t.errorText(), QString("Node 3 has a coordinate that is not a finite number."));
    }
    // Nodes so far apart that their squares overflow are refused as well.
    Fixture huge({{-1e200, 0}, {1e200, 0}, {0, 1e200}, {0, 0.5}});
    EXPECT_FALSE(huge.t.compute());
    EXPECT_TRUE(huge.t.faces().empty());
    EXPECT_FALSE(huge.t.errorText().isEmpty());
}

TEST(DelaunayTriangulation, HullFailureIsReportedQuietly) {
    // Nearly collinear over a long span: off the line by more than the tolerance, yet too flat for
    // the hull computation, which gives up. Its message is kept, never written to the console.
    Fixture f({{0, 0}, {1e9, 0}, {5e8, 1e-5}, {3e8, 1e-5}, {7e8, 1e-5}});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ok = f.t.compute();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(f.t.faces().empty());
    EXPECT_TRUE(f.t.errorText().startsWith("QH")) << f.t.errorText().toStdString();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");

    // The triangulation stays usable: a sound set afterwards is computed as usual.
    Fixture g({{0, 0}, {4, 0}, {0, 4}, {1, 1}});
    ASSERT_TRUE(g.t.compute());
    EXPECT_EQ(g.t.faces().size(), 3u);

    DelaunayTriangulation t;
    EXPECT_THROW(t.addNode(nullptr), std::invalid_argument);
    EXPECT_EQ(t.numNodes(), 0);
}

TEST(DelaunayTriangulation, InterpolatesALinearFieldExactly) {
    Fixture f({{0, 0}, {2, 0}, {1, 2}, {3, 2}, {2, 3.5}});
    ASSERT_TRUE(f.t.compute());
    ASSERT_FALSE(f.t.faces().empty());
    auto field = [](double x, double y) { return 3.0 * x - 2.0 * y + 1.0; };
    const geometry::Point p(1.2, 0.8, 0.0);
    bool found = false;
    for (const auto& face : f.t.faces()) {
        const double v = face.interpolate(f.t, p, field(f.t.x(face.node(0)), f.t.y(face.node(0))),
                                          field(f.t.x(face.node(1)), f.t.y(face.node(1))),
                                          field(f.t.x(face.node(2)), f.t.y(face.node(2))));
        // Linear interpolation reproduces a linear field in and around every face.
        EXPECT_NEAR(v, field(1.2, 0.8), 1e-9);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST(DelaunayTriangulation, CocircularSquareGivesTwoTrianglesAboutTheCentre) {
    Fixture f({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(f.t.compute()) << f.t.errorText().toStdString();
    ASSERT_EQ(f.t.faces().size(), 2u);
    for (const auto& face : f.t.faces()) {
        EXPECT_NEAR(face.centre().x(), 0.5, 1e-6);
        EXPECT_NEAR(face.centre().y(), 0.5, 1e-6);
        EXPECT_NEAR(face.radius(), std::sqrt(0.5), 1e-6);
    }
    EXPECT_NEAR(totalArea(f.t), 1.0, 1e-9);
}

TEST(DelaunayTriangulation, DegenerateInputGivesAClearResult) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> xy;
        std::size_t faces;
    };
    const Case cases[] = {
        {"no node", {}, 0},
        {"one node", {{1, 1}}, 0},
        {"two nodes", {{0, 0}, {1, 1}}, 0},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, -1}}, 0},
        {"all at one place", {{2, 2}, {2, 2}, {2, 2}}, 0},
        {"three nodes", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"duplicates", {{0, 0}, {2, 0}, {0, 2}, {2, 0}, {0, 0}, {2, 2}}, 2},
    };
    for (const auto& c : cases) {
        Fixture f(c.xy);
        EXPECT_TRUE(f.t.compute()) << c.name << ": " << f.t.errorText().toStdString();
        EXPECT_EQ(f.t.faces().size(), c.faces) << c.name;
        expectDelaunay(f.t);
    }
}

TEST(DelaunayTriangulation, FacesAreAnticlockwiseWhateverTheFacetOrder) {
    Fixture f({{0, 0}, {1, 0}, {0.2, 1}, {1.3, 1.4}, {-0.5, 0.7}});
    f.t.addFacet(3, std::vector<int>{2, 1, 0}.data());
    f.t.addFacet(3, std::vector<int>{0, 1, 2}.data());
    ASSERT_EQ(f.t.faces().size(), 2u);
    EXPECT_EQ(f.t.faces()[0], f.t.faces()[1]);
    EXPECT_GT(signedArea(f.t, f.t.faces()[0]), 0.0);

    // Five indices fan into three triangles from the one of smallest angle about their centroid.
    Fixture g({{0, 0}, {2, 0}, {3, 1.5}, {1, 3}, {-1, 1.5}});
    g.t.addFacet(5, std::vector<int>{3, 0, 4, 2, 1}.data());
    ASSERT_EQ(g.t.faces().size(), 3u);
    for (const auto& face : g.t.faces())
        EXPECT_GT(signedArea(g.t, face), 0.0);
    g.t.addFacet(2, std::vector<int>{0, 1}.data());
    EXPECT_EQ(g.t.faces().size(), 3u);
}

TEST(DelaunayTriangulation, KeepsFacesInsideTheFacetsAndRecomputes) {
    Fixture f({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1.1}, {2, 1}});
    ASSERT_TRUE(f.t.compute());
    const std::size_t all = f.t.faces().size();
    ASSERT_EQ(all, 4u);
    const auto left = cg::PolygonFacet::fromXY({{0, 0}, {1, 0}, {1, 2}, {0, 2}});
    ASSERT_TRUE(f.t.triangulate({&left}, true));
    ASSERT_FALSE(f.t.faces().empty());
    EXPECT_LT(f.t.faces().size(), all);
    for (const auto& face : f.t.faces()) {
        const double cx = (f.t.x(face.node(0)) + f.t.x(face.node(1)) + f.t.x(face.node(2))) / 3.0;
        EXPECT_LT(cx, 1.0);
    }
    // A second computation replaces the faces of the first.
    ASSERT_TRUE(f.t.compute());
    EXPECT_EQ(f.t.faces().size(), all);
}

TEST(DelaunayTriangulation, SameInputSameFaces) {
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            xy.emplace_back(i, j + 0.1 * ((i * 7 + j * 3) % 5));
    Fixture a(xy), b(xy);
    ASSERT_TRUE(a.t.compute());
    ASSERT_TRUE(b.t.compute());
    EXPECT_EQ(a.t.faces(), b.t.faces());
    expectDelaunay(a.t);
    EXPECT_NEAR(totalArea(a.t), totalArea(b.t), 0.0);
}

} // namespace

namespace {

TEST(DelaunayTriangulation, CocircularSetsAreFannedIntoTriangles) {
    std::vector<std::pair<double, double>> grid;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            grid.emplace_back(i, j);
    Fixture g(grid);
    ASSERT_TRUE(g.t.compute()) << g.t.errorText().toStdString();
    EXPECT_EQ(g.t.faces().size(), 18u);
    EXPECT_NEAR(totalArea(g.t), 9.0, 1e-9);
    expectDelaunay(g.t);

    std::vector<std::pair<double, double>> octagon;
    for (int k = 0; k < 8; ++k)
        octagon.emplace_back(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4));
    Fixture o(octagon);
    ASSERT_TRUE(o.t.compute()) << o.t.errorText().toStdString();
    EXPECT_EQ(o.t.faces().size(), 6u);
    EXPECT_NEAR(totalArea(o.t), 2.0 * std::sqrt(2.0), 1e-9);
}

TEST(DelaunayTriangulation, RegressionClustersFarApartKeepEveryNodeAndStayDelaunay) {
    // Two 10 m clusters, from 1 km to 1000 km apart. Without scaling the lifted height, the hull
    // lost most of the nodes of the farthest pair and kept faces that were not Delaunay.
    for (const double gap : {1e3, 1e5, 1e6}) {
        SCOPED_TRACE(gap);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> within(0.0, 10.0);
        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i < 100; ++i)
            xy.emplace_back(within(random) + (i < 50 ? 0.0 : gap), within(random));
        Fixture f(xy);
        ASSERT_TRUE(f.t.compute()) << f.t.errorText().toStdString();
        std::set<int> used;
        for (const auto& face : f.t.faces()) {
            EXPECT_GT(signedArea(f.t, face), 0.0);
            // No node strictly inside the circle, tested about the face's first node in long
            // double so that the check itself does not round away what it looks for.
            using R = long double;
            const R ox = f.t.x(face.node(0)), oy = f.t.y(face.node(0));
            R px[3], py[3];
            for (int k = 0; k < 3; ++k) {
                used.insert(face.node(k));
                px[k] = f.t.x(face.node(k)) - ox;
                py[k] = f.t.y(face.node(k)) - oy;
            }
            const R orient = px[1] * py[2] - px[2] * py[1];
            for (int i = 0; i < f.t.numNodes(); ++i) {
                const R qx = f.t.x(i) - ox, qy = f.t.y(i) - oy;
                R m[3][3];
                for (int k = 0; k < 3; ++k) {
                    const R dx = px[k] - qx, dy = py[k] - qy;
                    m[k][0] = dx;
                    m[k][1] = dy;
                    m[k][2] = dx * dx + dy * dy;
                }
                const R det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                              m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
                // det > 0 for a node inside the circle of an anticlockwise face; the allowance is
                // relative to the face's own size.
                EXPECT_LE(det, 1e-9L * orient * face.radius() * face.radius())
                    << "node " << i << " inside the circle of face " << face.node(0) << ", " << face.node(1)
                    << ", " << face.node(2);
            }
        }
        EXPECT_EQ(used.size(), 100u);
    }
}

} // namespace
