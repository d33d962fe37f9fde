/*
 * Tests the project as the owner of zones, material definitions, safety factor sets and load
 * cases. Zones come either from the zone() helper, which fixes kind, node count and number
 * directly, or from build(), which sends outlines through the real zone builder so that neighbours
 * share vertices and edges. The tests then call the project's walks, counters and list operations
 * and compare the results with numbers that can be worked out by hand. Some calls have side
 * effects that later lines rely on, such as counting zones, which also raises the numbering
 * counters, so the order of the expectations matters. A test that opens another project must also
 * move the fixture's project pointer to it.
 */
#include "EngFixture.h"

#include "common/PlainFacet.h"
#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PhysicalDefinition.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

namespace {

/// A zone whose region takes a given number of nodes; its kind follows the shape it holds.
class CountedZone : public eng::Zone {
public:
    explicit CountedZone(double nodes) : nodes_(nodes) {}
    // Replaces the computed node count with the given number, so the multiplier tests can use
    // round figures without any real geometry.
    double numberOfPotentialNodes() const override { return nodes_; }
    /// A solid test that counts its calls.
    bool visitSolid() const {
        ++visits;
        return is2D();
    }
    // Mutable because the predicate has to be const to fit the project's walks, yet must record
    // each call.
    mutable int visits = 0;

private:
    double nodes_;
};

class ProjectTest : public engtest::EngTest {
protected:
    /// A zone of the kind of the shape (0 vertex, 1 boundary, 2 solid), numbered, with nodes.
    eng::Zone* zone(int kind, double nodes = 0.0, unsigned int number = 0) {
        // Handed to the project's part list on the next line; the tests do not delete it
        // themselves.
        auto* z = new CountedZone(nodes);
        project->parts.add(z);
        if (kind == 0)
            z->addShape(new kfx::Point(0, 0, 0));
        else if (kind == 1)
            z->addShape(new kfx::StraightLine(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0)));
        else
            z->addShape(new vireo_test::PlainFacet());
        // As read from a file: the number is the zone's own, whatever the counters say.
        z->setZoneCounter(number);
        // The number is set after the shape is added, so it replaces the one the zone received
        // automatically. Without an argument the zone ends up with number 0 and adds nothing to
        // sums of zone numbers.
        return z;
    }

    /// Builds solids from corner lists through the zone builder.
    void build(const std::vector<std::vector<std::pair<double, double>>>& outlines) {
        // One builder serves all outlines, and corners and edges that coincide become a single
        // zone in the project.
        eng::ZoneBuilder builder(project);
        for (const auto& outline : outlines) {
            geometry::Polygon polygon;
            for (auto [x, y] : outline)
                polygon.addPoint(geometry::Point(x, y, 0));
            builder.createSolidZones(polygon);
        }
    }
    // Collects the top-level zones that pass a member test such as is1D, in list order. Parts that
    // are not zones fail the cast and are skipped before the test is called.
    std::vector<eng::Zone*> zonesOf(bool (eng::Zone::*test)() const) {
        std::vector<eng::Zone*> found;
        for (kfx::Part* part : project->parts.elements())
            if (auto* z = dynamic_cast<eng::Zone*>(part); z && (z->*test)())
                found.push_back(z);
        return found;
    }
    // Finds the vertex zone at a position, or returns null. Exact comparison works because the
    // tests place corners at whole numbers. It relies on the first shape of a vertex zone being a
    // point.
    eng::Zone* vertexAt(double x, double y) {
        for (eng::Zone* z : zonesOf(&eng::Zone::is0D)) {
            auto* p = dynamic_cast<kfx::Point*>(z->firstShape());
            if (p->x() == x && p->y() == y)
                return z;
        }
        return nullptr;
    }
};

TEST_F(ProjectTest, AProjectWithoutZonesAnswersNeutrally) {
    // With no zone to fail the test, the answer is true, just as a sum over nothing is 0.
    EXPECT_TRUE(project->allZonesTrueConst(&eng::Zone::is2D));
    EXPECT_EQ(project->sumOverZonesInt(&eng::Zone::zoneCounter), 0u);
    EXPECT_EQ(project->numberOf0DZones() + project->numberOf1DZones() + project->numberOf2DZones(), 0u);
    EXPECT_EQ(project->vertexCounter(), 0u);
    EXPECT_EQ(project->numPotentialPoints(), 0.0);
    const double target = 400;
    // With nothing to scale, the target of 400 cannot be reached by any density, so the neutral
    // factor 1 comes back.
    EXPECT_EQ(project->calculationMultiplier(&target), 1.0);
    EXPECT_FALSE(project->suppressesSplitMessages());
    EXPECT_EQ(project->targetLoadFactor(), 1.0);
    EXPECT_EQ(project->artificialCohesion(), 0.1);
    EXPECT_TRUE(project->useSystemAdequacyForFOS());
    EXPECT_TRUE(project->firstLoadCaseName().isNull());
}

TEST_F(ProjectTest, NodeCountMultiplier) {
    struct Case {
        const char* what;
        double solid, boundary, vertex, target, multiplier;
        bool diagnostic;
    };
    // The expected values follow from solid nodes growing with the square of the multiplier m,
    // boundary nodes growing with m, and vertex nodes staying fixed. The first row gives 100·m² =
    // 400, so m = 2. The third gives 100·m² + 50 = 10, which has no real solution. The fourth
    // gives 100·m² + 10·m = 0, whose largest root 0 lies below the minimum 0.001. The last gives
    // 100·m² + 100·m = 200, so m = 1.
    const Case cases[] = {
        {"solids of 100 nodes reach 400 at twice the density", 100, 0, 0, 400, 2.0, false},
        {"only vertex zones: the density does not matter", 0, 0, 50, 400, 1.0, false},
        // The build's warning tells the user; a raw developer line on the console did as well.
        {"no real root: the smallest multiplier, silently", 100, 0, 50, 10, 0.001, false},
        {"a target below what the smallest multiplier gives", 100, 10, 0, 0, 0.001, false},
        {"solids and boundaries", 100, 100, 0, 200, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The project is shared by all rows, so zones of the previous row would otherwise add to
        // this one's node counts.
        project->deleteParts();
        // A count of 0 means that the row has no zone of that kind, not a zone without nodes.
        if (c.solid)
            zone(2, c.solid);
        if (c.boundary)
            zone(1, c.boundary);
        if (c.vertex)
            zone(0, c.vertex);
        const int before = kfx::diagnosticCount();
        const double m = project->calculationMultiplier(&c.target);
        EXPECT_NEAR(m, c.multiplier, 1e-12);
        EXPECT_GE(m, 0.001);
        EXPECT_EQ(kfx::diagnosticCount() > before, c.diagnostic);
    }
    project->deleteParts();
    zone(2, 100);
    // For 100 solid nodes, a factor of 2 gives 100·4 = 400. The square root of 0.999 gives 99.9,
    // which tells truncation from rounding.
    const double two = 2.0, almost = std::sqrt(0.999);
    EXPECT_EQ(project->evaluateCalculationMultiplier(&two), 400);
    EXPECT_EQ(project->evaluateCalculationMultiplier(&almost), 99) << "99.9 nodes truncate to 99";
    EXPECT_EQ(project->numPotentialPoints(), 100.0);
}

TEST_F(ProjectTest, CountsRaiseTheCountersAndNewZonesNumberAboveThem) {
    // Seven vertices numbered 11 to 17, so the highest number is well above the count and the two
    // cannot be confused.
    for (unsigned int n = 11; n <= 17; ++n)
        zone(0, 0, n);
    zone(1, 0, 3);
    zone(2, 0, 2);
    EXPECT_EQ(project->vertexCounter(), 7u) << "each new vertex took the next number";
    // Counting has a side effect: it lifts the vertex counter to the highest number found. The
    // counter is 7 just before this call and 17 just after, so these lines cannot be reordered.
    EXPECT_EQ(project->numberOf0DZones(), 7u);
    EXPECT_EQ(project->vertexCounter(), 17u) << "raised to the largest number read";
    EXPECT_EQ(project->nextVertexCounter(), 18u);
    EXPECT_EQ(project->numberOf1DZones(), 1u);
    // The count on the line above raised the counter to 3, the number of the only boundary, so the
    // next one is 4.
    EXPECT_EQ(project->nextBoundaryCounter(), 4u);
    EXPECT_EQ(project->numberOf2DZones(), 1u);
    EXPECT_EQ(project->solidCounter(), 2u);
    EXPECT_EQ(project->numberOf3DZones(), 0u);
    // The numbers 11 to 17 add up to 98; the boundary adds 3 and the solid 2.
    EXPECT_EQ(project->sumOverZonesInt(&eng::Zone::zoneCounter), 98u + 3u + 2u);
}

TEST_F(ProjectTest, PredicateWalksStopAtTheFirstFalseZoneAndReachNestedZones) {
    // The cast lets a CountedZone method pass as a Zone predicate. It may only be called on
    // objects that really are CountedZones, which holds for every zone in this test.
    const auto visit = static_cast<bool (eng::Zone::*)() const>(&CountedZone::visitSolid);
    auto* first = static_cast<CountedZone*>(zone(2));
    auto* vertex = static_cast<CountedZone*>(zone(0));
    auto* last = static_cast<CountedZone*>(zone(2));
    // Built by hand because zone() would put it at the top level. It reports 5 nodes so that the
    // last check can tell whether it was counted.
    auto* nested = new CountedZone(5);
    nested->addShape(new vireo_test::PlainFacet());
    last->addPart(nested);

    EXPECT_FALSE(project->allZonesTrueConst(visit));
    EXPECT_EQ(first->visits, 1);
    EXPECT_EQ(vertex->visits, 1);
    EXPECT_EQ(last->visits, 0) << "the zones after the first false one are not visited";
    EXPECT_TRUE(last->allTrueConst(visit));
    EXPECT_EQ(nested->visits, 1) << "a zone visits the zones nested in it";

    nested->setZoneCounter(9);
    last->setZoneCounter(1);
    // 9 from the nested zone plus 1 from the zone around it; the other two have number 0. Unlike
    // the node count below, this sum does reach nested zones.
    EXPECT_EQ(project->sumOverZonesInt(&eng::Zone::zoneCounter), 10u);
    EXPECT_EQ(project->numPotentialPoints(), 0.0) << "only top-level zones are counted";
}

TEST_F(ProjectTest, PartialSafetyFactorSets) {
    auto* builtIn = new eng::PartialSafetyFactors();
    builtIn->setReadOnly(true);
    auto* user = new eng::PartialSafetyFactors();
    auto* other = new eng::PartialSafetyFactors();
    EXPECT_TRUE(project->addPartialSafetyFactors(builtIn));
    EXPECT_TRUE(project->addPartialSafetyFactors(user));
    EXPECT_EQ(project->indexOfPartialSafetyFactors(user), 1u);
    EXPECT_EQ(project->indexOfPartialSafetyFactors(builtIn), 0u);
    EXPECT_FALSE(project->indexOfPartialSafetyFactors(other).has_value())
        << "a set that is not listed is not found, rather than taken for the first";
    EXPECT_EQ(project->partialSafetyFactorsAt(1), user);
    // Two sets are listed, so 2 is the first index past the end.
    EXPECT_THROW(project->partialSafetyFactorsAt(2), kfx::Exception);
    // Repeats the call to read the message. If nothing were thrown this block would pass silently,
    // but the check above has already covered that.
    try {
        project->partialSafetyFactorsAt(2);
    } catch (const kfx::Exception& e) {
        EXPECT_STREQ(e.message(), "Index out of range\n");
    }
    // A read-only set refuses removal, and the false result tells this apart from a set that
    // simply is not listed, which yields true.
    EXPECT_FALSE(project->removePartialSafetyFactors(builtIn));
    EXPECT_TRUE(project->removePartialSafetyFactors(other)) << "not listed: nothing to do";
    EXPECT_EQ(project->partialSafetyFactors().count(), 2u);
    project->removeUserPartialSafetyFactors();
    ASSERT_EQ(project->partialSafetyFactors().count(), 1u);
    EXPECT_EQ(project->partialSafetyFactorsAt(0), builtIn);
    // A second call finds just the read-only set and leaves it alone.
    project->removeUserPartialSafetyFactors();
    EXPECT_EQ(project->partialSafetyFactors().count(), 1u);
    // Never taken in by the project, so the test has to release it.
    delete other;
}

TEST_F(ProjectTest, DefinitionsInUseAreNotRemoved) {
    auto* master = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
    auto* derived = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
    auto* unused = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
    // The zone will list only the derived definition, so the master is in use solely through this
    // link.
    derived->setMaster(master);
    EXPECT_EQ(master->parent(), project);
    eng::Zone* z = zone(2);
    z->addPhysicalDefinition(derived);

    EXPECT_FALSE(project->removeDefaultPhysicalDefinition(derived)) << "listed by a zone";
    EXPECT_FALSE(project->removeDefaultPhysicalDefinition(master)) << "master of a listed definition";
    // Each refusal shows one message box. The size is asserted first because the next line indexes
    // the list.
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes[0], "Cannot delete this as it is being used in the project.");
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), 3u);
    EXPECT_TRUE(project->removeDefaultPhysicalDefinition(unused));
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), 2u);
    EXPECT_EQ(unused->parent(), project) << "taken out of the list, not destroyed";
    // Removal takes a definition out of the list without destroying it, so from then on the caller
    // must delete it.
    delete unused;
}

TEST_F(ProjectTest, OnlyDefinitionsNamedExactlyVoidAreRemovedAsVoid) {
    std::vector<eng::PhysicalDefinition*> made;
    // Two exact matches, one differing only in case and one unrelated name. The duplicate shows
    // that removal does not stop at the first match.
    for (const char* name : {"Void", "Void", "void", "Clay"}) {
        made.push_back(project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition()));
        made.back()->setName(name);
    }
    EXPECT_TRUE(project->removeVoidPhysicalDefinitions());
    ASSERT_EQ(project->defaultPhysicalDefinitions().count(), 2u);
    EXPECT_EQ(project->defaultPhysicalDefinitions().at(0)->name(), "void");
    // The result tells whether anything was removed, so a second run returns false.
    EXPECT_FALSE(project->removeVoidPhysicalDefinitions());
    // The first two entries are the ones named "Void". They have left the list but still exist,
    // while the other two stay with the project.
    delete made[0];
    delete made[1];
}

TEST_F(ProjectTest, AdjacencyOfTwoSquaresSharingAnEdge) {
    // Two separate squares have 8 corners and 8 edges. The edge at x = 1 is common to both, which
    // leaves 8 − 2 = 6 vertices and 8 − 1 = 7 boundaries.
    build({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
    EXPECT_EQ(project->numberOf0DZones(), 6u);
    EXPECT_EQ(project->numberOf1DZones(), 7u);
    EXPECT_EQ(project->numberOf2DZones(), 2u);
    EXPECT_EQ(project->vertexCounter(), 6u);
    EXPECT_EQ(project->boundaryCounter(), 7u);
    EXPECT_EQ(project->solidCounter(), 2u);

    // Knife-edge supports on an outer and the shared boundary.
    eng::Zone* shared = nullptr;
    eng::Zone* outer = nullptr;
    for (eng::Zone* b : zonesOf(&eng::Zone::is1D)) {
        auto* line = dynamic_cast<kfx::Line*>(b->firstShape());
        // Only the shared edge has both ends at x = 1. The variable outer ends up as the last of
        // the six other boundaries, any of which would do.
        const bool middle = line->firstPoint()->x() == 1 && line->lastPoint()->x() == 1;
        (middle ? shared : outer) = b;
        b->setSupportTypeCode(8);
    }
    ASSERT_TRUE(shared && outer);
    // Run twice to show that each update counts afresh: adding to the earlier result would give
    // the shared edge 4 bodies in the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        project->updateAdjacentBodies();
        EXPECT_EQ(shared->numberOfAdjacentBodies(), 2);
        EXPECT_EQ(outer->numberOfAdjacentBodies(), 1);
        // Three edges meet at (1, 0): one from each side and the shared one. The corner (0, 0)
        // touches one solid and two edges, which makes 3.
        EXPECT_EQ(vertexAt(1, 0)->numberOfAdjacentBodies(), 5) << "two solids and three boundaries";
        EXPECT_EQ(vertexAt(0, 0)->numberOfAdjacentBodies(), 3);
        for (eng::Zone* s : zonesOf(&eng::Zone::is2D))
            EXPECT_EQ(s->numberOfAdjacentBodies(), 0);
    }
    EXPECT_EQ(shared->supportTypeCode(), 8) << "an internal boundary keeps its support";
    EXPECT_EQ(outer->supportTypeCode(), 0) << "a knife edge on the outside becomes free";

    // The box is refreshed explicitly before it is read; the two squares span x from 0 to 2 and y
    // up to 1.
    project->updateBoundingBox();
    EXPECT_EQ(project->vertexBoundingBox().minX(), 0.0);
    EXPECT_EQ(project->vertexBoundingBox().maxX(), 2.0);
    EXPECT_EQ(project->vertexBoundingBox().maxY(), 1.0);
}

TEST_F(ProjectTest, ClearingTheLoadCasesDeletesThem) {
    project->loadInfos().add(new eng::PointLoadInfo());
    project->loadInfos().add(new eng::PointLoadInfo());
    project->clearLoadInfos();
    EXPECT_EQ(project->loadInfos().count(), 0u);
    project->loadInfos().add(new eng::PointLoadInfo()); // released with the project

    // Opening a file into the project deletes its load cases before anything is read.
    EXPECT_FALSE(project->openDocument("no such file.vireo"));
    EXPECT_EQ(project->loadInfos().count(), 0u);
}

TEST_F(ProjectTest, XmlRoundTripKeepsCountersListsAndReferences) {
    auto* master = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
    master->setColorString("10, 20, 30, 255");
    auto* derived = project->addDefaultPhysicalDefinition(new eng::PhysicalDefinition());
    derived->setMaster(master);
    derived->setUsed(false);
    auto* set = new eng::PartialSafetyFactors();
    set->setReadOnly(true);
    project->addPartialSafetyFactors(set);
    // Raises the counters without creating zones, so vertex is 2, solid is 1 and boundary stays 0
    // in the file.
    project->nextVertexCounter();
    project->nextVertexCounter();
    project->nextSolidCounter();

    const QDomDocument document = write(*project);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "eng_Project");
    EXPECT_EQ(root.attribute("vertexCounter"), "2");
    EXPECT_EQ(root.attribute("solidCounter"), "1");
    EXPECT_FALSE(root.hasAttribute("boundaryCounter")) << "a counter at 0 is not written";
    QStringList children;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    ASSERT_EQ(children.size(), 3);
    // The first child is skipped and only the two list containers are compared. Their order is
    // part of the check.
    EXPECT_EQ(children.mid(1), (QStringList{"defaultPhysicalDefinitions_container", "psfs_container"}))
        << "an empty list writes nothing";

    auto* copy = new eng::Project();
    app->setProject(copy);
    // The fixture's pointer must follow the newly opened project, because opening it closes the
    // one it pointed to.
    project = copy;
    ASSERT_TRUE(kfx::Project::readTree(*copy, root));
    EXPECT_EQ(copy->vertexCounter(), 2u);
    // The attribute was not written, so reading has to leave the counter at 0.
    EXPECT_EQ(copy->boundaryCounter(), 0u);
    EXPECT_EQ(copy->solidCounter(), 1u);
    ASSERT_EQ(copy->defaultPhysicalDefinitions().count(), 2u);
    eng::PhysicalDefinition* readMaster = copy->defaultPhysicalDefinitions().at(0);
    eng::PhysicalDefinition* readDerived = copy->defaultPhysicalDefinitions().at(1);
    EXPECT_EQ(readMaster->colorString(), "10, 20, 30, 255");
    // Compares addresses within the copy: the reference must lead to the master that was read
    // along with it.
    EXPECT_EQ(readDerived->master(), readMaster);
    EXPECT_FALSE(readDerived->isUsed());
    ASSERT_EQ(copy->partialSafetyFactors().count(), 1u);
    EXPECT_TRUE(copy->partialSafetyFactorsAt(0)->isReadOnly());
    // Everything the project wrote must also be known to the reader, or names would be left over
    // here.
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().empty());
}

// A definition made for a project has that project as parent until a list takes it in; the open
// project is never asked. One made while a project was open used to take the open one, kept it
// when it was made for another project (being built while this one is open), and saving that
// other project after the open one was closed followed the link into the deleted project.
TEST_F(ProjectTest, ADefinitionBelongsToTheProjectWhoseListTakesItNotTheOneOpenWhenItWasMade) {
    auto* other = new eng::Project();
    auto* taken = new eng::PhysicalDefinition();
    EXPECT_EQ(taken->parent(), nullptr) << "made for no project, not taken by the open one";
    taken->setProvisionalProject(project);
    // The setter returns the definition itself, which allows this chained form. No list ever takes
    // this one in, so its link to the project remains provisional.
    auto* loose = (new eng::PhysicalDefinition())->setProvisionalProject(project);
    EXPECT_EQ(taken->parent(), project) << "the project it was made for until a list takes it in";
    // Joining a list settles the owner and overrides the provisional project.
    other->addDefaultPhysicalDefinition(taken);
    EXPECT_EQ(taken->parent(), other);
    EXPECT_FALSE(taken->parent(project)) << "an owner is set once";
    EXPECT_EQ(taken->parent(), other);

    app->setProject(other); // closes the project that was open
    project = other;
    EXPECT_EQ(loose->parent(), nullptr) << "no link into the closed project";
    const QDomDocument document = write(*other);
    const QDomNodeList objects = document.elementsByTagName("kfx_Object");
    QStringList parents;
    // The document holds a kfx_Object element for more than one object, so the definition is
    // picked out by its key in k. Its P must then hold the key of the project that owns it.
    for (int i = 0; i < objects.count(); ++i)
        if (objects.at(i).toElement().attribute("k") == QString::number(taken->key()))
            parents << objects.at(i).toElement().attribute("P");
    EXPECT_EQ(parents, QStringList{QString::number(other->key())});
    // Belongs to no list, so no project releases it.
    delete loose;
}

} // namespace
