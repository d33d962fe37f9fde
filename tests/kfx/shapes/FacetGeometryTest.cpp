/*
 * Exercises polygons, and the facet code beneath them, on small outlines whose results can be
 * worked out by hand. The fixture's polygon(), polygonOver() and point() create the shapes, and
 * its lists keep hold of them, so a test that removes one itself first takes it off the list. Many
 * tests walk a table of outlines or repeat a check with the corners reversed, since results must
 * not depend on the sense unless they are signed. Edits are checked on both sides: the lists of
 * points and lines, and the observers registered with them.
 */
#include "PolygonFixture.h"

#include "common/PlainFacet.h"

#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <cmath>

using namespace shapetest;

namespace {
// The corners run anticlockwise. Edge i joins corner i to corner i + 1, so edge 3 closes the
// outline back to corner 0.
const std::vector<XY> unitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
} // namespace

TEST_F(PolygonTest, ListAccessWrapsAndRemovalsReportMissingEntries) {
    kfx::Polygon* p = polygon(unitSquare);
    EXPECT_EQ(p->point(4), p->point(0));
    EXPECT_EQ(p->point(1000), p->point(0));
    EXPECT_EQ(p->line(4), p->line(0));
    EXPECT_EQ(p->nextPointIndex(3), 0);
    EXPECT_EQ(p->previousPointIndex(0), 3);
    // Unlike point() and line(), the index functions do not wrap their argument: from 0 to 3 they
    // step round the outline, and anything outside that range answers -1.
    EXPECT_EQ(p->nextPointIndex(4), -1);
    EXPECT_EQ(p->previousPointIndex(-1), -1);

    // With no entries there is no count to wrap an index by, so access answers null.
    kfx::Polygon empty;
    EXPECT_EQ(empty.point(0), nullptr);
    EXPECT_EQ(empty.line(0), nullptr);

    // A line that is not listed: a diagnostic, nothing erased, no registration left behind.
    auto* stray = new kfx::StraightLine(p->point(0), p->point(2));
    // Registered by hand, so that there is a registration for removeLine() to withdraw even though
    // the line is not in the list.
    stray->observers()->add(p);
    const int before = kfx::diagnosticCount();
    p->removeLine(stray);
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_EQ(p->numLines(), 4);
    EXPECT_FALSE(stray->observers()->contains(p));
    // The polygon did not take this line over, so the test deletes it. The count of 3 at corner 0
    // below leaves no room for the diagonal among that corner's observers.
    delete stray;

    // Registering twice leaves one entry.
    p->addObserver();
    p->addObserver();
    EXPECT_EQ(p->point(0)->observers()->count(), 3u); // two edges and the polygon
}

TEST_F(PolygonTest, RemovingAFacetKeepsWhatItsNeighbourShares) {
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(1, 0);
    kfx::Point* c = point(1, 1);
    kfx::Point* d = point(0, 1);
    kfx::Point* e = point(2, 0);
    kfx::Point* f = point(2, 1);
    kfx::Polygon* left = polygonOver({a, b, c, d});
    kfx::Polygon* right = polygonOver({b, e, f, c});
    kfx::Line* shared = left->line(1);
    ASSERT_EQ(right->lineIndex(shared), 3); // the common edge is one object
    // Points held by a part, so that removing the unshared ones is seen.
    kfx::Part part;
    for (kfx::Point* p : {a, b, c, d})
        part.addShape(p);
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](kfx::Point* p) { return p == a || p == b || p == c || p == d; }),
                 points.end());
    // The key and its list are fetched while d exists: after the removal d itself can no longer be
    // asked, but the list can still show that the key has no object.
    const int dKey = d->key();
    const auto dKeys = d->sharedKeyList();
    // The fixture must forget the polygon before it is removed, or it would be left holding a
    // pointer to an object that is gone.
    polygons.erase(std::find(polygons.begin(), polygons.end(), left));
    left->remove();
    EXPECT_EQ(dKeys->object(dKey), nullptr); // unshared: gone
    EXPECT_EQ(right->lineIndex(shared), 3);  // shared: stays, still listed
    EXPECT_EQ(right->point(0), b);
    EXPECT_EQ(right->point(3), c);
    EXPECT_TRUE(part.pointsContainer()->contains(b));
    EXPECT_TRUE(shared->observers()->contains(right));
    polygons.erase(std::find(polygons.begin(), polygons.end(), right));
    delete right;
    // A copy of the list, because remove() takes shapes out of the container and would upset a
    // loop running over it directly.
    const std::vector<kfx::Shape*> held = part.pointsContainer()->elements();
    for (kfx::Shape* s : held)
        s->remove();
}

TEST_F(PolygonTest, ValidityUsesTheMagnitudeOfTheArea) {
    struct Case {
        const char* name;
        std::vector<XY> corners;
        bool valid;
    };
    // The bow tie has four distinct corners, but its lobes cancel: the cross products 0 - 1 + 1 +
    // 0 sum to area 0. The slivers do have an area, of magnitude 1e-13, which is too small to
    // count.
    const Case cases[] = {
        {"anticlockwise square", unitSquare, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        // A sliver whose area lies within the tolerance: the square root of a negative area
        // was NaN and passed as valid.
        {"clockwise sliver", {{0, 0}, {1, -1e-13}, {2, 0}}, false},
        {"anticlockwise sliver", {{0, 0}, {2, 0}, {1, 1e-13}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(polygon(c.corners)->isValid(), c.valid) << c.name;
}

TEST_F(PolygonTest, SignedAreaAndOrientationFollowTheSense) {
    struct Case {
        const char* name;
        std::vector<XY> corners;
        // Positive for anticlockwise and negative for clockwise corners. The triangle gives 3 * 3
        // / 2 = 4.5.
        double area;
    };
    // Products of such coordinates reach 1e14 while the area is 1, so the result is a tiny
    // difference between huge terms. It must still come out within 1e-9 and with the right sign.
    const double far = 1e7;
    const Case cases[] = {
        {"anticlockwise unit square", unitSquare, 1.0},
        {"clockwise unit square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1.0},
        {"anticlockwise far from the origin",
         {{far, far}, {far + 1, far}, {far + 1, far + 1}, {far, far + 1}},
         1.0},
        {"clockwise far from the origin",
         {{far, far}, {far, far + 1}, {far + 1, far + 1}, {far + 1, far}},
         -1.0},
        {"triangle", {{0, 0}, {3, 0}, {0, 3}}, 4.5},
    };
    for (const Case& c : cases) {
        kfx::Polygon* p = polygon(c.corners);
        EXPECT_NEAR(p->signedArea(), c.area, 1e-9) << c.name;
        EXPECT_EQ(p->isAntiClockwise(), c.area > 0) << c.name;
    }
}

TEST_F(PolygonTest, ContainmentAndBoundaryLookups) {
    kfx::Polygon* p = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    struct Case {
        geometry::Point at;
        bool inside;
        bool onBoundary;
    };
    const Case cases[] = {
        {{1, 1, 0}, true, false},  {{0, 0, 0}, false, true},  {{1, 0, 0}, false, true},
        {{3, 1, 0}, false, false}, {{1, 1, 1}, false, false},
    };
    // Inside is strict: a corner and a point on an edge are on the boundary but not contained. The
    // point (1, 1, 1) lies above the middle of the square, off its plane, and is neither.
    for (const Case& c : cases) {
        EXPECT_EQ(p->contains(c.at), c.inside) << c.at;
        EXPECT_EQ(p->isOnBoundary(c.at), c.onBoundary) << c.at;
    }
    // -7 is neither an edge index nor a position along an edge, so it shows whether edgeAt() wrote
    // its outputs. On a miss the edge index keeps the caller's value.
    int edge = -7;
    double t = -7;
    ASSERT_TRUE(p->edgeAt(geometry::Point(2, 0, 0), edge, t)); // a vertex: the edge starting there
    EXPECT_EQ(edge, 1);
    EXPECT_NEAR(t, 0.0, 1e-12);
    edge = -7;
    EXPECT_FALSE(p->edgeAt(geometry::Point(5, 5, 0), edge, t));
    EXPECT_EQ(edge, -7);
    // Ending at the centre, the segment crosses the left edge only; extended to x = 3 it crosses
    // the right edge too.
    EXPECT_EQ(p->segmentCrossings(geometry::Point(-1, 1, 0), geometry::Point(1, 1, 0)), 1);
    EXPECT_EQ(p->segmentCrossings(geometry::Point(-1, 1, 0), geometry::Point(3, 1, 0)), 2);
    // The four edges are equally long, and the tie goes to the lowest index.
    EXPECT_EQ(p->longestEdgeIndex(), 0);
}

TEST_F(PolygonTest, GridPointsAndInsetOutline) {
    kfx::Polygon* square = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::vector<geometry::Point> grid;
    // Steps of 1 in a square of side 10 leave the positions 1 to 9 in each direction, 9 * 9 = 81
    // points, with none on the outline.
    ASSERT_TRUE(square->createGridPoints(grid, geometry::Vector(1, 1, 0)));
    ASSERT_EQ(grid.size(), 81u);
    for (const geometry::Point& g : grid) {
        EXPECT_EQ(g.x(), std::round(g.x()));
        EXPECT_GE(g.x(), 1.0);
        EXPECT_LE(g.y(), 9.0);
    }
    grid.clear();
    // A step of 20 is longer than the side, so no grid position falls inside.
    square->createGridPoints(grid, geometry::Vector(20, 20, 0));
    EXPECT_TRUE(grid.empty());

    // The inset has to move inwards whichever way the corners run; an offset to a fixed side of
    // each edge would grow one of the two squares.
    for (bool anticlockwise : {true, false}) {
        std::vector<XY> c{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        if (!anticlockwise)
            std::reverse(c.begin(), c.end());
        std::vector<geometry::Point> inset;
        polygon(c)->offsetOutline(inset, 1.0);
        ASSERT_EQ(inset.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // Inset corner i belongs to outline corner i, so the order is kept: a coordinate of 0
            // becomes 1 and one of 4 becomes 3.
            EXPECT_NEAR(inset[i].x(), c[i].first == 0 ? 1 : 3, 1e-9) << anticlockwise;
            EXPECT_NEAR(inset[i].y(), c[i].second == 0 ? 1 : 3, 1e-9) << anticlockwise;
        }
    }
}

TEST_F(PolygonTest, LinesAcrossTheOutline) {
    kfx::Polygon* p = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Through a vertex and an edge: the vertex is the polygon's own point, the other a new one.
    kfx::Point* from = point(-1, -1);
    kfx::Point* to = point(0.5, 0.5);
    kfx::StraightLine diagonal(from, to);
    // The line counts as unbounded: it ends at (0.5, 0.5), yet the crossing at (2, 2) is found.
    // Both crossings fall on corners, and the polygon's own point objects are returned for them.
    const auto crossings = p->intersections(diagonal);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_EQ(crossings[0].first, p->point(0));
    EXPECT_EQ(crossings[0].second, 0);
    EXPECT_EQ(*crossings[1].first, geometry::Point(2, 2, 0));
    EXPECT_EQ(crossings[1].first, p->point(2));
    // The points belong to the fixture, so the local line lets go of them before it is destroyed.
    // Withdrawing comes first, while the line still knows its points.
    diagonal.eraseObserver();
    diagonal.clearPoints();

    std::vector<geometry::StraightLine> inside;
    // The two points only fix the direction of the cutting line. At x = 5 it misses the square,
    // while the one given below y = -4 is cut to the piece from (1, 0) to (1, 2).
    EXPECT_FALSE(p->clip(geometry::StraightLine(geometry::Point(5, 0, 0), geometry::Point(5, 1, 0)), inside));
    EXPECT_TRUE(
        p->clip(geometry::StraightLine(geometry::Point(1, -5, 0), geometry::Point(1, -4, 0)), inside));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(*inside[0].firstPoint(), geometry::Point(1, 0, 0));
    EXPECT_EQ(*inside[0].secondPoint(), geometry::Point(1, 2, 0));
    // A notch: two pieces.
    kfx::Polygon* u = polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    inside.clear();
    // At y = 2 the outline has two arms, x from 0 to 1 and from 2 to 3, with the notch between
    // them.
    u->clip(geometry::StraightLine(geometry::Point(-1, 2, 0), geometry::Point(0, 2, 0)), inside);
    EXPECT_EQ(inside.size(), 2u);

    EXPECT_FALSE(p->overlaps(*polygon({{2, 0}, {3, 0}, {3, 2}, {2, 2}}))); // touching along an edge
    // The qualified name bypasses virtual dispatch, so the base class version is tested even if
    // the polygon overrides it.
    EXPECT_TRUE(
        static_cast<const kfx::Facet*>(p)->kfx::Facet::overlaps(*polygon({{0.5, 0.5}, {1, 0.5}, {1, 1}})));
}

TEST_F(PolygonTest, CommonSegmentSetsAClearedLineForEitherSense) {
    kfx::Polygon* left = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (bool sameSense : {true, false}) {
        // The edges overlap only in part: x = 1 from y = 0 to 2 here, against 0 to 1 on the left
        // square. The common segment is the shorter one.
        std::vector<XY> c{{1, 0}, {2, 0}, {2, 2}, {1, 2}}; // its left edge holds the right edge of left
        if (!sameSense)
            std::reverse(c.begin(), c.end());
        kfx::Polygon* right = polygon(c);
        // A default line starts with two points of its own at the origin: both ends are replaced.
        kfx::StraightLine line;
        ASSERT_TRUE(left->commonSegment(*right, line)) << sameSense;
        // Which end comes first may change with the sense, so the ends are sorted before they are
        // compared.
        std::vector<XY> ends{{line.firstX(), line.firstY()}, {line.lastX(), line.lastY()}};
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, (std::vector<XY>{{1, 0}, {1, 1}})) << sameSense;
        line.eraseObserver();
        line.clearPoints();
    }
}

TEST_F(PolygonTest, EditsKeepListsAndRegistrationsInStep) {
    kfx::Polygon* p = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Splitting the closing line: the point goes last and the new line, to point 0, too.
    auto* closing = dynamic_cast<kfx::StraightLine*>(p->line(3));
    ASSERT_NE(closing, nullptr);
    kfx::Point* mid = point(0, 0.5);
    kfx::StraightLine* newLine = nullptr;
    kfx::Shape* n1 = nullptr;
    kfx::Shape* n2 = nullptr;
    // The closing line runs from point 0 to point 3; split it as the model does.
    ASSERT_TRUE(closing->splitAt(mid, newLine, n1, n2));
    p->holdGeometry(newLine);
    EXPECT_EQ(p->numPoints(), 5);
    EXPECT_EQ(p->numLines(), 5);
    // Either direction is accepted, since the closing line runs from point 0 to point 3. For the
    // last line, i = 4, point(5) wraps round to point 0.
    for (int i = 0; i < 5; ++i) {
        const kfx::Line* l = p->line(i);
        const bool joins = (l->firstPoint() == p->point(i) && l->lastPoint() == p->point(i + 1)) ||
                           (l->lastPoint() == p->point(i) && l->firstPoint() == p->point(i + 1));
        EXPECT_TRUE(joins) << i;
    }

    // A point on an edge moves inside along the bisector.
    geometry::Point onEdge(0.5, 0, 0);
    ASSERT_TRUE(p->moveInside(onEdge, 0.1));
    EXPECT_TRUE(p->contains(onEdge));
    geometry::Point away(5, 5, 0);
    EXPECT_FALSE(p->moveInside(away, 0.1));

    // Aligning a point list that starts one place late: line 0 joins its last and first point.
    auto* facet = new vireo_test::PlainFacet();
    kfx::Polygon* q = polygon({{0, 0}, {1, 0}, {1, 1}});
    for (int i : {1, 2, 0})
        facet->appendPoint(q->point(i));
    for (int i = 0; i < 3; ++i)
        facet->appendLine(q->line(i));
    EXPECT_FALSE(facet->firstLineJoinsFirstPoints());
    EXPECT_TRUE(facet->alignPointsWithLines());
    EXPECT_EQ(facet->point(0), q->point(0));
    delete facet;
}

namespace {
/// A handler that answers one part (the outline) or fails with a chosen code, and counts how
/// many handlers are alive.
class FakeHandler : public kfx::ConcaveHandler {
public:
    // The failure code is fixed when the handler is made; 0 means that split() succeeds.
    FakeHandler(const std::vector<geometry::Point>& outline, int failure) : failure_(failure) {
        parts_.push_back(outline);
        ++alive;
    }
    ~FakeHandler() override { --alive; }
    const std::vector<Part>& split() override {
        if (failure_)
            throw kfx::Exception("split failed", failure_);
        return parts_;
    }
    const std::vector<Part>& parts() override { return parts_; }
    void internalPoints(std::vector<geometry::Point>& out, double dx, double dy) override {
        out.emplace_back(dx, dy, 0.0);
    }
    // Shared by all handlers, so it shows whether replacing one destroyed its predecessor.
    static inline int alive = 0;

private:
    std::vector<Part> parts_;
    int failure_;
};
} // namespace

TEST_F(PolygonTest, ConcaveSplitsReplaceTheHandlerAndNameTheFacet) {
    kfx::Polygon* p = polygon(unitSquare);
    EXPECT_EQ(p->getConcaveHandler(), nullptr);
    int failure = 0;
    // The lambda captures the code by reference, so each later split gets a handler with the
    // current value. The factory is a shared setting and is cleared at the end, before that local
    // goes out of scope.
    kfx::ConcaveHandler::factory() = [&failure](const std::vector<geometry::Point>& outline) {
        return std::make_unique<FakeHandler>(outline, failure);
    };
    p->splitConcave();
    ASSERT_NE(p->getConcaveHandler(), nullptr);
    EXPECT_EQ(p->getConcaveHandler()->parts().front().size(), 4u);
    p->splitConcave();
    EXPECT_EQ(FakeHandler::alive, 1); // the second split replaced the first handler

    struct Case {
        int code;
        const char* words;
    };
    // Codes 1002 and 1003 come back with a message that names the facet, while 7 keeps the
    // handler's own words. In each case the code itself is passed on unchanged.
    for (const Case& c :
         {Case{1002, "Maximum number of concave parts in"},
          Case{1003, "Missing boundary in concave area splitting algorithm for"}, Case{7, "split failed"}}) {
        failure = c.code;
        try {
            p->splitConcave();
            // Reached only if the split did not throw; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.code;
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(QString(e.what()).contains(c.words)) << e.what();
            if (c.code != 7) {
                EXPECT_TRUE(QString(e.what()).contains(p->name())) << e.what();
            }
        }
        EXPECT_NE(p->getConcaveHandler(), nullptr); // the new handler stays
    }
    kfx::ConcaveHandler::factory() = nullptr;
    // Without a factory the split throws, and the handler of the previous round is gone too, which
    // brings the number alive back to 0.
    EXPECT_THROW(p->splitConcave(), kfx::Exception);
    EXPECT_EQ(p->getConcaveHandler(), nullptr);
    EXPECT_EQ(FakeHandler::alive, 0);
}
