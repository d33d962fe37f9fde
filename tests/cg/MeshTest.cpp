#include "cg/CTDelaunay.h"
#include "cg/ContourLine.h"
#include "cg/PlaneFacet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using cg::CTDelaunay;
using cg::PolygonFacet;
using XY = std::vector<std::pair<double, double>>;

double polygonArea(const XY& xy) {
    double a = 0.0;
    for (std::size_t i = 0; i < xy.size(); ++i) {
        const auto& p = xy[i];
        const auto& q = xy[(i + 1) % xy.size()];
        a += p.first * q.second - p.second * q.first;
    }
    return 0.5 * a;
}

/// Checks that the mesh is all triangles, anticlockwise, inside the facet and covering its area.
void expectTriangulates(const CTDelaunay& m, const PolygonFacet& facet, double area) {
    ASSERT_GT(m.numFaces(), 0);
    double sum = 0.0;
    std::vector<int> v;
    for (int f = 0; f < m.numFaces(); ++f) {
        m.faceVertices(f, v);
        ASSERT_EQ(v.size(), 3u) << "face " << f;
        const geometry::Point a = m.vertex(v[0]), b = m.vertex(v[1]), c = m.vertex(v[2]);
        const double s = 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y()));
        EXPECT_GT(s, 0.0) << "face " << f;
        sum += s;
        const geometry::Point centroid((a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3, 0.0);
        EXPECT_TRUE(facet.containsPoint(centroid)) << "face " << f << " lies outside";
    }
    EXPECT_NEAR(sum, std::fabs(area), 1e-9);
}

TEST(CTDelaunay, UnitSquareGivesCutSidesInteriorGridAndTriangles) {
    const auto square = PolygonFacet::fromXY({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CTDelaunay m;
    ASSERT_TRUE(m.mesh(square, 0.25));
    // 4 corners, 3 cut points per side, the 3 x 3 interior grid.
    EXPECT_EQ(m.numVertices(), 4 + 12 + 9);
    EXPECT_EQ(m.currentMesh()->numSidePieces(), 16);
    int interior = 0;
    for (int i = 0; i < m.numVertices(); ++i) {
        const geometry::Point p = m.vertex(i);
        if (!m.currentMesh()->vertex(i).isBoundary()) {
            ++interior;
            EXPECT_NEAR(std::fmod(p.x(), 0.25), 0.0, 1e-12);
            EXPECT_NEAR(std::fmod(p.y(), 0.25), 0.0, 1e-12);
        }
    }
    EXPECT_EQ(interior, 9);
    expectTriangulates(m, square, 1.0);
}

TEST(CTDelaunay, SideIsCutIntoRoundedNumberOfPieces) {
    // Sides 1.6 h (two pieces), 0.4 h (one), 1.6 h, 0.4 h; and a side of 1.4 h keeps one piece.
    CTDelaunay m;
    ASSERT_TRUE(m.mesh(PolygonFacet::fromXY({{0, 0}, {1.6, 0}, {1.6, 0.4}, {0, 0.4}}), 1.0));
    EXPECT_EQ(m.currentMesh()->numSidePieces(), 6);
    ASSERT_TRUE(m.mesh(PolygonFacet::fromXY({{0, 0}, {1.4, 0}, {1.4, 0.4}, {0, 0.4}}), 1.0));
    EXPECT_EQ(m.currentMesh()->numSidePieces(), 4);
}

TEST(CTDelaunay, ClockwiseAndRepeatedPointsGiveAnticlockwiseBoundary) {
    const XY clockwise = {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const auto facet = PolygonFacet::fromXY(clockwise);
    CTDelaunay m;
    ASSERT_TRUE(m.mesh(facet, 10.0));
    // The repeated corner and the closing point give no vertex of their own.
    ASSERT_EQ(m.currentMesh()->numBoundaryVertices(), 4);
    XY boundary;
    for (int i = 0; i < 4; ++i)
        boundary.emplace_back(m.vertex(i).x(), m.vertex(i).y());
    EXPECT_GT(polygonArea(boundary), 0.0);
    expectTriangulates(m, facet, 1.0);
    std::vector<int> v;
    m.faceVertices(0, v);
    EXPECT_EQ(v.size(), 3u);
}

TEST(CTDelaunay, MeshesConcaveAndCutPolygons) {
    struct Case {
        const char* name;
        XY xy;
        double h;
    };
    const Case cases[] = {
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.4},
        {"slot cut from the top",
         {{0, 0}, {4, 0}, {4, 2}, {2.2, 2}, {2.2, 0.5}, {1.8, 0.5}, {1.8, 2}, {0, 2}},
         0.5},
        {"narrow strip without grid points", {{0, 0}, {3, 0}, {3, 0.1}, {0, 0.1}}, 0.5},
        {"arrow head", {{0, 0}, {2, 1}, {0, 2}, {0.6, 1}}, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto facet = PolygonFacet::fromXY(c.xy);
        CTDelaunay m;
        ASSERT_TRUE(m.mesh(facet, c.h));
        expectTriangulates(m, facet, polygonArea(c.xy));
    }
}

TEST(CTDelaunay, DegenerateInputGivesAnEmptyMeshAndFalse) {
    struct Case {
        const char* name;
        XY xy;
        double h;
    };
    const Case cases[] = {
        {"zero area", {{0, 0}, {1, 1}, {2, 2}}, 0.5},
        {"two points", {{0, 0}, {1, 0}}, 0.5},
        {"all at one place", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0.5},
        {"zero element size", {{0, 0}, {1, 0}, {0, 1}}, 0.0},
        {"negative element size", {{0, 0}, {1, 0}, {0, 1}}, -1.0},
        {"element size not a number", {{0, 0}, {1, 0}, {0, 1}}, std::nan("")},
        {"element size far too small", {{0, 0}, {1000, 0}, {0, 1000}}, 1e-3},
    };
    CTDelaunay unused;
    EXPECT_EQ(unused.numVertices(), 0);
    EXPECT_THROW(unused.vertex(0), std::out_of_range);
    std::vector<int> indices;
    EXPECT_THROW(unused.faceVertices(0, indices), std::out_of_range);
    for (const auto& c : cases) {
        CTDelaunay m;
        EXPECT_FALSE(m.mesh(PolygonFacet::fromXY(c.xy), c.h)) << c.name;
        EXPECT_EQ(m.numVertices(), 0) << c.name;
        EXPECT_EQ(m.numFaces(), 0) << c.name;
    }
}

TEST(ContourLine, CrossesASingleTriangle) {
    CTDelaunay m;
    ASSERT_TRUE(m.mesh(PolygonFacet::fromXY({{0, 0}, {1, 0}, {0, 1}}), 10.0));
    ASSERT_EQ(m.numFaces(), 1);
    const double values[3] = {0.0, 1.0, 2.0};
    cg::ContourLine line;
    m.contour(line, 0.5, values);
    EXPECT_EQ(line.level(), 0.5);
    ASSERT_EQ(line.segments().size(), 1u);
    // The midpoint of the edge from vertex 0 to 1 and a quarter along the edge from 0 to 2.
    const auto& s = *line.segments()[0];
    std::vector<std::pair<double, double>> ends = {{s.firstPoint()->x(), s.firstPoint()->y()},
                                                   {s.secondPoint()->x(), s.secondPoint()->y()}};
    std::sort(ends.begin(), ends.end());
    EXPECT_NEAR(ends[0].first, 0.0, 1e-12);
    EXPECT_NEAR(ends[0].second, 0.25, 1e-12);
    EXPECT_NEAR(ends[1].first, 0.5, 1e-12);
    EXPECT_NEAR(ends[1].second, 0.0, 1e-12);

    // At the least value the vertex is found on both of its edges: one segment of zero length.
    m.contour(line, 0.0, values);
    ASSERT_EQ(line.segments().size(), 1u);
    EXPECT_NEAR(line.segments()[0]->length(), 0.0, 1e-12);

    // Outside the range: no segment, the level still set and the old segments gone.
    m.contour(line, 5.0, values);
    EXPECT_EQ(line.level(), 5.0);
    EXPECT_TRUE(line.segments().empty());

    const double flat[3] = {1.0, 1.0, 1.0};
    m.contour(line, 1.0, flat);
    EXPECT_TRUE(line.segments().empty());

    // Values that do not cover every vertex are refused before anything is read.
    EXPECT_THROW(m.contour(line, 0.5, std::vector<double>{0.0, 1.0}), std::invalid_argument);
    EXPECT_THROW(m.contour(line, 0.5, static_cast<const double*>(nullptr)), std::invalid_argument);
    m.contour(line, 0.5, std::vector<double>{0.0, 1.0, 2.0});
    EXPECT_EQ(line.segments().size(), 1u);
}

TEST(ContourLine, OfALinearFieldLiesOnItsLevelLine) {
    const auto square = PolygonFacet::fromXY({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CTDelaunay m;
    ASSERT_TRUE(m.mesh(square, 0.25));
    std::vector<double> values;
    for (int i = 0; i < m.numVertices(); ++i)
        values.push_back(m.vertex(i).x() + 2.0 * m.vertex(i).y());
    cg::ContourLine line;
    m.contour(line, 1.3, values.data());
    ASSERT_FALSE(line.segments().empty());
    double length = 0.0;
    for (const auto& s : line.segments()) {
        for (const geometry::Point* p : {s->firstPoint(), s->secondPoint()}) {
            EXPECT_NEAR(p->x() + 2.0 * p->y(), 1.3, 1e-9);
            EXPECT_GE(p->x(), -1e-9);
            EXPECT_LE(p->x(), 1.0 + 1e-9);
        }
        length += s->length();
    }
    // The level line x + 2y = 1.3 runs through the square from (1, 0.15) to (0, 0.65).
    EXPECT_NEAR(length, std::sqrt(1.25), 1e-9);
}

} // namespace

namespace {

TEST(CTDelaunay, ZeroWidthSlitEndsWithoutHangAndKeepsTrianglesInside) {
    // The boundary runs down the slit and back up along the same line, so the cut points of its
    // two sides coincide in pairs. Faces at the slit may stay larger than triangles (callers skip
    // them), but no diagonal may double an edge: with h = 0.3 that once made thousands of broken
    // faces and took minutes.
    const XY xy = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 0.5}, {2, 2}, {0, 2}};
    for (const double h : {0.5, 0.3}) {
        SCOPED_TRACE(h);
        CTDelaunay m;
        ASSERT_TRUE(m.mesh(PolygonFacet::fromXY(xy), h));
        // A plane graph of V vertices has at most 3 V - 6 edges.
        EXPECT_LE(m.currentMesh()->numHalfEdges(), 2 * (3 * m.numVertices() - 6));
        EXPECT_LE(m.numFaces(), 2 * m.numVertices());
        double sum = 0.0;
        std::vector<int> v;
        for (int f = 0; f < m.numFaces(); ++f) {
            m.faceVertices(f, v);
            if (v.size() != 3)
                continue;
            const geometry::Point a = m.vertex(v[0]), b = m.vertex(v[1]), c = m.vertex(v[2]);
            const double s = 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y()));
            EXPECT_GT(s, 0.0);
            for (const auto& p : {a, b, c}) {
                EXPECT_TRUE(p.x() >= 0.0 && p.x() <= 4.0 && p.y() >= 0.0 && p.y() <= 2.0);
            }
            sum += s;
        }
        EXPECT_GT(sum, 6.0);
        EXPECT_LE(sum, 8.0 + 1e-9);
    }
}

TEST(CTDelaunay, RegressionSmallFacetAtSurveyedCoordinatesMeshesAnticlockwise) {
    // A 2 cm square at surveyed coordinates, given anticlockwise and clockwise: its sense was
    // misread, so its sides were walked the wrong way round.
    const double x0 = 512345.0, y0 = 6123456.0;
    const XY anticlockwise = {{x0, y0}, {x0 + 0.02, y0}, {x0 + 0.02, y0 + 0.02}, {x0, y0 + 0.02}};
    const XY clockwise(anticlockwise.rbegin(), anticlockwise.rend());
    for (const XY& xy : {anticlockwise, clockwise}) {
        const auto facet = PolygonFacet::fromXY(xy);
        CTDelaunay m;
        ASSERT_TRUE(m.mesh(facet, 0.005));
        XY boundary;
        for (int i = 0; i < m.currentMesh()->numBoundaryVertices(); ++i)
            boundary.emplace_back(m.vertex(i).x() - x0, m.vertex(i).y() - y0);
        EXPECT_GT(polygonArea(boundary), 0.0);
        expectTriangulates(m, facet, 4e-4);
    }
}

} // namespace
