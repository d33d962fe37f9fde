/*
 * Checks eng::Zone and the builder that makes zones from outlines: shared corners and edges,
 * lookup by shape, classification, vertical stress, definitions, loads, the project file and the
 * attribute lists. Most tests feed outlines through solids(), which yields zones for the solid,
 * its edges and its corners, and then fetch single zones with boundary() and vertex(). The builder
 * is tied to one project, so a test that changes the project also replaces or drops the builder.
 * The ChainBuilder tests join items through shared nodes; the last one uses corner zones as items
 * and edge zones as nodes.
 */
#include "EngFixture.h"

#include "eng/ChainBuilder.h"
#include "eng/FreeLoad.h"
#include "eng/Load.h"
#include "eng/LoadInfo.h"
#include "eng/PhysicalDefinition.h"
#include "eng/SolveRun.h"
#include "eng/ZoneBuilder.h"
#include "eng/ZoneProperties.h"
#include "eng/ZoneView.h"
#include "geometry/Polygon.h"
#include "geometry/StraightLine.h"
#include "kfx/app/Settings.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/List.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadContext.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <cmath>
#include <stdexcept>

namespace {

using Outline = std::vector<std::pair<double, double>>;

// The caller owns the polygon. Corners are added in the given order at z = 0, and the ring is not
// closed by repeating the first one.
geometry::Polygon* outline(const Outline& corners) {
    auto* polygon = new geometry::Polygon();
    for (auto [x, y] : corners)
        polygon->addPoint(geometry::Point(x, y, 0));
    return polygon;
}

/// A solid whose material weighs what its number says: S1 20 kN/m³, S2 18 kN/m³.
class WeightedZone : public eng::Zone {
public:
    WeightedZone* create() const override { return new WeightedZone(); }
    // The number alone decides, so a vertex or boundary numbered 1 would answer 20 as well.
    double unitWeight() const override { return zoneCounter() == 1 ? 20.0 : 18.0; }
};

class WeightedProject : public eng::Project {
public:
    // The builder gets its zones from the project, so this override is what puts weighted zones
    // into the model. The zone is already among the parts when it is returned and must not be
    // added again.
    eng::Zone* newZone() override {
        auto* zone = new WeightedZone();
        parts.add(zone);
        return zone;
    }
};

/// A run without a program: the zones of this layer only remember the run they were prepared for.
class PlainRun : public eng::SolveRun {
public:
    // The throw makes a test fail if preparing one of these zones ever asks for a matrix.
    mpl::Matrix& matrix() override { throw std::logic_error("no program for the zones of this layer"); }
};

class ZoneTest : public engtest::EngTest {
protected:
    // A member rather than a local, because prepareSolve() leaves its address in the zones, where
    // solveRun() reads it back.
    PlainRun run;
    void SetUp() override {
        engtest::EngTest::SetUp();
        // Needs the project made by the base class, so it comes after the base SetUp().
        builder = std::make_unique<eng::ZoneBuilder>(project);
    }
    void TearDown() override {
        // The builder goes first, while the project it works on still exists.
        builder.reset();
        engtest::EngTest::TearDown();
    }
    /// Feeds the outlines as solids and answers their solid zones.
    std::vector<eng::Zone*> solids(const std::vector<Outline>& outlines) {
        std::vector<eng::Zone*> made;
        for (const Outline& corners : outlines) {
            // Freed at the end of each turn, after the lookup below, so the zones cannot depend on
            // this polygon and need shapes of their own.
            std::unique_ptr<geometry::Polygon> polygon(outline(corners));
            builder->createSolidZones(*polygon);
            // One entry per outline, in feeding order. For an outline that was fed before, the
            // lookup answers the older zone, not the one just made.
            made.push_back(builder->zoneContaining(polygon.get()));
        }
        return made;
    }
    // Answers null when no edge joins the two points; their order does not matter.
    eng::Zone* boundary(double x1, double y1, double x2, double y2) {
        return builder->zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0));
    }
    eng::Zone* vertex(double x, double y) {
        const geometry::Point p(x, y, 0);
        return builder->zoneContaining(&p);
    }
    // Takes the kind test as a member pointer, for example &eng::Zone::is1D; parts that are no
    // zones fail the cast and are passed over.
    int count(bool (eng::Zone::*test)() const) {
        int n = 0;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && (zone->*test)())
                ++n;
        return n;
    }
    // Every definition gets the same colour; the test of the definition list relies on this when
    // it expects one colour for two definitions.
    eng::PhysicalDefinition* definition(const QString& name) {
        auto* d = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
        d->setName(name);
        d->setColorString("10, 20, 30, 255");
        return d;
    }

    std::unique_ptr<eng::ZoneBuilder> builder;
};

// ---- builder, identity, topology ----

TEST_F(ZoneTest, TwoSquaresSharingAnEdgeMakeOneConnectedModel) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "second square fed clockwise" : "both counter-clockwise");
        project->deleteParts();
        // The builder keeps a list of its zones, so a new one is needed once the parts are
        // deleted; the old list would still name the zones of the previous turn.
        builder = std::make_unique<eng::ZoneBuilder>(project);
        Outline second{{1, 0}, {2, 0}, {2, 1}, {1, 1}};
        if (reversed)
            std::reverse(second.begin(), second.end());
        const std::vector<eng::Zone*> made = solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, second});
        // Two squares have eight corners and eight edges; sharing two corners and one edge leaves
        // 6 and 7.
        EXPECT_EQ(count(&eng::Zone::is0D), 6);
        EXPECT_EQ(count(&eng::Zone::is1D), 7);
        EXPECT_EQ(count(&eng::Zone::is2D), 2);
        ASSERT_EQ(made.size(), 2u);
        ASSERT_TRUE(made[0] && made[1]);
        eng::Zone* shared = boundary(1, 1, 1, 0);
        ASSERT_TRUE(shared);
        ASSERT_EQ(shared->numberOfAdjacentBodies(), 2);
        EXPECT_EQ(shared->adjacentBodies()->at(0), made[0]) << "the solid fed first comes first";
        EXPECT_EQ(shared->adjacentBodies()->at(1), made[1]);
        EXPECT_TRUE(shared->isInternalBoundary());
        EXPECT_TRUE(boundary(0, 0, 1, 0)->isExternalBoundary());
        // The three boundaries at (1, 0) lead to (0, 0), (1, 1) and (2, 0).
        EXPECT_EQ(vertex(1, 0)->numberOfAdjacentBodies(), 5) << "two solids and three boundaries";
    }
}

TEST_F(ZoneTest, ANewSquareNumbersItsZonesAndTakesTheDefaults) {
    const std::vector<eng::Zone*> made = solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    eng::Zone* solid = made[0];
    eng::Zone* a = vertex(0, 0);
    eng::Zone* ab = boundary(0, 0, 1, 0);
    // Edges are numbered in outline order: (0, 0) to (1, 0) is B1, and the edge that closes the
    // ring is the fourth, B4.
    eng::Zone* closing = boundary(0, 0, 0, 1);
    ASSERT_TRUE(solid && a && ab && closing);

    EXPECT_EQ(solid->objectIdText().toQString(), "Solid S1");
    EXPECT_EQ(a->idString().toQString(), "V1");
    EXPECT_EQ(ab->idString().toQString(), "B1");
    EXPECT_EQ(closing->objectIdText().toQString(), "Boundary B4");
    // The link names the zone by its key, while the text shown to the user is the Object ID.
    const QString link = QStringLiteral("<a href=\"zone:%1\">B1</a>").arg(ab->key());
    EXPECT_EQ(ab->link(), link);
    EXPECT_EQ(ab->linkWithName(), "Boundary " + link);
    EXPECT_EQ(ab->selectionRank(), 3);
    EXPECT_EQ(solid->selectionRank(), 1);
    EXPECT_EQ(ab->firstShape()->name(), "Boundary B1") << "the shape is named after its zone";
    // Lists show a zone by its Object ID and kind, as long as it has no name of its own.
    EXPECT_EQ(solid->shownName(), "Solid S1");
    EXPECT_EQ(closing->shownName(), "Boundary B4");
    EXPECT_EQ(a->shownClassName(), "Vertex");
    a->setName("Toe");
    EXPECT_EQ(a->shownName(), "Toe");

    auto* line = dynamic_cast<kfx::StraightLine*>(closing->firstShape());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->firstPoint()->y(), 0.0) << "the closing line runs from the first corner to the last";
    EXPECT_EQ(line->lastPoint()->y(), 1.0);
    // Neighbours are listed in a fixed order: the solid, then the boundaries in the order of their
    // numbers.
    ASSERT_EQ(a->numberOfAdjacentBodies(), 3);
    EXPECT_EQ(a->adjacentBodies()->at(0), solid);
    EXPECT_EQ(a->adjacentBodies()->at(1), ab);
    EXPECT_EQ(a->adjacentBodies()->at(2), closing);

    const auto resolution = [](eng::Zone* z) { return z->region()->resolution(); };
    // A new boundary starts with a spacing of 0.5 in x and none in y, whereas solids and vertices
    // start with 1 in each direction.
    EXPECT_EQ(resolution(ab).x(), 0.5);
    EXPECT_EQ(resolution(ab).y(), 0.0);
    for (eng::Zone* z : {solid, a}) {
        EXPECT_EQ(resolution(z).x(), 1.0);
        EXPECT_EQ(resolution(z).y(), 1.0);
        EXPECT_EQ(resolution(z).z(), 1.0);
        EXPECT_EQ(z->numberOfPhysicalDefinitions(), 0);
    }
    EXPECT_EQ(a->x(), 0.0);
    // Coordinates belong to vertices; a boundary throws instead of answering one of its ends.
    EXPECT_THROW(ab->x(), kfx::Exception);
}

TEST_F(ZoneTest, ZonesAreFoundByTheShapeTheyStandOn) {
    solids({{{0, 0}, {2, 0}, {2, 1}, {0, 1}}});
    // The solid stands first in the builder's list, ahead of its edges and corners; several tests
    // rely on this index.
    eng::Zone* solid = builder->zones()->at(0);
    struct Case {
        const char* what;
        Outline corners;
        bool found;
    };
    // Corners are compared as a ring: start and direction are free, but the number of corners and
    // each position have to agree.
    const Case cases[] = {
        {"the outline fed", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, true},
        {"starting at another corner", {{2, 1}, {0, 1}, {0, 0}, {2, 0}}, true},
        {"running the other way round", {{0, 1}, {2, 1}, {2, 0}, {0, 0}}, true},
        {"one corner moved", {{0, 0}, {2, 0}, {2, 1.01}, {0, 1}}, false},
        {"one corner less", {{0, 0}, {2, 0}, {2, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<geometry::Polygon> polygon(outline(c.corners));
        EXPECT_EQ(builder->zoneContaining(polygon.get()), c.found ? solid : nullptr);
    }
    EXPECT_EQ(boundary(2, 0, 2, 1), boundary(2, 1, 2, 0)) << "either direction";
    EXPECT_TRUE(boundary(2, 0, 2, 1));
    EXPECT_EQ(boundary(0, 0, 2, 1), nullptr) << "no edge between them";
    // A difference of 1e-12 still finds the corner, while the 0.01 in the table above is a
    // different outline.
    EXPECT_TRUE(vertex(2, 1 + 1e-12)) << "tolerant comparison";

    // The same outline again: a second solid on the same corners and edges.
    const std::size_t zonesBefore = builder->zones()->count();
    solids({{{0, 0}, {2, 0}, {2, 1}, {0, 1}}});
    // Only the solid is new. Its corners and edges are found and reused, so the count grows by one
    // and the bottom edge gets a second neighbour.
    EXPECT_EQ(builder->zones()->count(), zonesBefore + 1);
    EXPECT_EQ(boundary(0, 0, 2, 0)->numberOfAdjacentBodies(), 2);
    std::unique_ptr<geometry::Polygon> again(outline({{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
    EXPECT_EQ(builder->zoneContaining(again.get()), solid) << "the older zone wins";
}

// A solid's polygon that goes away (a split solid's old polygon, deleted after the split) leaves
// its zone's region: the zone no longer reaches the freed shape.
TEST_F(ZoneTest, AShapeGoingAwayLeavesItsZonesRegion) {
    eng::Zone* solid = solids({{{0, 0}, {2, 0}, {2, 1}, {0, 1}}})[0];
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->shapes().size(), 1u);
    kfx::Shape* polygon = solid->firstShape();
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(solid->is2D());
    polygon->remove();
    // The emptied zone may go with it: only the zones left are asked.
    EXPECT_EQ(count(&eng::Zone::is2D), 0) << "no zone reaches the freed polygon";
}

TEST_F(ZoneTest, AnOutlineRepeatingItsFirstPointMakesNoEdgeOfNoLength) {
    // The fifth point equals the first; taken literally it would add an edge from (0, 0) to (0,
    // 0). Four corners and four edges show that it is dropped.
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}});
    EXPECT_EQ(count(&eng::Zone::is0D), 4);
    EXPECT_EQ(count(&eng::Zone::is1D), 4);
    EXPECT_EQ(vertex(0, 0)->numberOfAdjacentBodies(), 3) << "the solid is listed once";
    for (kfx::Part* part : project->parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone || !zone->is1D())
            continue;
        auto* line = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
        EXPECT_GT(std::hypot(line->deltaX(), line->deltaY()), 0.0);
        const double x = (line->firstX() + line->lastX()) / 2;
        // The middle of a sloped or level edge lies inside its span, where the stress has to be
        // finite. A vertical edge has no width in x and is left out.
        if (line->deltaX() != 0.0) {
            EXPECT_TRUE(std::isfinite(zone->totalVerticalStress(x)));
        }
    }
    // Two points and a repeat are not a solid.
    solids({{{5, 5}, {6, 5}, {5, 5}}});
    // Without the repeat only (5, 5) and (6, 5) remain, so the solid of the first outline is still
    // the only one.
    EXPECT_EQ(count(&eng::Zone::is2D), 1);
}

TEST_F(ZoneTest, AShapeOfNoKnownKindLeavesNoZoneBehind) {
    const int before = static_cast<int>(project->parts.count());
    const int diagnostics = kfx::diagnosticCount();
    // A bare Shape is neither point, line nor polygon, so no kind of zone fits it.
    auto* shape = new kfx::Shape();
    EXPECT_EQ(builder->createZone(shape), nullptr);
    EXPECT_GT(kfx::diagnosticCount(), diagnostics) << "Unknown zone!";
    // The number of parts must not change either: a zone entered into the project before the shape
    // was refused would show here.
    EXPECT_EQ(static_cast<int>(project->parts.count()), before);
    EXPECT_EQ(builder->zones()->count(), 0u);
    // Deleted here only if nobody took it over; a shape with a parent is left to that parent.
    if (!shape->parent())
        delete shape;
}

TEST_F(ZoneTest, ContainmentOfPointsLinesAndPolygons) {
    solids({{{0, 0}, {3, 0}, {3, 2}, {0, 2}}});
    eng::Zone* solid = builder->zones()->at(0);
    eng::Zone* edge = boundary(3, 0, 3, 2);
    eng::Zone* corner = vertex(3, 2);
    const geometry::Point p(3, 2, 0), q(3, 0, 0), off(3, 2.5, 0);
    // The line named other starts at (3, 0) and runs along the edge but ends at y = 2.5, so one
    // common end and the same direction are not enough.
    const geometry::StraightLine forward(q, p), backward(p, q), other(q, off);
    std::unique_ptr<geometry::Polygon> rotatedReversed(outline({{3, 2}, {3, 0}, {0, 0}, {0, 2}}));
    struct Case {
        const char* what;
        eng::Zone* zone;
        const geometry::Shape* value;
        bool contained;
    };
    const Case cases[] = {
        {"vertex at its point", corner, &p, true},
        {"vertex elsewhere", corner, &off, false},
        {"boundary its line", edge, &forward, true},
        {"boundary its line reversed", edge, &backward, true},
        {"boundary another line", edge, &other, false},
        {"boundary asked for a point", edge, &p, false},
        {"solid rotated and reversed", solid, rotatedReversed.get(), true},
        {"solid asked for its edge", solid, &forward, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A shape of another dimension is answered with false, not with an exception: a boundary
        // does not contain its own end point, nor a solid its own edge.
        EXPECT_EQ(c.zone->contains(c.value), c.contained);
    }
    // Without a shape no kind applies and no point is contained, but asking for a coordinate is an
    // error.
    eng::Zone empty;
    EXPECT_FALSE(empty.is0D() || empty.is1D() || empty.is2D() || empty.is3D());
    EXPECT_FALSE(empty.contains(&p));
    EXPECT_THROW(empty.y(), kfx::Exception);
    EXPECT_EQ(empty.typeName().toQString(), "eng::Zone") << "not named before it has a shape";
}

TEST_F(ZoneTest, BoundaryClassificationAndTheSolidAbove) {
    // A definition that is void: the analysis layers answer from their material.
    struct Void : eng::PhysicalDefinition {
        bool isVoid() const override { return true; }
    };
    auto* hole = project->addDefaultPhysicalDefinition(new Void());
    // Two unit squares, one on top of the other, with the common edge at y = 1.
    const std::vector<eng::Zone*> made =
        solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}});
    eng::Zone* lower = made[0];
    eng::Zone* upper = made[1];
    eng::Zone* middle = boundary(0, 1, 1, 1);
    eng::Zone* side = boundary(1, 0, 1, 1);
    EXPECT_TRUE(middle->isInternalBoundary());
    EXPECT_FALSE(middle->isFreeBoundary());
    EXPECT_EQ(middle->solidAbove(), upper);
    // The right side of the lower square is vertical, so no solid lies above it.
    EXPECT_EQ(side->solidAbove(), nullptr);
    // Support names are read whatever their case; other tests write the same type with capitals.
    side->setSupportType(kfx::String("free (evolving)"));
    EXPECT_TRUE(side->isFreeBoundary());
    side->setSupportType(kfx::String("Fixed"));
    EXPECT_FALSE(side->isFreeBoundary());

    upper->addPhysicalDefinition(hole);
    // The edge still has two neighbours. Giving one of them a void definition is enough to turn it
    // from internal to external.
    EXPECT_TRUE(middle->isExternalBoundary()) << "next to a void";
    EXPECT_TRUE(upper->isVoidSolid());
    EXPECT_FALSE(lower->isVoidSolid());
    // A solid without any definition does not count as void, so one of the two neighbours still
    // bounds the edge.
    EXPECT_FALSE(middle->isSurroundedByVoid()) << "the lower solid has no material";

    // Solve classification and the common boundary of two vertices.
    for (kfx::Part* part : project->parts.elements())
        static_cast<eng::Zone*>(part)->prepareSolve(run);
    EXPECT_EQ(middle->dimension(), 2);
    EXPECT_TRUE(vertex(0, 1)->commonBoundary(vertex(1, 1)));
    eng::Zone* found = nullptr;
    // This form is also given a solid and hands the boundary back through the last argument.
    EXPECT_TRUE(vertex(0, 1)->commonBoundary(vertex(1, 1), upper, &found));
    EXPECT_EQ(found, middle);
    // Takes back what prepareSolve() set. With its dimension at 0 the edge is no longer found as a
    // common boundary, so that lookup needs prepared zones.
    middle->clearSolution();
    EXPECT_EQ(middle->dimension(), 0);
    EXPECT_FALSE(vertex(0, 1)->commonBoundary(vertex(1, 1)));
    // Works by end points, in either order, and does so even after the solution was cleared. Asked
    // of a boundary instead of a solid, it throws.
    EXPECT_EQ(lower->adjacent1DZone(geometry::Point(1, 1, 0), geometry::Point(0, 1, 0)), middle);
    EXPECT_THROW(middle->adjacent1DZone(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0)), kfx::Exception);
}

TEST_F(ZoneTest, SolveFlagsFollowSupportAndPosition) {
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
    struct Case {
        const char* what;
        eng::Zone* zone;
        const char* support;
        bool free, symmetry, simple;
    };
    // The support type alone does not raise a flag. The internal edge at x = 1 and the vertex are
    // set to Free as well, yet only the external boundary counts as free.
    const Case cases[] = {
        {"external, free (evolving)", boundary(0, 0, 1, 0), "Free (Evolving)", true, false, false},
        {"internal, free", boundary(1, 0, 1, 1), "Free", false, false, false},
        {"external, symmetry", boundary(0, 0, 0, 1), "Symmetry", false, true, false},
        {"external, simple", boundary(2, 0, 2, 1), "Simple", false, false, true},
        {"vertex, free", vertex(0, 0), "Free", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before prepareSolve(), because the flags record the support as it is at that call.
        c.zone->setSupportType(kfx::String(c.support));
        c.zone->prepareSolve(run);
        EXPECT_EQ(c.zone->solveRun(), &run);
        EXPECT_EQ(c.zone->freeAtSolve(), c.free);
        EXPECT_EQ(c.zone->symmetryAtSolve(), c.symmetry);
        EXPECT_EQ(c.zone->simpleAtSolve(), c.simple);
        EXPECT_EQ(c.zone->variableComponents(false), 0);
    }
    EXPECT_FALSE(boundary(0, 0, 1, 0)->isCoarserThanAdjacentSolid());
    // The solid's spacing is 1 and the edge starts at 0.5. At 0.55 the edge is not coarser and at
    // 0.6 it is, so the limit lies in between, well below the solid's own number.
    boundary(0, 0, 1, 0)->setBaselineSpacingX(0.6);
    EXPECT_TRUE(boundary(0, 0, 1, 0)->isCoarserThanAdjacentSolid());
    boundary(0, 0, 1, 0)->setBaselineSpacingX(0.55);
    EXPECT_FALSE(boundary(0, 0, 1, 0)->isCoarserThanAdjacentSolid());
}

// A spacing typed as 0 (or less, or not a number) leaves the zone's own: with one zone at 0, the
// model's other zones would take only their corners at any target number of nodes.
TEST_F(ZoneTest, ASpacingOfNoLengthIsRefusedAndTheZoneKeepsItsOwn) {
    eng::Zone* body = solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}).front();
    eng::Zone* edge = boundary(0, 0, 1, 0);
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(body, nullptr);
    // Values other than the defaults 0.5 and 1, so that keeping the old spacing can be told from
    // falling back to the default.
    edge->setBaselineSpacingX(0.4);
    body->setBaselineSpacingY(0.8);
    // NaN compares false with everything, so a test for "zero or less" would let it through; the
    // setters have to refuse it too.
    for (const double refused : {0.0, -0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(refused);
        edge->setBaselineSpacingX(refused);
        body->setBaselineSpacingY(refused);
        EXPECT_EQ(edge->baselineSpacingX(), 0.4);
        EXPECT_EQ(body->baselineSpacingY(), 0.8);
    }
    // Small positive spacings are accepted, so the refusal sets no practical minimum at this size.
    edge->setBaselineSpacingX(1e-3);
    EXPECT_EQ(edge->baselineSpacingX(), 1e-3);
}

// ---- vertical stress ----

class StressChainTest : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        weighted = new WeightedProject();
        app->setProject(weighted);
        project = weighted;
        // The builder from the base class works on the earlier project; without a new one, zones
        // would not come from WeightedProject::newZone().
        builder = std::make_unique<eng::ZoneBuilder>(project);
    }
    WeightedProject* weighted = nullptr;
};

TEST_F(StressChainTest, ThreeMetresAtTwentyAndTwoAtEighteenGiveNinetySix) {
    solids({{{0, 0}, {1, 0}, {1, 3}, {0, 3}}, {{0, 3}, {1, 3}, {1, 5}, {0, 5}}});
    eng::Zone* base = boundary(0, 0, 1, 0);
    eng::Zone* top = boundary(0, 5, 1, 5);
    // Both are written by findDy() and findSurface(), so each check refers to the call just before
    // it.
    double dy = 0, stress = 0;
    // One step upwards through the first solid: 3 m at 20 kN/m³ give 60, and the answer is the
    // boundary where the next solid begins.
    EXPECT_EQ(base->findDy(0.5, true, dy, stress), boundary(0, 3, 1, 3));
    EXPECT_DOUBLE_EQ(dy, 3.0);
    EXPECT_DOUBLE_EQ(stress, 60.0);
    // Repeats the step until nothing lies above: 3 × 20 + 2 × 18 = 96 over a height of 5.
    EXPECT_EQ(base->findSurface(0.5, true, dy, stress), top);
    EXPECT_DOUBLE_EQ(dy, 5.0);
    EXPECT_DOUBLE_EQ(stress, 96.0);
    EXPECT_DOUBLE_EQ(base->totalVerticalStress(0.5), 96.0);
    EXPECT_DOUBLE_EQ(base->totalVerticalStress(1.0), 96.0) << "at an end point";

    // With no solid above there is no next boundary and the height is 0. For findSurface() this is
    // no failure: the top boundary is its own surface.
    EXPECT_EQ(top->findDy(0.5, true, dy, stress), nullptr) << "the surface";
    EXPECT_EQ(dy, 0.0);
    EXPECT_EQ(top->findSurface(0.5, true, dy, stress), top);
    EXPECT_EQ(top->totalVerticalStress(0.5), 0.0);

    struct Failure {
        const char* what;
        eng::Zone* zone;
        double x;
        int code;
    };
    // The base spans x from 0 to 1, so 1.5 misses it. The two failures differ by code, which lets
    // a caller tell a wrong position from a wrong kind of zone.
    const Failure failures[] = {
        {"outside the span", base, 1.5, 0},
        {"a vertex", vertex(0, 0), 0.0, 5003},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        try {
            f.zone->findDy(f.x, true, dy, stress);
            // Reached when findDy() returns normally; it records the failure and lets the next
            // case run.
            ADD_FAILURE() << "no exception";
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), f.code);
        }
    }
    EXPECT_THROW(vertex(0, 0)->totalVerticalStress(0.0), kfx::Exception);
}

// ---- definitions, loads, support ----

TEST_F(ZoneTest, PhysicalDefinitionListAndAssignmentCheck) {
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    eng::Zone* solid = builder->zones()->at(0);
    eng::PhysicalDefinition* clay = definition("Clay");
    eng::PhysicalDefinition* sand = definition("Sand");
    QString message;
    // The check adds nothing: the text below still counts 0 materials.
    EXPECT_EQ(solid->checkAddPhysicalDefinition(clay, message, eng::Zone::MaterialList),
              eng::Zone::AddFreely);
    EXPECT_EQ(solid->materialsText().toQString(), "0 materials assigned...");
    EXPECT_FALSE(solid->isRigid() || solid->isVoid());
    solid->addPhysicalDefinition(clay);
    // A second add of the same definition is ignored, so the count stays at 1.
    solid->addPhysicalDefinition(clay);
    EXPECT_EQ(solid->materialsText().toQString(), "1 material assigned...");
    // The answer follows the list: empty gives AddFreely, the same definition AlreadyAssigned, and
    // a different one beside it AddOrReplace.
    EXPECT_EQ(solid->checkAddPhysicalDefinition(clay, message, 0), eng::Zone::AlreadyAssigned);
    EXPECT_EQ(message, "Object already contains this property!");
    EXPECT_EQ(solid->checkAddPhysicalDefinition(sand, message, 0), eng::Zone::AddOrReplace);
    solid->addPhysicalDefinition(sand);
    EXPECT_EQ(solid->physicalDefinitionNames().toQString(), "Clay, Sand");
    solid->updateColor();
    EXPECT_EQ(solid->firstShape()->numColors(0), 1) << "both share one colour value";

    // Index 0 empties the list before it adds, so Clay and Sand become Sand alone. Index 1
    // appends, which makes Sand, Sand.
    solid->physicalDefinition(sand, 0);
    EXPECT_EQ(solid->numberOfPhysicalDefinitions(), 1);
    solid->physicalDefinition(sand, 1);
    EXPECT_EQ(solid->numberOfPhysicalDefinitions(), 2) << "no duplicate test";
    // Takes out one of the two equal entries, not both.
    solid->removePhysicalDefinition(sand);
    EXPECT_EQ(solid->numberOfPhysicalDefinitions(), 1);
    EXPECT_THROW(solid->physicalDefinitionAt(1), kfx::Exception);
    EXPECT_EQ(solid->numberOfPhysicalDefinitionsOfType(kfx::Id::any()), 1);
    EXPECT_EQ(solid->physicalDefinitionOfTypeAt(0, eng::PhysicalDefinition::buildId()), sand);
    // Past the end, the lookup by type answers null, while physicalDefinitionAt() throws.
    EXPECT_EQ(solid->physicalDefinitionOfTypeAt(1, eng::PhysicalDefinition::buildId()), nullptr);
    solid->clearPhysicalDefinitions();
    EXPECT_TRUE(solid->hasNoPhysicalDefinition());
}

TEST_F(ZoneTest, EdgeOrientationOfBoundaries) {
    struct Case {
        double x1, y1, x2, y2;
        bool horizontal, reversed;
        const char *edge1, *edge2;
    };
    // The slope decides: 10 across and 1 up is horizontal, while 1 across and 1 up already counts
    // as vertical. Swapping the ends of the first line changes the reversed flag but not the edge
    // names.
    const Case cases[] = {
        {0, 0, 10, 1, true, false, "Top", "Bottom"},
        {10, 1, 0, 0, true, true, "Top", "Bottom"},
        {0, 0, 0, 5, false, true, "Right", "Left"},
        {0, 0, 1, 1, false, true, "Right", "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2 to %3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2).toStdString());
        // The second line is the first with its ends swapped. Since edges are found in either
        // direction, the earlier builder could answer it with the first zone and its orientation.
        builder = std::make_unique<eng::ZoneBuilder>(project);
        const geometry::StraightLine line(geometry::Point(c.x1, c.y1, 0), geometry::Point(c.x2, c.y2, 0));
        eng::Zone* zone = builder->createLineZones(line);
        ASSERT_TRUE(zone);
        bool horizontal = false, reversed = false;
        zone->edgeOrientation(horizontal, reversed);
        EXPECT_EQ(horizontal, c.horizontal);
        EXPECT_EQ(reversed, c.reversed);
        zone->updateEdgeNames();
        // The names are static, shared by all zones, and describe the zone that updated them last,
        // so they are read right after updateEdgeNames().
        EXPECT_EQ(eng::Zone::edge1Name(), c.edge1);
        EXPECT_EQ(eng::Zone::edge2Name(), c.edge2);
        EXPECT_EQ(zone->numberOfEdge1PhysicalDefinitions(), 0);
        zone->deleteEdgeContainers();
        // The pointer is null once the containers are deleted, so one fetched earlier must not be
        // used further.
        EXPECT_EQ(zone->edge1PhysicalDefinitions(), nullptr);
    }
}

TEST_F(ZoneTest, LoadsSupportAndLoadingDirection) {
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    eng::Zone* top = boundary(1, 1, 0, 1);
    EXPECT_EQ(top->loadsDescription().toQString(), "0/0 load used...");
    EXPECT_EQ(top->loadingDirectionString().toQString(), "Neutral");
    // The second argument is FY, the third FZ and the sixth MZ: load A pushes down with 10 and
    // load B is a pure moment of 3.
    auto* a = new eng::AttachedLoad(0, -10, 0, 0, 0, 0, 1);
    a->setName("A");
    auto* b = new eng::AttachedLoad(0, 0, 0, 0, 0, 3, 1);
    b->setName("B");
    b->setLoadCategory(eng::Load::Variable);
    top->load(a);
    top->load(b);
    // Null is ignored, which is why the total below is 2 and not 3.
    top->load(nullptr);
    EXPECT_EQ(a->parent(), top);
    EXPECT_EQ(a->loadedObject(), top->firstShape());
    EXPECT_EQ(top->loadsDescription().toQString(), "1/2 loads used (A)...")
        << "a moment alone counts as zero";
    EXPECT_EQ(top->loadingColumnText().toQString(), "A");
    EXPECT_EQ(top->adequacyColumnText().toQString(), "false");
    // The load is located by its zone: the edge from (1, 1) to (0, 1) is the third of the outline.
    EXPECT_EQ(a->locationString().toQString(), "B3");

    // Reaches only the loads of the given category. B is Variable and takes FX = 5 together with
    // the adequacy flag; A keeps its values.
    top->setLoadComponent(true, eng::Load::Variable, 0, 5.0);
    EXPECT_EQ(b->FX(), 5.0);
    EXPECT_TRUE(b->adequacy());
    EXPECT_EQ(a->FX(), 0.0);
    EXPECT_FALSE(a->adequacy());
    EXPECT_FALSE(top->hasNoAdequacyContribution());
    // Sets the loads to zero but keeps them: two remain, none with a force, and index 2 is still
    // past the end.
    top->clearLoads();
    EXPECT_EQ(top->numberOfLoads(), 2);
    EXPECT_FALSE(top->hasNonZeroLoad());
    EXPECT_THROW(top->loadAt(2), kfx::Exception);

    // Unlike support types, directions are compared with their case: the lower-case word changes
    // nothing and the value stays at 2, neutral.
    top->setLoadingDirectionString(kfx::String("unfavourable"));
    EXPECT_EQ(top->loadingDirection(), 2) << "case matters";
    top->setLoadingDirectionString(kfx::String("Unfavourable"));
    EXPECT_EQ(top->loadingDirection(), 1);
    // A number is stored without a range check; the text form is where an unknown one shows.
    top->setLoadingDirection(7);
    EXPECT_EQ(top->loadingDirectionString().toQString(), "Undefined loading direction");

    struct Support {
        const char* type;
        bool fixX;
        bool none;
    };
    const Support supports[] = {{"free", false, true},       {"Free (Evolving)", false, true},
                                {"fixed", false, false},     {"Simple", false, false},
                                {"Symmetry", false, false},  {"Knife-Edge", false, false},
                                {"Customized", false, true}, {"Customized", true, false}};
    for (const Support& s : supports) {
        SCOPED_TRACE(s.type);
        top->setSupportType(kfx::String(s.type));
        // Decides the answer for "Customized" alone: without a fixed x there is no support, with
        // it there is. The named types go by their name, so "fixed" counts as support although x
        // is set to not fixed here.
        top->support()->setXFixed(s.fixX);
        EXPECT_EQ(top->hasNoSupport(), s.none);
    }
    top->setSupportType(kfx::String("no such type"));
    // The last row left "Customized" in place, and an unknown name is met without an exception.
    EXPECT_EQ(top->supportType().toQString(), "Customized");
}

TEST_F(ZoneTest, CopyingTakesSettingsOrNothing) {
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
    eng::Zone* source = builder->zones()->at(0);
    eng::Zone* target = nullptr;
    // The second solid is searched for because the first one's edges and corners stand between the
    // two in the list.
    for (eng::Zone* z : builder->zones()->elements())
        if (z->is2D() && z != source)
            target = z;
    ASSERT_TRUE(target);
    eng::PhysicalDefinition* clay = definition("Clay");
    eng::PhysicalDefinition* sand = definition("Sand");
    source->addPhysicalDefinition(clay);
    source->addPhysicalDefinition(sand);
    target->addPhysicalDefinition(sand);
    source->setAdequacy(true);
    source->setLoadingDirection(eng::Zone::Favourable);
    source->setSupportType(kfx::String("Fixed"));
    source->setBaselineSpacingX(0.25);
    target->load(new eng::AttachedLoad(0, 0, 0, 0, 0, 0, 1));
    target->load(new eng::AttachedLoad(0, 0, 0, 0, 0, 0, 1));
    source->load(new eng::AttachedLoad(1, 2, 3, 4, 5, 6, 2));

    // Fewer loads in the source: refused before anything changed.
    EXPECT_THROW(target->copyFrom(source), kfx::Exception);
    // Source and target are compared first, one load against two. Had the copying begun before
    // that, the adequacy, a second definition or FX = 1 would show here.
    EXPECT_FALSE(target->adequacy());
    EXPECT_EQ(target->numberOfPhysicalDefinitions(), 1);
    EXPECT_EQ(target->loadAt(0)->FX(), 0.0);

    // Now both have two loads, and each one is copied to the load at the same position.
    source->load(new eng::AttachedLoad(0, 0, 7, 0, 0, 0, 1));
    target->copyFrom(source);
    EXPECT_TRUE(target->adequacy());
    EXPECT_EQ(target->loadingDirection(), eng::Zone::Favourable);
    EXPECT_EQ(target->supportType().toQString(), "Fixed");
    EXPECT_EQ(target->baselineSpacingX(), 0.25);
    EXPECT_EQ(target->physicalDefinitionNames().toQString(), "Sand, Clay") << "only the missing one appended";
    EXPECT_EQ(target->loadAt(0)->MZ(), 6.0);
    EXPECT_TRUE(target->loadAt(0)->adequacy());
    EXPECT_EQ(target->loadAt(1)->FZ(), 7.0);
    const int diagnostics = kfx::diagnosticCount();
    // A null source is reported as a diagnostic and otherwise ignored, whereas the mismatch in
    // loads above throws.
    target->copyFrom(nullptr);
    EXPECT_GT(kfx::diagnosticCount(), diagnostics);
}

// ---- persistence ----

TEST_F(ZoneTest, EveryZoneKindRoundTripsThroughTheProjectFile) {
    eng::PhysicalDefinition* clay = definition("Clay");
    eng::PhysicalDefinition* sand = definition("Sand");
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    eng::Zone* solid = builder->zones()->at(0);
    eng::Zone* top = boundary(0, 1, 1, 1);
    solid->addPhysicalDefinition(clay);
    solid->addPhysicalDefinition(sand);
    solid->setAdequacy(true);
    top->setSupportType(kfx::String("Fixed"));
    top->setFlowBoundaryType(1);
    auto* load = new eng::AttachedLoad(0, -5, 0, 0, 0, 0, 1);
    load->setName("surcharge");
    top->load(load);
    vertex(0, 0)->setLoadingDirection(eng::Zone::Unfavourable);

    const QDomDocument document = write(*project);
    const QDomNodeList zones = document.elementsByTagName("eng_Zone");
    // One solid, four boundaries and four vertices.
    ASSERT_EQ(zones.count(), 9);
    for (int i = 0; i < zones.count(); ++i) {
        const QDomElement e = zones.at(i).toElement();
        EXPECT_TRUE(e.hasAttribute("region")) << "always written";
        EXPECT_FALSE(e.hasAttribute("violation") || e.hasAttribute("flowConstBoundary"));
        EXPECT_EQ(e.lastChildElement().tagName(), "kfx_Region");
        EXPECT_EQ(e.firstChildElement().tagName(), "kfx_Part");
    }
    QStringList writtenKeys;
    for (int i = 0; i < zones.count(); ++i) {
        // Collects these five attributes from all zones, so a default written by any zone would
        // add an entry and break the comparison.
        const QDomElement e = zones.at(i).toElement();
        for (const char* key :
             {"SupportType", "loadingDirection", "adequacy", "flowBoundaryType", "physicalDefinitions"})
            if (e.hasAttribute(key))
                writtenKeys << QString(key) + "=" + e.attribute(key);
    }
    // Makes the comparison independent of the order of the zones. Capitals sort before small
    // letters, which puts SupportType first.
    writtenKeys.sort();
    EXPECT_EQ(writtenKeys,
              (QStringList{"SupportType=Fixed", "adequacy=true", "flowBoundaryType=1",
                           "loadingDirection=Unfavourable",
                           QString("physicalDefinitions=%1,%2").arg(clay->key()).arg(sand->key())}))
        << "only what differs from its default";
    EXPECT_EQ(document.elementsByTagName("Loads_container").count(), 1) << "only the zone with a load";

    // Dropped before the application gets its new project, because the builder works on the one
    // being replaced.
    builder.reset();
    auto* copy = new eng::Project();
    app->setProject(copy);
    project = copy;
    // The reader's messages go to standard output. The capture ends before the first ASSERT, which
    // could otherwise leave the test with the output still held back.
    testing::internal::CaptureStdout();
    const bool opened = kfx::Project::readTree(*copy, document.documentElement());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().empty());
    // Eight of the nine zones hold no definitions and are written without the list.
    EXPECT_EQ(printed.find("No default value"), std::string::npos) << printed;
    // Keyed by Object ID: two zones read with the same number would fall on one entry and leave
    // fewer than nine.
    std::map<QString, eng::Zone*> read;
    for (kfx::Part* part : copy->parts.elements())
        if (auto* z = dynamic_cast<eng::Zone*>(part))
            read[z->idString().toQString()] = z;
    ASSERT_EQ(read.size(), 9u);
    // A missing key makes the map insert a null pointer, which the next line catches.
    eng::Zone* readSolid = read["S1"];
    ASSERT_TRUE(readSolid && readSolid->is2D());
    EXPECT_EQ(readSolid->objectIdText().toQString(), "Solid S1");
    EXPECT_EQ(readSolid->physicalDefinitionNames().toQString(), "Clay, Sand");
    EXPECT_TRUE(readSolid->adequacy());
    EXPECT_EQ(readSolid->region()->resolution().x(), 1.0);
    eng::Zone* readTop = nullptr;
    for (auto& [id, z] : read)
        if (z->is1D() && z->supportType().toQString() == "Fixed")
            readTop = z;
    ASSERT_TRUE(readTop);
    EXPECT_EQ(readTop->flowBoundaryType(), 1);
    ASSERT_EQ(readTop->numberOfLoads(), 1);
    EXPECT_EQ(readTop->loadAt(0)->name(), "surcharge");
    EXPECT_EQ(readTop->loadAt(0)->FY(), -5.0);
    // The load has to point to the shape of the zone just read, not keep a link into the project
    // it was written from.
    EXPECT_EQ(readTop->loadAt(0)->loadedObject(), readTop->firstShape());
    EXPECT_EQ(readTop->region()->resolution().x(), 0.5);
    EXPECT_EQ(read["V1"]->loadingDirectionString().toQString(), "Unfavourable");
    EXPECT_EQ(readTop->xmlChildren().back(), readTop->region()) << "the region is written last";
}

// A dangling key of the list reaches the zone as no definition: reported, ignored, and at index 0
// the list is then not emptied. A missing list keeps what the zone holds. A dangling region key is
// reported and asked about, and the zone keeps the region it read (setting none would drop the
// zone's region and every shape in it).
TEST_F(ZoneTest, DanglingKeysAreReportedAndTheZoneKeepsItsRegion) {
    eng::PhysicalDefinition* clay = definition("Clay");
    eng::PhysicalDefinition* sand = definition("Sand");
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    eng::Zone* solid = builder->zones()->at(0);
    solid->addPhysicalDefinition(clay);
    kfx::Region* region = solid->region();

    QDomDocument document;
    QDomElement element = document.createElement("eng_Zone");
    // The first key belongs to no object and the second is Sand's, so the dangling one takes index
    // 0, the index that normally empties the list.
    element.setAttribute("physicalDefinitions", QString("999999,%1").arg(sand->key()));
    element.setAttribute("region", "999998");
    element.setAttribute("zoneCounter", "1");
    element.appendChild(document.createElement("kfx_Part"));
    document.appendChild(element);
    kfx::ReadContext context;
    const kfx::ReadContext::Running running(context);
    // Sand is the one object entered by hand; the two made-up keys have nothing to resolve to.
    context.searchKey().add(sand->key(), sand);
    context.setReading(true);
    const int diagnostics = kfx::diagnosticCount();
    testing::internal::CaptureStdout();
    // Reading and applying are separate steps, and the zone is checked after both have run.
    const bool read = solid->readXml(element, true);
    solid->applyXml();
    const std::string printed = testing::internal::GetCapturedStdout();
    context.setReading(false);
    ASSERT_TRUE(read);
    // Clay was there before. Index 0 is skipped instead of clearing it, and Sand at index 1 is
    // appended behind it.
    EXPECT_EQ(solid->physicalDefinitionNames().toQString(), "Clay, Sand")
        << "the dangling key at index 0 did not empty the list";
    EXPECT_GT(kfx::diagnosticCount(), diagnostics);
    EXPECT_NE(printed.find("aPhysicalDefinition is NULL"), std::string::npos) << printed;
    EXPECT_EQ(solid->region(), region) << "a dangling region key keeps the region";
    const QString failures = kfx::XmlAttrib::failures().join('\n');
    EXPECT_TRUE(failures.contains("999998") && failures.contains("999999"))
        << "the dangling keys are reported";
    EXPECT_NO_THROW(solid->updateView());

    // Without the list the zone keeps its definitions.
    element.removeAttribute("physicalDefinitions");
    // The reading flag was lowered after the first pass and is raised again. The element still has
    // its dangling region key; only the list is gone.
    context.setReading(true);
    EXPECT_TRUE(solid->readXml(element, true));
    solid->applyXml();
    context.setReading(false);
    EXPECT_EQ(solid->physicalDefinitionNames().toQString(), "Clay, Sand");
}

// ---- attributes ----

TEST_F(ZoneTest, EditorAndExplorerOfferWhatSuitsTheZone) {
    solids({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    // Lists the labels the property editor would show for a zone, so the cases can compare plain
    // names.
    const auto editor = [](const eng::Zone* zone) {
        kfx::PEAttributes list;
        zone->peAttributesFor(list);
        QStringList names;
        for (kfx::PEAttrib* a : list)
            names << a->displayName().toQString();
        return names;
    };
    const auto explorer = [](const eng::Zone* zone) {
        kfx::ExplorerAttributes list;
        zone->explorerAttributesFor(list);
        QStringList names;
        for (kfx::ExplorerAttrib* a : list)
            names << a->displayName().toQString();
        return names;
    };
    struct Case {
        const char* what;
        eng::Zone* zone;
        // The lists need not be complete: names in shown and columns must be present, names in
        // absent must not, and other rows do not matter.
        QStringList shown, absent, columns;
    };
    // Editor and explorer differ: the free boundary has no Adequacy row in the editor but does
    // have an Adequacy column.
    const Case cases[] = {
        {"vertex",
         vertex(0, 0),
         {"Loads", "Support Type", "Loading Type", "x (#L)", "y (#L)", "Object ID"},
         {"Material", "Adequacy", "Baseline Nodal Spacing (#L)", "Self Weight Loading"},
         {"Object ID", "Support Type"}},
        {"solid",
         builder->zones()->at(0),
         {"Material", "Self Weight Loading", "Loads", "Support Type", "Loading Type", "Adequacy",
          "Baseline Nodal Spacing (#L)", "<i>x</i> spacing (#L)", "<i>y</i> spacing (#L)", "Object ID"},
         {"x (#L)", "Loading", "Edge 1"},
         {"Object ID", "Material", "Support Type", "Adequacy", "Loading Type"}},
        {"free boundary",
         boundary(0, 0, 1, 0),
         {"Material", "Loading", "Loads", "Support Type", "Loading Type", "Baseline Nodal Spacing (#L)",
          "Object ID"},
         {"Adequacy", "Edge 1", "x (#L)", "Water flow"},
         {"Object ID", "Support Type", "Loading Type", "Loading", "Adequacy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList names = editor(c.zone);
        // Unit tags show as the current unit.
        for (const QString& name : c.shown)
            EXPECT_TRUE(names.contains(kfx::Units::replaceTags(name))) << name.toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(names.contains(kfx::Units::replaceTags(name))) << name.toStdString();
        const QStringList columns = explorer(c.zone);
        for (const QString& name : c.columns)
            EXPECT_TRUE(columns.contains(name)) << name.toStdString();
    }
    eng::Zone* side = boundary(0, 0, 0, 1);
    side->setSupportType(kfx::String("Fixed"));
    EXPECT_FALSE(editor(side).contains("Loading")) << "a fixed boundary is no free boundary";

    // The editor sets the support type and has the window refresh its property editor when it
    // changed; "Customized" opens the window's support dialog.
    recorder.supportDialogs = recorder.editorRefreshes = 0;
    // The first call opens the dialog and refreshes, the second opens the dialog only, and the
    // change to "Fixed" refreshes only. That makes two of each.
    side->editSupportType(kfx::String("Customized"));
    side->editSupportType(kfx::String("Customized"));
    side->editSupportType(kfx::String("Fixed"));
    EXPECT_EQ(recorder.supportDialogs, 2);
    EXPECT_EQ(recorder.editorRefreshes, 2) << "choosing the current type again refreshes nothing";
    EXPECT_EQ(side->supportType().toQString(), "Fixed");
    EXPECT_FALSE(side->isFlowConstReadOnly());
    // "Flux" is stored as 2 and makes the constant read-only; the unknown text below leaves it in
    // force.
    side->setFlowBoundaryTypeText(kfx::String("Flux"));
    EXPECT_EQ(side->flowBoundaryType(), 2);
    EXPECT_TRUE(side->isFlowConstReadOnly());
    side->setFlowBoundaryTypeText(kfx::String("no such type"));
    EXPECT_EQ(side->flowBoundaryTypeText().toQString(), "Flux");
}

// The lengths of the property editor (a vertex's coordinates, a solid's nodal spacing, a point
// load's position) were converted as volumes: in imperial units a vertex at 3.048 m showed 107.6
// "ft". Each is shown in m or ft as its label says.
TEST_F(ZoneTest, EditorLengthsAreShownInTheUnitsOfTheUsersSystem) {
    // The lengths are whole numbers of feet at 0.3048 m each: 3.048 m is 10 ft, 0.6096 m is 2 ft
    // and 1.524 m is 5 ft.
    solids({{{0, 0}, {3.048, 0}, {3.048, 3.048}, {0, 3.048}}});
    eng::Zone* solid = builder->zones()->at(0);
    solid->setBaselineSpacingX(0.6096);
    // The point load gets a raw pointer to it, so it is declared first and destroyed after the
    // load.
    std::unique_ptr<eng::LoadInfo> force(eng::LoadInfo::newLoadInfo(1, QString()));
    eng::PointLoad point(force.get(), geometry::Point(1.524, 0, 0));
    // The rows are found by their labels as the metric system writes them.
    const auto rowOf = [](const kfx::Object* object, const char* label) -> kfx::PEAttrib* {
        // The list is gone when the row is used, so the rows must not belong to it. An unknown
        // label gives null, which the caller asserts against.
        kfx::PEAttributes list;
        object->peAttributesFor(list);
        for (kfx::PEAttrib* a : list)
            if (a->displayName().toQString() == kfx::Units::replaceTags(QString::fromLatin1(label)))
                return a;
        return nullptr;
    };
    const struct {
        const char* what;
        const kfx::Object* object;
        const char* label;
        const char* metric;
        const char* imperial;
    } cases[] = {
        {"vertex x", vertex(3.048, 0), "x (#L)", "3.048", "10"},
        {"solid x spacing", solid, "<i>x</i> spacing (#L)", "0.6096", "2"},
        {"point load x", &point, "x (#L)", "1.524", "5"},
    };
    // The settings are shared by the whole process. The destructor returns them to metric even if
    // an ASSERT leaves the test early.
    struct Metric {
        ~Metric() { kfx::Settings::instance()->setImperialUnits(false); }
    } restore;
    std::vector<kfx::PEAttrib*> rows;
    // All rows are looked up before the units change, because the labels change with them; the
    // same rows then show both systems.
    for (const auto& c : cases) {
        rows.push_back(rowOf(c.object, c.label));
        ASSERT_NE(rows.back(), nullptr) << c.what;
    }
    for (bool imperial : {false, true}) {
        kfx::Settings::instance()->setImperialUnits(imperial);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->value(cases[i].object).toDisplayString().toQString(),
                      imperial ? cases[i].imperial : cases[i].metric)
                << cases[i].what;
    }
}

// ---- aggregation ----

TEST_F(ZoneTest, WalksReachNestedZonesAndStopAtTheFirstFalse) {
    auto* outer = new eng::Zone();
    // Builds a tree of three levels: outer holds a and b, and b holds c.
    project->parts.add(outer);
    auto* a = new eng::Zone();
    auto* b = new eng::Zone();
    auto* c = new eng::Zone();
    outer->addPart(a);
    outer->addPart(b);
    b->addPart(c);
    // The cast picks the const getter, since the name of an overloaded member does not tell which
    // one is meant.
    const auto one = static_cast<unsigned int (eng::Zone::*)() const>(&eng::Zone::zoneCounter);
    for (eng::Zone* z : {outer, a, b, c})
        z->setZoneCounter(1);
    // Four zones at 1 each give 4, so the sum includes the zone it starts from and the one two
    // levels down.
    EXPECT_EQ(outer->sumInt(one), 4u);
    a->setZoneCounter(0);
    // With a at 0 the others give 3, this time started from the project.
    EXPECT_EQ(project->sumOverZonesInt(one), 3u);
    EXPECT_TRUE(outer->allTrueConst(&eng::Zone::hasNoSupport));
    // One nested zone with a support is enough to make the answer for the whole tree false.
    c->setSupportType(kfx::String("Fixed"));
    EXPECT_FALSE(outer->allTrueConst(&eng::Zone::hasNoSupport));
}

// ---- chains ----

struct Node {};
// Neither type has content: the builder tells items and nodes apart by address alone.
struct Item {};

TEST(ChainBuilderTest, ClosedChainsWalkInInsertionOrder) {
    Item a, b, c;
    Node p, q, r;
    for (bool reversedC : {false, true}) {
        SCOPED_TRACE(reversedC ? "C added as (P, R)" : "C added as (R, P)");
        eng::ChainBuilder<Item, Node> builder;
        builder.addItem(&a, {&p, &q});
        builder.addItem(&b, {&q, &r});
        // A runs from P to Q and B from Q to R, so C closes the ring from R to P. Added as (P, R)
        // it is walked against its own order and is marked reversed.
        builder.addItem(&c, reversedC ? std::vector<Node*>{&p, &r} : std::vector<Node*>{&r, &p});
        const auto chains = builder.generateCloseChains({});
        ASSERT_EQ(chains.size(), 1u);
        const auto& chain = chains[0];
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_EQ(chain.type, 1);
        EXPECT_EQ(chain.itemAt(0), &a);
        EXPECT_EQ(chain.itemAt(2), &c);
        EXPECT_EQ(chain.links[2].reversed, reversedC);
        // The last link ends where A began, whichever way C was added.
        EXPECT_EQ(chain.endAt(2), &p);
        EXPECT_THROW(chain.itemAt(3), std::out_of_range);
        EXPECT_TRUE(builder.generateCloseChains({}).empty()) << "the links were taken";
    }
}

TEST(ChainBuilderTest, OpenChainsStartAtFreeEnds) {
    Item a, b, c;
    Node p, q;
    eng::ChainBuilder<Item, Node> builder;
    // A and C have one node each, so the line A, P, B, Q, C has two free ends and cannot close.
    builder.addItem(&a, {&p});
    builder.addItem(&b, {&p, &q});
    builder.addItem(&c, {&q});
    const int diagnostics = kfx::diagnosticCount();
    EXPECT_TRUE(builder.generateCloseChains({}).empty());
    EXPECT_GT(kfx::diagnosticCount(), diagnostics);
    EXPECT_EQ(builder.pendingLinks(), 3u) << "an unclosable builder keeps its links";
    const auto chains = builder.generateChains();
    ASSERT_EQ(chains.size(), 1u);
    // The last index is 2 for three items; B stands in the middle because it shares a node with
    // each of the others.
    EXPECT_EQ(chains[0].lastIndex(), 2);
    EXPECT_EQ(chains[0].itemAt(1), &b);

    eng::ChainBuilder<Item, Node> lone;
    EXPECT_FALSE(lone.hasSelfClosedChain()) << "empty";
    lone.addItem(&a, {&p, &q});
    EXPECT_TRUE(lone.hasSelfClosedChain()) << "a lone item is a chain of one link";
}

TEST(ChainBuilderTest, GroupsOfAnySizeAreCollectedWithoutDeepCalls) {
    Item a, b;
    Node p, q, r, s;
    eng::ChainBuilder<Item, Node> small;
    small.addItem(&a, {&p, &q});
    small.addItem(&b, {&r, &s});
    // Item A a second time, now with Q and R: Q joins it to its first link and R to B, so all
    // three form one group.
    small.addItem(&a, {&q, &r});
    EXPECT_EQ(small.generateGroups().size(), 1u) << "joined through the shared item and nodes";

    // A long line of links, fed from its far end so that each link joins only the next one.
    constexpr int links = 200000;
    // A line of n links has n + 1 ends. Both vectors get their full size before any address is
    // handed out, because growing would move the elements.
    std::vector<Node> nodes(links + 1);
    std::vector<Item> items(links);
    eng::ChainBuilder<Item, Node> large;
    for (int i = links - 1; i >= 0; --i)
        large.addItem(&items[i], {&nodes[i], &nodes[i + 1]});
    Node lonely1, lonely2;
    // Shares no node with the line, so it has to come out as a group of its own.
    large.addItem(&a, {&lonely1, &lonely2});
    const auto groups = large.generateGroups();
    ASSERT_EQ(groups.size(), 2u);
    // The size of a group counts nodes: 200001 for the line, and 2 for the single link.
    EXPECT_EQ(groups[0].size(), static_cast<std::size_t>(links + 1));
    EXPECT_EQ(groups[1].size(), 2u);
}

TEST_F(ZoneTest, ClosedPerimetersAreTypedByTheirPartners) {
    solids({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    // One partner lies in the middle of the square, the other halfway along its bottom edge.
    eng::Zone* inside = builder->vertexZone(geometry::Point(2, 2, 0));
    eng::Zone* onEdge = builder->vertexZone(geometry::Point(2, 0, 0));
    eng::Zone* corners[] = {vertex(0, 0), vertex(4, 0), vertex(4, 4), vertex(0, 4)};
    eng::Zone* edges[] = {boundary(0, 0, 4, 0), boundary(4, 0, 4, 4), boundary(4, 4, 0, 4),
                          boundary(0, 4, 0, 0)};
    for (eng::Zone* partner : {inside, onEdge}) {
        // Made anew for each partner, since generating closed chains uses up the links.
        eng::ChainBuilder<eng::Zone, eng::Zone> chains;
        // Corner i lies between the edge before it and its own: for i = 0 these are edges[3], from
        // (0, 4) to (0, 0), and edges[0].
        for (int i = 0; i < 4; ++i)
            chains.addItem(corners[i], {edges[(i + 3) % 4], edges[i]});
        const auto result = chains.generateCloseChains({{corners[0], partner}});
        ASSERT_EQ(result.size(), 1u);
        // The perimeter is the same in both turns. Only the partner given for the first corner
        // differs: 1 for the point inside, 2 for the one on the edge.
        EXPECT_EQ(result[0].type, partner == inside ? 1 : 2);
    }
}

} // namespace
