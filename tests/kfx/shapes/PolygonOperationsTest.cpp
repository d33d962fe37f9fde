/*
 * Exercises how kfx::Polygon is built, queried, overlapped, cut, merged and edited, checking the
 * resulting corners as well as the fate of the points and lines involved. Corners mostly come from
 * the PolygonTest fixture, and polygons that an operation returns are handed to keep(), so that
 * TearDown deletes them before the points they stand on. The overlap query and the rejected
 * outlines are checked by comparing a Snapshot and the count of registered objects from before and
 * after. Where a test uses a kfx::Part or a StraightLine on the stack, it cleans up in its own
 * body, in an order that matters.
 */
#include "PolygonFixture.h"

#include "kfxcore/Exception.h"
#include "kfx/geometry_management/GeometryManager.h"

#include <cmath>

using namespace shapetest;

namespace {
// Takes its argument by value, so the caller's list keeps its order. The start changes along with
// the sense: (0,0) (2,0) (2,2) (0,2) becomes (0,2) (2,2) (2,0) (0,0).
std::vector<XY> reversed(std::vector<XY> c) {
    std::reverse(c.begin(), c.end());
    return c;
}

/// What the outlines of a model are: every polygon's points with their observer counts and its
/// lines, by position, so that a query can be shown to change nothing.
struct Snapshot {
    // One list per polygon, its points first and then its lines. Addresses are held instead of
    // coordinates, so a point swapped for another at the same place counts as a change.
    std::vector<std::vector<const void*>> lists;
    // One flat list over all polygons, in the same order as the entries of the lists above.
    std::vector<std::size_t> counts;
    bool operator==(const Snapshot&) const = default;
};
// Polygons are visited in the order given, so two snapshots compare equal only if taken over the
// same sequence. A closed square adds eight addresses and eight counts.
Snapshot snapshot(const std::vector<kfx::Polygon*>& polygons) {
    Snapshot s;
    for (const kfx::Polygon* p : polygons) {
        std::vector<const void*> list;
        for (const kfx::Point* q : p->points()) {
            list.push_back(q);
            s.counts.push_back(q->observers()->count());
        }
        for (const kfx::Line* l : p->lines()) {
            list.push_back(l);
            s.counts.push_back(l->observers()->count());
        }
        s.lists.push_back(list);
    }
    return s;
}
} // namespace

TEST_F(PolygonTest, BuildingAddsOneLinePerPointAndSharesCommonEdges) {
    auto* p = keep(new kfx::Polygon());
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(1, 0);
    kfx::Point* c = point(1, 1);
    p->addPoint(a);
    EXPECT_EQ(p->numLines(), 0);
    p->addPoint(b);
    ASSERT_EQ(p->numLines(), 1);
    EXPECT_EQ(p->line(0)->firstPoint(), a);
    p->close(); // two points: nothing
    EXPECT_EQ(p->numLines(), 1);
    // The polygon is not registered with its points while it is still open; the same check turns
    // true after the close() with three corners.
    EXPECT_FALSE(a->observers()->contains(p));
    p->addPoint(c);
    p->close();
    ASSERT_EQ(p->numLines(), 3);
    // The closing line is stored from the lowest index to the highest, 0-2, although the outline
    // walks it from 2 to 0.
    EXPECT_EQ(p->line(2)->firstPoint(), a);
    EXPECT_EQ(p->line(2)->lastPoint(), c);
    EXPECT_TRUE(a->observers()->contains(p));

    // This outline walks the common edge from b to a, against the sense of p, and must still pick
    // up the existing line instead of making a second one.
    kfx::Polygon* q = polygonOver({b, a, point(0, -1)});
    EXPECT_EQ(q->line(0), p->line(0)); // the common edge is one line

    // Lines rebuilt from points alone: 0-1, 1-2, 2-3, 0-3.
    auto* r = keep(new kfx::Polygon());
    std::vector<kfx::Point*> four{point(5, 0), point(6, 0), point(6, 1), point(5, 1)};
    for (kfx::Point* x : four)
        r->appendPoint(x);
    // appendPoint() leaves the line list to this call, unlike addPoint(), which adds a line from
    // the second point on.
    r->rebuildLines();
    ASSERT_EQ(r->numLines(), 4);
    EXPECT_EQ(r->line(3)->firstPoint(), four[0]);
    EXPECT_EQ(r->line(3)->lastPoint(), four[3]);
    EXPECT_TRUE(r->firstLineJoinsFirstPoints());
}

TEST_F(PolygonTest, QueriesForZonesAndSolids) {
    kfx::Polygon* p = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Same coordinates on points of its own, which separates queries that compare positions from
    // those that compare objects.
    kfx::Polygon* copy = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_TRUE(p->containsShape(*copy));
    // Starts inside the square at (1,1) and ends outside at (3,1); being partly inside is not
    // enough to be contained.
    kfx::StraightLine out(point(1, 1), point(3, 1));
    EXPECT_FALSE(p->containsShape(out));
    // The line sits on the stack but its two points belong to the fixture, so it is detached from
    // them here, before TearDown deletes them.
    out.eraseObserver();
    out.clearPoints();
    // A lone point is answered with true even at (9,9), far outside the square, so this query
    // cannot serve as a point-in-polygon test.
    EXPECT_TRUE(p->containsShape(*point(9, 9)));
    // The direction follows the walk of the outline, not the stored line: the closing edge counts
    // as 3 to 0 although its line runs from 0 to 3.
    EXPECT_TRUE(p->hasDirectedEdge(p->point(3), p->point(0)));
    EXPECT_FALSE(p->hasDirectedEdge(p->point(1), p->point(0)));
    // Edges are matched by point object: the copy's corners lie at the same places but are not
    // corners of p.
    EXPECT_FALSE(p->hasDirectedEdge(copy->point(0), copy->point(1)));

    std::vector<kfx::Polygon::CommonPoint> common;
    // The neighbour has its own points at (2,0) and (2,2), so the match is by position; these are
    // corners 1 and 2 of p.
    p->commonPoints(*polygon({{2, 0}, {3, 0}, {3, 2}, {2, 2}}), common);
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common[0].indexInThis, 1);
    EXPECT_EQ(common[1].indexInThis, 2);
    EXPECT_EQ(p->firstLinePoint(0), nullptr);

    struct Case {
        std::vector<XY> corners;
        double z;
        geometry::Point centroid;
    };
    // In the crossed outline the cross products are 0, -4, 4 and 0, so the signed area is zero and
    // cannot be divided by. The mean of the corners is used instead: x = (0 + 2 + 2 + 0) / 4 = 1.
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0, {1, 1, 0}},
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 5, {1, 1, 5}},
        {{{0, 0}, {3, 0}, {0, 3}}, 0, {1, 1, 0}},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, {1, 1, 0}}, // crossed: lobes cancel, the mean
    };
    for (const Case& c : cases) {
        // The points are made one by one because polygon() places its corners at z = 0.
        std::vector<kfx::Point*> ps;
        for (const XY& xy : c.corners)
            ps.push_back(point(xy.first, xy.second, c.z));
        const geometry::Point g = polygonOver(ps)->centroid();
        EXPECT_NEAR(g.x(), c.centroid.x(), 1e-9);
        EXPECT_NEAR(g.y(), c.centroid.y(), 1e-9);
        EXPECT_NEAR(g.z(), c.centroid.z(), 1e-9);
    }
}

TEST_F(PolygonTest, VertexListsMarkCrossingsAndDirections) {
    kfx::Polygon* a = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    kfx::Polygon* b = polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    kfx::Polygon::VertexList la, lb;
    std::vector<kfx::Polygon::Crossing> x;
    ASSERT_TRUE(a->buildVertexLists(*b, la, lb, x));
    ASSERT_EQ(x.size(), 2u);
    // Four corners of a plus the two crossings, each inserted at its place along the edge it cuts.
    ASSERT_EQ(la.size(), 6u);
    // Along a: (0,0) (2,0) (2,1)EN (2,2) (1,2)EX (0,2).
    EXPECT_EQ(*la[2]->point, geometry::Point(2, 1, 0));
    // Walking up the right side of a, the outline enters b at (2,1) and leaves it again at (1,2);
    // plain corners carry no direction.
    EXPECT_EQ(la[2]->direction, kfx::Polygon::EN);
    EXPECT_EQ(la[4]->direction, kfx::Polygon::EX);
    EXPECT_EQ(la[0]->direction, kfx::Polygon::NONE);
    // A crossing has one record in each list, and the two point at each other. That link is what
    // lets a trace change from one outline to the other.
    EXPECT_EQ(la[2]->partner->partner, la[2]);
    kfx::Polygon::VertexList outline;
    // The trace starts where a enters b, follows a through (2,2) to the exit at (1,2), then
    // changes to b and returns by way of (1,1). The result is the common part of the two squares.
    ASSERT_TRUE(
        kfx::Polygon::traceBoundary(kfx::Polygon::findStartVertex(la, kfx::Polygon::EN), la, lb, outline));
    std::vector<XY> traced;
    for (const kfx::Polygon::Vertex* v : outline)
        traced.emplace_back(v->point->x(), v->point->y());
    EXPECT_EQ(traced, (std::vector<XY>{{2, 1}, {2, 2}, {1, 2}, {1, 1}}));
    // The outline consists of vertex pointers, so it is copied to plain coordinates before the
    // records are deleted.
    kfx::Polygon::deleteVertices(la);
    kfx::Polygon::deleteVertices(lb);
    // A crossing point that is a corner of neither polygon has no other owner here. One that fell
    // on an existing corner would belong to the fixture, and deleting it would free it twice.
    for (const auto& c : x)
        if (a->pointIndex(c.point) < 0 && b->pointIndex(c.point) < 0)
            delete c.point;

    // One shared corner: a single crossing, no lists.
    kfx::Polygon* corner = polygon({{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    // The old entries may name points deleted just above, so they are dropped before the vector is
    // used again.
    x.clear();
    EXPECT_FALSE(a->buildVertexLists(*corner, la, lb, x));
    EXPECT_TRUE(la.empty());
}

TEST_F(PolygonTest, OverlapIsAQueryThatChangesNothing) {
    kfx::Polygon* a = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    struct Case {
        const char* name;
        std::vector<XY> other;
        bool overlaps;
    };
    // Touching without common area is no overlap, be it at the corner (2,2) or along x = 2 from y
    // = 1 to y = 2. The inside case has no crossing at all, yet counts as an overlap.
    const Case cases[] = {
        {"crossing", {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, true},
        {"crossing, clockwise", reversed({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), true},
        {"inside", {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}, true},
        {"one corner", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, false},
        {"part of an edge", {{2, 1}, {4, 1}, {4, 3}, {2, 3}}, false},
        {"apart", {{5, 5}, {6, 5}, {6, 6}}, false},
    };
    for (const Case& c : cases) {
        kfx::Polygon* b = polygon(c.other);
        // Taken after b is made, so that only the two queries lie between the snapshots. Earlier
        // cases' polygons are still in the list and are checked as well.
        const Snapshot before = snapshot(polygons);
        const int objects = registered();
        EXPECT_EQ(a->overlaps(*b), c.overlaps) << c.name;
        EXPECT_EQ(b->overlaps(*a), c.overlaps) << c.name;
        EXPECT_EQ(snapshot(polygons), before) << c.name;
        EXPECT_EQ(registered(), objects) << c.name;
    }
}

TEST_F(PolygonTest, OverlappingSquaresDecomposeTheSameWayForEitherSense) {
    const std::vector<XY> first{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<XY> second{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // The areas add up: the common part is 1 and each remainder 3, which gives the 4 of either
    // square.
    const std::vector<XY> commonPart{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const std::vector<XY> restOfFirst{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<XY> restOfSecond{{1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 3}, {1, 3}};
    kfx::GeometryManager manager;
    for (int senses = 0; senses < 4; ++senses) {
        // Bit 0 gives the sense of a and bit 1 that of b, so 0 is both clockwise and 3 both
        // anticlockwise.
        const bool aAnti = senses & 1, bAnti = senses & 2;
        // New squares in each round, because the decomposition inserts the crossings into both
        // outlines.
        kfx::Polygon* a = polygon(aAnti ? first : reversed(first));
        kfx::Polygon* b = polygon(bAnti ? second : reversed(second));
        std::vector<kfx::Polygon*> c, pa, pb;
        std::vector<kfx::Polygon::Crossing> x;
        ASSERT_TRUE(a->decomposeOverlap(*b, c, pa, pb, x, manager)) << senses;
        // Handed over before the size checks: a failing ASSERT leaves the test at once, and pieces
        // not yet kept would leak.
        for (auto* v : {&c, &pa, &pb})
            for (kfx::Polygon* p : *v)
                keep(p);
        ASSERT_EQ(c.size(), 1u) << senses;
        ASSERT_EQ(pa.size(), 1u) << senses;
        ASSERT_EQ(pb.size(), 1u) << senses;
        EXPECT_EQ(normalised(*c[0]), normalised(commonPart, true)) << senses;
        EXPECT_EQ(normalised(*pa[0]), normalised(restOfFirst, true)) << senses;
        EXPECT_EQ(normalised(*pb[0]), normalised(restOfSecond, true)) << senses;
        // The crossings became vertices of both outlines.
        EXPECT_EQ(a->numPoints(), 6) << senses;
        EXPECT_EQ(b->numPoints(), 6) << senses;
        EXPECT_EQ(a->numLines(), 6) << senses;
        // The parts share their edges with each other.
        EXPECT_FALSE(c[0]->overlaps(*pa[0])) << senses;
    }
}

TEST_F(PolygonTest, ANestedSquareCutsItsHost) {
    kfx::Polygon* outer = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    kfx::Polygon* inner = polygon({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    // Seen from the polygon asked, 2 means that the argument lies inside it and 1 that it lies
    // inside the argument.
    EXPECT_EQ(outer->containment(*inner), 2);
    EXPECT_EQ(inner->containment(*outer), 1);
    std::vector<kfx::Polygon*> c, pa, pb;
    std::vector<kfx::Polygon::Crossing> x;
    kfx::GeometryManager manager;
    ASSERT_TRUE(outer->decomposeOverlap(*inner, c, pa, pb, x, manager));
    for (auto* v : {&c, &pa, &pb})
        for (kfx::Polygon* p : *v)
            keep(p);
    ASSERT_EQ(pa.size(), 2u);
    // No part of the inner square lies outside its host, so there is no remainder for it.
    EXPECT_TRUE(pb.empty());
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(normalised(*c[0]), normalised(corners(*inner), true));
    EXPECT_NEAR(std::fabs(pa[0]->signedArea()) + std::fabs(pa[1]->signedArea()), 16.0, 1e-9);
    EXPECT_EQ(outer->numPoints(), 6); // cut at (0,1) and (4,1)
}

TEST_F(PolygonTest, SplittingAlongALine) {
    kfx::Polygon* square = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Runs past the square at both ends and cuts it at (1,0) and (1,2).
    kfx::StraightLine cut(point(1, -1), point(1, 3));
    std::vector<kfx::Polygon*> pieces;
    ASSERT_TRUE(square->splitByLine(cut, pieces));
    for (kfx::Polygon* p : pieces)
        keep(p);
    ASSERT_EQ(pieces.size(), 2u);
    // Each piece starts at the crossing where its stretch of the outline begins and keeps the
    // sense of the square, hence two positive areas.
    EXPECT_EQ(corners(*pieces[0]), (std::vector<XY>{{1, 0}, {2, 0}, {2, 2}, {1, 2}}));
    EXPECT_EQ(corners(*pieces[1]), (std::vector<XY>{{1, 2}, {0, 2}, {0, 0}, {1, 0}}));
    EXPECT_GT(pieces[0]->signedArea(), 0);
    EXPECT_GT(pieces[1]->signedArea(), 0);
    cut.eraseObserver();
    cut.clearPoints();

    // A drawn segment that ends inside: one crossing left, no split.
    kfx::StraightLine shortCut(point(1, -1), point(1, 1));
    // A separate vector, since pieces already holds two polygons and could not show that nothing
    // was added.
    std::vector<kfx::Polygon*> none;
    EXPECT_FALSE(square->splitByLine(shortCut, none));
    EXPECT_TRUE(none.empty());
    shortCut.eraseObserver();
    shortCut.clearPoints();

    // Through two opposite corners: the corners themselves are the cut points.
    kfx::StraightLine diagonal(point(-1, -1), point(3, 3));
    ASSERT_TRUE(square->splitByLine(diagonal, pieces));
    // splitByLine() appends to the vector. The first two pieces are already kept, and keeping them
    // again would delete them twice.
    for (std::size_t i = 2; i < pieces.size(); ++i)
        keep(pieces[i]);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[2]->pointIndex(square->point(0)) >= 0, true);
    EXPECT_EQ(pieces[2]->pointIndex(square->point(2)) >= 0, true);
    diagonal.eraseObserver();
    diagonal.clearPoints();
}

TEST_F(PolygonTest, MergingAtACommonEdge) {
    // The points a, b and c are named so that both squares can be built on the same b and c, which
    // makes b-c their common edge.
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(1, 0);
    kfx::Point* c = point(1, 1);
    kfx::Polygon* left = polygonOver({a, b, c, point(0, 1)});
    kfx::Polygon* right = polygonOver({b, point(2, 0), point(2, 1), c});
    kfx::Polygon* merged = nullptr;
    ASSERT_TRUE(left->mergeAtCommonEdge(*right, merged));
    keep(merged);
    // The edge b-c disappears and its ends appear once each: 4 + 4 - 2 = 6 corners, starting at c.
    EXPECT_EQ(corners(*merged), (std::vector<XY>{{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}));

    kfx::Polygon* apart = polygon({{5, 5}, {6, 5}, {6, 6}});
    merged = nullptr;
    EXPECT_FALSE(left->mergeAtCommonEdge(*apart, merged));
    EXPECT_EQ(merged, nullptr);
    // The common positions are (1,0), (1,1) and (0,1), one more than the two ends of a single
    // edge.
    kfx::Polygon* diagonalNeighbour = polygon({{1, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 0.5}}); // shares 3
    EXPECT_FALSE(left->mergeAtCommonEdge(*diagonalNeighbour, merged));
}

TEST_F(PolygonTest, RejectedOutlinesLeaveNothingBehind) {
    kfx::Polygon* a = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    kfx::Point* further = point(4, 0);
    // A second object at the place of corner 0, so the repetition is one of position, not of
    // pointer. It is made before the snapshot and the count, which must not change afterwards.
    kfx::Point* twin = point(0, 0);
    const Snapshot before = snapshot(polygons);
    const int objects = registered();
    // Collinear, repeated and too short outlines.
    std::vector<kfx::Polygon::Vertex> records{{a->point(0)}, {a->point(1)}, {further}};
    // The lists borrow records that live on the stack, so they must not be passed to
    // deleteVertices().
    kfx::Polygon::VertexList line{&records[0], &records[1], &records[2]};
    EXPECT_EQ(kfx::Polygon::polygonFromVertices(line), nullptr);
    kfx::Polygon::Vertex again{twin};
    kfx::Polygon::VertexList repeated{&records[0], &records[1], &again, &records[1]};
    EXPECT_EQ(kfx::Polygon::polygonFromVertices(repeated), nullptr);
    kfx::Polygon::VertexList two{&records[0], &records[1]};
    EXPECT_EQ(kfx::Polygon::polygonFromVertices(two), nullptr);
    EXPECT_EQ(snapshot(polygons), before);
    EXPECT_EQ(registered(), objects);
}

TEST_F(PolygonTest, EditorRowsReplacePointsWithoutRemovingSharedOnes) {
    // The points are the model's, held by a part: the polygon's removals may delete them.
    kfx::Part part;
    // These points stay out of the fixture's list, as TearDown would otherwise delete points that
    // the part or a polygon has already removed.
    const auto held = [&part](double x, double y) {
        auto* p = new kfx::Point(x, y, 0.0);
        part.addShape(p);
        return p;
    };
    kfx::Point* a = held(0, 0);
    kfx::Point* b = held(1, 0);
    kfx::Point* c = held(1, 1);
    kfx::Polygon* edited = polygonOver({a, b, c, held(0, 1)});
    kfx::Polygon* neighbour = polygonOver({b, held(2, 0), held(2, 1), c});
    kfx::Line* shared = edited->line(1);
    ASSERT_EQ(neighbour->lineIndex(shared), 3);

    // As many rows as points: the points move and stay the same objects.
    std::vector<kfx::GeometryDataRow*> rows = edited->geometryData();
    ASSERT_EQ(rows.size(), 4u);
    rows[3]->newX = -1;
    edited->setGeometryData(rows);
    EXPECT_EQ(edited->point(0), a);
    EXPECT_EQ(edited->point(3)->x(), -1);
    for (auto* r : rows)
        delete r;

    // More rows: new points at z = 0; the neighbour keeps its shared edge and points.
    const int aKey = a->key();
    const auto aKeys = a->sharedKeyList();
    rows.clear();
    for (XY xy : std::vector<XY>{{0, 0}, {1, 0}, {1, 1}, {0.5, 2}, {0, 1}})
        rows.push_back(new kfx::GeometryDataRow(xy.first, xy.second));
    edited->setGeometryData(rows);
    for (auto* r : rows)
        delete r;
    EXPECT_EQ(edited->numPoints(), 5);
    EXPECT_EQ(edited->numLines(), 5);
    // The new row (1,0) lies exactly where b is, yet b is not found: the corners are new objects
    // and the search goes by object.
    EXPECT_EQ(edited->pointIndex(b), -1);
    EXPECT_EQ(aKeys->object(aKey), nullptr); // unshared: gone
    EXPECT_EQ(neighbour->lineIndex(shared), 3);
    EXPECT_EQ(shared->firstPoint(), b);
    EXPECT_TRUE(part.pointsContainer()->contains(b));
    EXPECT_TRUE(shared->observers()->contains(neighbour));
    EXPECT_FALSE(shared->observers()->contains(edited));

    // The part is local and is destroyed before TearDown runs, so both polygons go first. They
    // leave the fixture's list to avoid a second deletion.
    for (kfx::Polygon* p : {edited, neighbour}) {
        polygons.erase(std::find(polygons.begin(), polygons.end(), p));
        delete p;
    }
    // A copy of the list, because remove() takes points out of the container during the loop.
    const std::vector<kfx::Shape*> left = part.pointsContainer()->elements();
    for (kfx::Shape* s : left)
        s->remove();
}
