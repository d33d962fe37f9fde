/*
 * Checks the facet shapes: their signed areas, centroids and edges, their links to corner points,
 * their XML form and the nodes they hand out to solids. The usual path builds a shape from points,
 * compares its results with hand-worked values, then writes it to a document and reads it back as
 * a second object, which the test must delete. Points and shapes are tied by observer links, so
 * several tests look at who observes a point after a corner is swapped or a shape is deleted. The
 * current load case index is shared state, and the test that changes it sets it back.
 */
#include "PolygonFixture.h"

#include "geometry/Transformation.h"
#include "kfxcore/Compare.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/Column.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/Triangle.h"

#include <cmath>
#include <numbers>

using namespace shapetest;

TEST_F(PolygonTest, AWaterTableOutlineLeavesTwoEdgesOutOfItsCrossingTest) {
    auto* table = new kfx::PolygonWaterTable();
    // A corner, three table points, three corners: n = 7; edges 0 and 4 are left out.
    for (XY xy : std::vector<XY>{{0, 5}, {0, 3}, {5, 4}, {10, 3}, {10, 5}, {10, 0}, {0, 0}})
        table->addPoint(geometry::Point(xy.first, xy.second, 0));
    table->close();
    std::vector<geometry::StraightLine> edges;
    table->edges(edges);
    // Edge i runs from point i to point i + 1, so edges 1, 2, 3, 5 and 6 remain. Index 0 is
    // therefore edge 1, starting at (0,3), and index 3 is edge 5, starting at (10,0).
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_EQ(*edges[0].firstPoint(), geometry::Point(0, 3, 0));
    EXPECT_EQ(*edges[3].firstPoint(), geometry::Point(10, 0, 0));

    const QDomDocument document = write(*table);
    EXPECT_EQ(document.documentElement().tagName(), "kfx_PolygonWaterTable");
    EXPECT_EQ(document.documentElement().firstChildElement().tagName(), "kfx_Polygon");
    auto* back = read<kfx::PolygonWaterTable>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(corners(*back), corners(*table));
    EXPECT_EQ(back->numLines(), 7);
    delete back;
    delete table;
}

// The area is positive for counterclockwise corners and negative for clockwise ones, while the
// centroid does not depend on the direction.
TEST_F(PolygonTest, QuadrilateralGeometryTable) {
    struct Case {
        const char* name;
        std::vector<geometry::Point> corners;
        bool plane;
        double area;
        geometry::Point centroid;
    };
    // Expected as area and centroid in the rows that yield no usable value. Neighbouring doubles
    // near 1e30 lie far more than 1e-9 apart, so EXPECT_NEAR demands the exact number there.
    const double u = 1e30;
    // The two collinear rows differ: on the x axis the area is 0 and the centroid 4/3, the mean of
    // 1 and 5/3 from triangles 0-1-2 and 0-2-3, while the y axis gives 1e30. For the arrowheads
    // the area is 6 - 2 = 4 and the centroid's y is (6 * 1 - 2 * 1/3) / 4 = 4/3.
    const Case cases[] = {
        {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, 1, {0.5, 0.5, 0}},
        {"clockwise unit square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, -1, {0.5, 0.5, 0}},
        {"not in one plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, false, u, {u, u, u}},
        {"on the x axis", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, 0, {4.0 / 3, 0, 0}},
        {"on the y axis", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, false, u, {u, u, u}},
        {"triangle", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}}, true, 2, {2.0 / 3, 2.0 / 3, 0}},
        // An arrowhead re-entrant at corner 1: the diagonal from corner 0 to corner 2 runs outside,
        // and the two triangles on it gave the area 6 and a centroid off the face. The face is the
        // triangle (0,0) (4,0) (2,3) less the triangle (0,0) (2,1) (4,0).
        {"re-entrant at corner 1", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 3, 0}}, true, 4, {2, 4.0 / 3, 0}},
        {"re-entrant at corner 3", {{4, 0, 0}, {2, 3, 0}, {0, 0, 0}, {2, 1, 0}}, true, 4, {2, 4.0 / 3, 0}},
        {"clockwise, re-entrant at corner 3",
         {{0, 0, 0}, {2, 3, 0}, {4, 0, 0}, {2, 1, 0}},
         true,
         -4,
         {2, 4.0 / 3, 0}},
    };
    for (const Case& c : cases) {
        kfx::Quadrilateral q(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        EXPECT_EQ(q.is2d(), c.plane) << c.name;
        EXPECT_NEAR(q.signedArea(), c.area, 1e-9) << c.name;
        const geometry::Point g = q.centroid();
        EXPECT_NEAR(g.x(), c.centroid.x(), 1e-9) << c.name;
        EXPECT_NEAR(g.y(), c.centroid.y(), 1e-9) << c.name;
        // The counts stay at 4 even in the triangle row, where corner 3 repeats corner 0.
        EXPECT_EQ(q.numPoints(), 4);
        EXPECT_EQ(q.numLines(), 4);
    }
    // All these corners lie on the x axis, so being collinear is not enough for isLine(). Corners
    // 0 and 1, and likewise 2 and 3, must nearly coincide: 0.0005 apart passes, 0.002 does not.
    EXPECT_TRUE(kfx::Quadrilateral({0, 0, 0}, {0.0005, 0, 0}, {5, 0, 0}, {5.0005, 0, 0}).isLine());
    EXPECT_FALSE(kfx::Quadrilateral({0, 0, 0}, {0.002, 0, 0}, {5, 0, 0}, {5.002, 0, 0}).isLine());
    // The millimetre of the test is its own: the points still compare within kfx::tolerance.
    EXPECT_NE(geometry::Point(0, 0, 0), geometry::Point(0.0005, 0, 0));
}

// A corner can be linked by reading a document or by a later setCorner(); either way the point
// must list the quadrilateral among its observers.
TEST_F(PolygonTest, QuadrilateralCornersRoundTripAndOverridesRelink) {
    kfx::Quadrilateral q({0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
    const QDomDocument document = write(q);
    const QDomElement root = document.documentElement();
    // The attribute names count from 1 and the corner indices from 0, so p1 holds the key of
    // corner 0.
    EXPECT_EQ(root.attribute("p1").toInt(), q.corner(0)->key());
    EXPECT_EQ(root.firstChildElement().tagName(), "kfx_Facet");
    EXPECT_EQ(root.elementsByTagName("kfx_Point").count(), 4);
    auto* back = read<kfx::Quadrilateral>(document);
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(*back->corner(i), *q.corner(i)) << i;
        EXPECT_TRUE(back->corner(i)->observers()->contains(back)) << i;
    }
    EXPECT_NEAR(back->signedArea(), 2.0, 1e-12);

    // A corner set later (as a command-line override does) is linked; the old one, which the
    // quadrilateral made and nothing else uses, goes.
    const int oldKey = back->corner(1)->key();
    // Fetched before the swap, because the old point cannot be asked for its list once it is gone.
    // Looking up its key afterwards shows the deletion without touching the old pointer.
    const auto oldKeys = back->corner(1)->sharedKeyList();
    kfx::Point* replacement = point(3, 0);
    back->setCorner(1, replacement);
    EXPECT_TRUE(replacement->observers()->contains(back));
    EXPECT_EQ(back->corner(1), replacement);
    EXPECT_EQ(oldKeys->object(oldKey), nullptr);
    delete back; // the replacement is the test's
    EXPECT_FALSE(replacement->isObserved());
}

TEST_F(PolygonTest, TriangleKeepsItsCornersThroughAFileAndSignsItsArea) {
    std::vector<kfx::Point*> c{point(0, 0), point(4, 0), point(0, 3)};
    auto* t = new kfx::Triangle();
    // With nullptr as the point to replace, a call fills the next free corner, so the call order
    // sets the orientation. (0,0), (4,0), (0,3) runs counterclockwise and gives 4 * 3 / 2 = 6.
    for (kfx::Point* p : c)
        t->replacePoint(nullptr, p);
    EXPECT_NEAR(t->area(), 6.0, 1e-12);
    EXPECT_NEAR(t->signedArea(), 6.0, 1e-12);
    const geometry::Point g = t->centroid();
    EXPECT_NEAR(g.x(), 4.0 / 3, 1e-12);
    EXPECT_NEAR(g.y(), 1.0, 1e-12);
    EXPECT_NEAR(t->planeDistance(geometry::Point(0, 0, 2)), 2.0, 1e-12);
    EXPECT_NEAR(t->planeDistance(geometry::Point(1, 1, 0)), 0.0, 1e-12);

    // Swapping the first two corners flips the normal, which turns the sign of both the area and
    // the plane distance.
    auto* reversed = new kfx::Triangle();
    for (kfx::Point* p : {c[1], c[0], c[2]})
        reversed->replacePoint(nullptr, p);
    EXPECT_NEAR(reversed->signedArea(), -6.0, 1e-12);
    EXPECT_NEAR(reversed->planeDistance(geometry::Point(0, 0, 2)), -2.0, 1e-12);
    // Both triangles use the same three points, and t still needs them below, so this deletion
    // must leave them alive.
    delete reversed;

    const QDomDocument document = write(*t);
    EXPECT_EQ(document.documentElement().tagName(), "kfx_Triangle");
    auto* back = read<kfx::Triangle>(document);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->point(2), nullptr); // the corners come back
    EXPECT_EQ(*back->point(1), geometry::Point(4, 0, 0));
    EXPECT_NEAR(back->signedArea(), 6.0, 1e-12);
    // The count belongs to the shape, not to the corners set so far: none has been given here.
    EXPECT_EQ(kfx::Triangle(1).numPoints(), 3);
    delete back;
    delete t; // the written corners went with it
    // The pointers kept here refer to deleted corners now and must not be used again.
    points.clear();
}

TEST_F(PolygonTest, CircleBoxAreaAndRemoval) {
    kfx::Circle circle;
    EXPECT_EQ(circle.signedArea(), 0.0);
    kfx::Point* centre = point(1, 2);
    circle.setCentroidPoint(centre);
    circle.setRadius(5);
    const kfx::BoundingBox box = circle.boundingBox();
    // The box is the centre plus or minus the radius: 1 - 5 = -4 and 2 + 5 = 7.
    EXPECT_EQ(box.minX(), -4);
    EXPECT_EQ(box.maxY(), 7);
    EXPECT_NEAR(circle.signedArea(), 25 * std::numbers::pi, 1e-12);
    // The sign of the radius drops out of the area, but with a negative radius even the centre
    // counts as outside.
    circle.setRadius(-5);
    EXPECT_NEAR(circle.signedArea(), 25 * std::numbers::pi, 1e-12);
    EXPECT_FALSE(circle.isInternal(geometry::Point(1, 2, 0)));
    circle.setRadius(5);
    EXPECT_TRUE(circle.isInternal(geometry::Point(1, 2, 0)));
    // This point is exactly 5 from the centre, so the rim itself is not internal.
    EXPECT_FALSE(circle.isInternal(geometry::Point(6, 2, 0)));
    circle.transform(1, 1, 1, 2, 2, 2, 0, 0, 0);
    EXPECT_EQ(centre->x(), 1);
    EXPECT_EQ(centre->observers()->count(), 1u);

    const QDomDocument document = write(circle);
    EXPECT_EQ(document.documentElement().attribute("rad"), "5");
    // The circle refers to its centre by key; the coordinates belong to the point.
    EXPECT_EQ(document.documentElement().attribute("cent").toInt(), centre->key());
    circle.setCentroidPoint(nullptr);
    EXPECT_FALSE(centre->isObserved());
}

TEST_F(PolygonTest, AColumnRebuildsItsCornersAndIsNeverCreatedOrWritten) {
    EXPECT_EQ(kfx::Prototype::instance().create("kfx::Column"), nullptr);
    kfx::Column column;
    EXPECT_TRUE(write(column).documentElement().isNull());
    kfx::Point* base = point(1, 0);
    column.setBasePoint(base);
    column.corner(1)->setXYZ(1.5, 0, 0);
    column.corner(2)->setZ(7);
    column.setHeight(2);
    // Corner 0 is corner 1 mirrored through the base point: 2 * 1 - 1.5 = 0.5. Corners 2 and 3
    // stand the height of 2 above corners 1 and 0 in y, and the z set on corner 2 survives the
    // rebuild.
    const std::vector<XY> expected{{0.5, 0}, {1.5, 0}, {1.5, 2}, {0.5, 2}};
    EXPECT_EQ(corners(column), expected);
    EXPECT_EQ(column.corner(2)->z(), 7);
    column.corner(1)->setXYZ(2, 1, 0);
    column.update();
    // Corner 1 at (2,1) mirrored through the base (1,0) gives (0,-1); adding the height gives
    // (2,3) and (0,1).
    EXPECT_EQ(corners(column), (std::vector<XY>{{0, -1}, {2, 1}, {2, 3}, {0, 1}}));
    // The corners follow from the base point, corner 1 and the height, so a new width does not
    // move them.
    column.setWidth(4);
    EXPECT_EQ(corners(column), (std::vector<XY>{{0, -1}, {2, 1}, {2, 3}, {0, 1}}));
}

TEST_F(PolygonTest, ACircleCarriesItsThicknessOnItsOwnElementToo) {
    kfx::Circle circle;
    circle.setCentroidPoint(point(0, 0));
    circle.setRadius(1);
    QDomDocument document = write(circle);
    EXPECT_FALSE(document.documentElement().hasAttribute("thk")); // defaults are not written
    circle.setThickness(12.5);
    circle.setThicknessFactor(0.5);
    document = write(circle);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.attribute("thk"), "12.5");
    EXPECT_EQ(root.attribute("thkF"), "0.5");
    EXPECT_EQ(root.firstChildElement().attribute("thk"), "12.5");

    // Both elements carry the names; neither is reported as unknown on reading.
    auto* back = read<kfx::Circle>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->thickness(), 12.5);
    EXPECT_EQ(back->thicknessFactor(), 0.5);
    // ShapeTest::SetUp() empties this list, so leftovers from an earlier test cannot show up here.
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().isEmpty());
    ASSERT_NE(back->centroidPoint(), nullptr); // the centre, which nothing held, came along
    EXPECT_EQ(back->centroidPoint()->x(), 0);
    delete back;
}

// updatePositionPoints() takes a position relative to the original corners, not a step to add: it
// undoes the previous displacement before applying the new one.
TEST_F(PolygonTest, AFacetsPositionReplacesTheDisplacementLastApplied) {
    kfx::Polygon* square = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const kfx::Transformation shift(1, 0, 0, 0, 0, 0);
    square->updatePositionPoints(shift);
    EXPECT_EQ(corners(*square), (std::vector<XY>{{1, 0}, {3, 0}, {3, 2}, {1, 2}}));
    square->updatePositionPoints(shift); // the same again: it stays
    EXPECT_EQ(corners(*square), (std::vector<XY>{{1, 0}, {3, 0}, {3, 2}, {1, 2}}));
    ASSERT_NE(square->transformation(), nullptr);

    // A quarter turn about the centre, then a lift: the shift is undone first.
    square->updatePositionPoints(kfx::Transformation(0, 1, 0, 0, 0, std::numbers::pi / 2));
    // The turn goes through sine and cosine, which leave tiny remainders, so the coordinates are
    // rounded to nine decimals before the exact comparison.
    std::vector<XY> got;
    for (const XY& c : corners(*square))
        got.emplace_back(std::round(c.first * 1e9) / 1e9, std::round(c.second * 1e9) / 1e9);
    // Corner (0,0) turned about the centre (1,1) lands on (2,0), and the lift of 1 makes it (2,1).
    // Had the earlier shift stayed, x would be 3.
    EXPECT_EQ(got, (std::vector<XY>{{2, 1}, {2, 3}, {0, 3}, {0, 1}}));
    // A zero displacement only undoes the last one, which brings back the original corners.
    square->updatePositionPoints(kfx::Transformation(0, 0, 0, 0, 0, 0));
    got.clear();
    // Adding 0.0 turns a rounded -0.0 into plain 0.0.
    for (const XY& c : corners(*square))
        got.emplace_back(std::round(c.first * 1e9) / 1e9 + 0.0, std::round(c.second * 1e9) / 1e9 + 0.0);
    EXPECT_EQ(got, (std::vector<XY>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST_F(PolygonTest, ThePerLineTableAnswersOnlyForTheLinesItCovers) {
    kfx::Polygon* triangle = polygon({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(triangle->firstLinePoint(0), nullptr);
    // Two points cannot serve three lines, so the table is refused.
    EXPECT_FALSE(triangle->setLinePoints({{0, 0, 0}, {1, 0, 0}}));
    std::vector<geometry::Point> table;
    for (int i = 0; i < 6; ++i)
        table.emplace_back(i, 0, 0);
    ASSERT_TRUE(triangle->setLinePoints(table));
    for (unsigned int i = 0; i < 3; ++i) {
        ASSERT_NE(triangle->firstLinePoint(i), nullptr);
        EXPECT_EQ(triangle->firstLinePoint(i)->x(), i);
        EXPECT_EQ(triangle->secondLinePoint(i)->x(), 3 + i);
    }
    EXPECT_EQ(triangle->firstLinePoint(3), nullptr);
    EXPECT_EQ(triangle->secondLinePoint(3), nullptr);
    // An empty table is accepted and removes the one set before.
    EXPECT_TRUE(triangle->setLinePoints({}));
    EXPECT_EQ(triangle->secondLinePoint(0), nullptr);
}

TEST_F(PolygonTest, NodesInASolidAreHandedOutOncePerLoadCase) {
    kfx::Polygon* region = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The nodes stand 2 above the solids' plane: they are judged where they fall onto it.
    for (XY at : std::vector<XY>{{1, 1}, {5, 5}, {9, 9}, {3, 8}}) {
        auto* node = new kfx::MarkerView();
        node->setTranslation(geometry::Point(at.first, at.second, 2));
        region->addInternalMarker(node);
    }
    kfx::Polygon* lower = polygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}});
    // The last vertex lies on the line of the first edge: the plane comes from the one before.
    kfx::Polygon* upper = polygon({{2, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    std::vector<kfx::MarkerLink> nodes;
    region->collectNodesInSolid(*lower, nodes);
    // The nodes come in the order they were added and keep their own z of 2; the projection serves
    // only the inside test.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].lock()->translation(), geometry::Point(1, 1, 2));
    EXPECT_EQ(nodes[1].lock()->translation(), geometry::Point(5, 5, 2));
    nodes.clear();
    region->collectNodesInSolid(*upper, nodes); // the nodes taken already are not handed out again
    // The upper outline also encloses (1,1) and (5,5), so only the marks left by the first call
    // keep the count at 2.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].lock()->translation(), geometry::Point(9, 9, 2));

    kfx::setCurrentLoadCaseIndex(1); // another load case has marks of its own
    nodes.clear();
    region->collectNodesInSolid(*lower, nodes);
    EXPECT_EQ(nodes.size(), 2u);
    // The index outlives this test, so it is put back for whatever runs next.
    kfx::setCurrentLoadCaseIndex(0);

    // A solid whose points lie on one line holds no node; nothing fails.
    nodes.clear();
    region->collectNodesInSolid(*polygon({{0, 0}, {1, 0}, {2, 0}}), nodes);
    EXPECT_TRUE(nodes.empty());
}
