// The geometry of the layout-optimisation model: shapes join zones through the geometry manager,
// the validator's zone checks, the report of zones made from several sources, geometry evolution
// by the mechanism's jumps and the boundary repair that cuts off loops of the outline.
#include "LayoutFixture.h"

#include "common/MessengerScope.h"

#include "eng/LoadInfo.h"
#include "eng/PressureLoad.h"
#include "kfx/model/Region.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/GeometryEvolution.h"
#include "lo/GeometryManager.h"
#include "lo/GeometryValidator.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "ult/LoadCase.h"

#include <cmath>

namespace {

using lotest::LayoutTest;

/// A member with the jumps a mechanism would give it.
class JumpingConnection : public lo::Connection {
public:
    JumpingConnection(lo::Node* a, lo::Node* b, geometry::Vector atStart, geometry::Vector atEnd)
        : lo::Connection(a, b), atStart_(atStart), atEnd_(atEnd) {}
    void addLPTerms() override {}
    bool isActive(bool, bool) const override { return true; }
    void displacementJumps(geometry::Vector& jump, geometry::Vector& atStart,
                           geometry::Vector& atEnd) const override {
        jump = (atStart_ + atEnd_) * 0.5;
        atStart = atStart_;
        atEnd = atEnd_;
    }

private:
    geometry::Vector atStart_, atEnd_;
};

/// The first line where two texts differ, both versions shown; empty when they are equal.
QString firstDifference(const QString& a, const QString& b) {
    const QStringList x = a.split('\n');
    const QStringList y = b.split('\n');
    for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QString left = i < x.size() ? x[i] : QStringLiteral("<end>");
        const QString right = i < y.size() ? y[i] : QStringLiteral("<end>");
        if (left != right)
            return QStringLiteral("line %1:\n%2\n%3").arg(i + 1).arg(left, right);
    }
    return QString();
}

class GeometryTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        manager = project->geometryManager();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        LayoutTest::TearDown();
        nodes.clear();
    }
    /// A solid through the corners, made by the manager.
    kfx::Polygon* solid(const std::vector<std::pair<double, double>>& corners) {
        std::vector<kfx::Point*> points;
        for (auto [x, y] : corners)
            points.push_back(manager->findOrCreatePoint(x, y, 0));
        kfx::Polygon* polygon = manager->createPolygon(points);
        project->updateAdjacentBodies();
        return polygon;
    }
    lo::Zone* zoneOf(kfx::Shape* shape) { return shape ? dynamic_cast<lo::Zone*>(shape->parent()) : nullptr; }
    kfx::Point* pointAt(double x, double y) { return manager->findPoint(x, y, 0); }
    lo::Zone* boundary(double x1, double y1, double x2, double y2) {
        return zoneOf(kfx::StraightLine::commonLine(pointAt(x1, y1), pointAt(x2, y2)));
    }
    lo::Node* node(double x, double y) {
        nodes.push_back(std::make_unique<lo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        nodes.back()->setX(x);
        nodes.back()->setY(y);
        return nodes.back().get();
    }
    /// The positions of every active model point, in collection order.
    std::vector<std::pair<double, double>> positions() {
        std::vector<kfx::Point*> points;
        manager->collectPoints(points);
        std::vector<std::pair<double, double>> out;
        for (kfx::Point* p : points)
            out.emplace_back(p->x(), p->y());
        return out;
    }

    lo::GeometryManager* manager = nullptr;
    std::vector<std::unique_ptr<lo::Node>> nodes;
};

TEST_F(GeometryTest, ShapesJoinZonesAndTheValidatorChecksZonesAndAdjacency) {
    solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(project->numberOfZones(), 9) << "one solid, four boundaries, four vertices";
    lo::Zone* bottom = boundary(0, 0, 1, 0);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->is1D());
    ASSERT_NE(zoneOf(pointAt(0, 0)), nullptr);
    EXPECT_TRUE(zoneOf(pointAt(0, 0))->is0D());

    lo::GeometryValidator validator;
    bool warning = false;
    EXPECT_EQ(validator.validateAll(*manager), -1);
    EXPECT_EQ(validator.message(11001, warning), "missing zone");
    EXPECT_EQ(validator.message(11002, warning), "wrong adjacency of zones");
    EXPECT_EQ(validator.message(1019, warning), "zero length boundary encountered.")
        << "base texts unchanged";

    // A vertex that does not know the boundary using its point: wrong adjacency.
    lo::Zone* corner = zoneOf(pointAt(0, 0));
    corner->removeAdjacentBody(bottom);
    EXPECT_FALSE(validator.checkVertexAdjacency(*manager));
    EXPECT_EQ(validator.validateAll(*manager), 11002);
    project->updateAdjacentBodies();
    EXPECT_EQ(validator.validateAll(*manager), -1);

    // A model point that belongs to no zone.
    auto* part = new kfx::Part();
    project->parts.add(part);
    part->addShape(new kfx::Point(5.0, 5.0, 0.0));
    EXPECT_FALSE(validator.checkZones(*manager));
    EXPECT_EQ(validator.validateWithZones(*manager), 11001);
}

TEST_F(GeometryTest, ASplitBoundaryPieceTakesTheSettingsOfItsBoundary) {
    solid({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    lo::Zone* bottom = boundary(0, 0, 2, 0);
    bottom->region()->setResolution(geometry::Vector(0.25, 0.25, 0.25));
    auto* line = dynamic_cast<kfx::StraightLine*>(bottom->firstShape());
    recorder.lines.clear();
    auto* middle = manager->findOrCreatePoint(1, 0, 0);
    ASSERT_TRUE(manager->splitLineAt(line, middle));
    lo::Zone* piece = boundary(1, 0, 2, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece, bottom);
    EXPECT_EQ(piece->region()->resX(), 0.25);
    EXPECT_TRUE(recorder.lines.join("\n").contains("Boundary has been split into "));

    manager->setReporting(false);
    recorder.lines.clear();
    auto* quarter = manager->findOrCreatePoint(1.5, 0, 0);
    ASSERT_TRUE(manager->splitLineAt(dynamic_cast<kfx::StraightLine*>(piece->firstShape()), quarter));
    EXPECT_FALSE(recorder.lines.join("\n").contains("split")) << "nothing is written with reporting off";
    manager->setReporting(true);
    EXPECT_DOUBLE_EQ(manager->boundarySpacing(geometry::Vector(0.4, 0.4, 0)), 0.4 * 0.5);
}

// A line across a solid split it into two pieces that both stayed in the solid's own zone: the
// pieces were no solids of their own (the property editor showed a bare polygon, the Solids table
// lost the solid), the report named the same solid twice, and the settings copied to the pieces
// were first cleared from that very zone, so its material was lost.
TEST_F(GeometryTest, ASolidSplitByALineGivesTwoSolidsWithItsSettings) {
    kfx::Polygon* square = solid({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    lo::Zone* original = zoneOf(square);
    ASSERT_NE(original, nullptr);
    original->region()->setResolution(geometry::Vector(0.5, 0.5, 0));
    auto material = std::make_unique<lo::Material>();
    material->setName(QStringLiteral("Clay"));
    auto* clay = project->createPhysicalDefinition(std::move(material));
    project->addDefaultPhysicalDefinition(clay);
    original->clearPhysicalDefinitions();
    original->addPhysicalDefinition(clay);

    auto* cut =
        new kfx::StraightLine(manager->findOrCreatePoint(1, 0, 0), manager->findOrCreatePoint(1, 2, 0));
    manager->addLine(cut);
    recorder.lines.clear();
    ASSERT_TRUE(manager->splitFacet(square, cut));
    manager->deleteRemovedObjects();

    std::vector<kfx::Facet*> facets;
    manager->collectFacets(facets, true);
    ASSERT_EQ(facets.size(), 2u);
    std::vector<lo::Zone*> solids;
    for (kfx::Facet* piece : facets) {
        lo::Zone* zone = zoneOf(piece);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->firstShape(), piece) << "each piece is a solid of its own";
        EXPECT_EQ(zone->numberOfPhysicalDefinitions(), 1);
        EXPECT_EQ(zone->physicalDefinitionAt(0), clay) << "the piece keeps the solid's material";
        EXPECT_EQ(zone->region()->resX(), 0.5);
        solids.push_back(zone);
    }
    EXPECT_NE(solids[0], solids[1]);
    int twoD = 0;
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is2D())
            ++twoD;
    EXPECT_EQ(twoD, 2) << "the split solid's own zone goes with it";
    const QString report = recorder.lines.join('\n');
    EXPECT_TRUE(report.contains("Solid has been split into " + solids[0]->linkWithName() + " and " +
                                solids[1]->linkWithName()) ||
                report.contains("Solid has been split into " + solids[1]->linkWithName() + " and " +
                                solids[0]->linkWithName()))
        << report.toStdString();
    lo::GeometryValidator validator;
    EXPECT_TRUE(validator.checkZones(*manager));
}

TEST_F(GeometryTest, ZonesFromSeveralSourcesAreListedWithTheirNamesAsPlainText) {
    solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    lo::Zone* a = boundary(0, 0, 1, 0);
    lo::Zone* b = boundary(1, 0, 1, 1);
    lo::Zone* target = boundary(0, 1, 0, 0);
    a->region()->setResolution(geometry::Vector(0.5, 0.5, 0.5));
    b->region()->setResolution(geometry::Vector(0.1, 0.1, 0.1));
    auto material = std::make_unique<lo::Material>();
    material->setName(QStringLiteral("<b>Clay</b> & co"));
    auto* definition = project->createPhysicalDefinition(std::move(material));
    project->addDefaultPhysicalDefinition(definition);
    target->clearPhysicalDefinitions();
    target->addPhysicalDefinition(definition);
    a->addPhysicalDefinition(definition);
    // A pressure and the self weight act on the target in a scenario; a pressure on a zone that is
    // not one of its sources is not its loading.
    project->setLoadCaseCount(1);
    ult::LoadCase* scenario = project->loadCase(1);
    ASSERT_NE(scenario, nullptr);
    std::unique_ptr<eng::LoadInfo> surcharge(eng::LoadInfo::newLoadInfo(3, "Surcharge"));
    std::unique_ptr<eng::LoadInfo> other(eng::LoadInfo::newLoadInfo(3, "Elsewhere"));
    scenario->loads().add(new eng::PressureLoad(surcharge.get(), target));
    lo::Zone* elsewhere = boundary(1, 1, 0, 1);
    ASSERT_NE(elsewhere, nullptr);
    scenario->loads().add(new eng::PressureLoad(other.get(), elsewhere));
    scenario->loads().add(new eng::SelfWeightLoad(nullptr, target));

    manager->copySettings(target, a);
    EXPECT_TRUE(manager->multipleSourceZones().empty()) << "one source";
    manager->copySettings(target, b);
    ASSERT_EQ(manager->multipleSourceZones().size(), 1u);

    // The window's information box, its details plain text.
    struct Window : engtest::Recorder {
        void informationWithDetails(const QString&, const QString& t, const QString& d) override {
            text = t;
            details = d;
        }
        QString text, details;
    } window;
    {
        const vireo::test::MessengerScope shown(window);
        manager->reportMultipleSourceObjects();
    }
    const QString& text = window.text;
    const QString& details = window.details;
    EXPECT_TRUE(text.startsWith("<p>Objects (e.g. solids or boundaries) have been created"));
    EXPECT_TRUE(details.startsWith("The following have been created:")) << details.toStdString();
    EXPECT_TRUE(details.contains("Object: " + target->idString().toQString()));
    EXPECT_TRUE(details.contains(" - Nodal Spacing: x=0.1, y=0.1\n - Loading: Surcharge, Self-weight Load\n"))
        << details.toStdString();
    EXPECT_TRUE(details.contains("<b>Clay</b> & co")) << "the name as it stands, not markup";
    EXPECT_TRUE(manager->multipleSourceZones().empty());

    // Without a window the box shows the name escaped, so it is never read as markup.
    manager->copySettings(target, a);
    manager->copySettings(target, b);
    recorder.boxes.clear();
    manager->reportMultipleSourceObjects();
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].contains("&lt;b&gt;Clay&lt;/b&gt; &amp; co"));
    EXPECT_FALSE(recorder.boxes[0].contains("<b>Clay"));
    scenario->loads().deleteAll();
}

TEST_F(GeometryTest, OverlappingSolidsAreResolvedIntoPiecesThatKeepTheirSourcesSettings) {
    kfx::Polygon* first = solid({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    zoneOf(first)->region()->setResolution(geometry::Vector(0.5, 0.5, 0));
    kfx::Polygon* second = solid({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    zoneOf(second)->region()->setResolution(geometry::Vector(0.2, 0.2, 0));
    bool changed = false;
    EXPECT_TRUE(manager->checkPolygon(second, changed));
    EXPECT_TRUE(changed);
    manager->deleteRemovedObjects();
    std::vector<kfx::Facet*> facets;
    manager->collectFacets(facets, true);
    ASSERT_EQ(facets.size(), 3u);
    for (kfx::Facet* facet : facets)
        EXPECT_NE(zoneOf(facet), nullptr);
    ASSERT_EQ(manager->multipleSourceZones().size(), 1u) << "the common piece has two differing sources";
    lo::Zone* common = dynamic_cast<lo::Zone*>(manager->multipleSourceZones().front());
    ASSERT_NE(common, nullptr);
    EXPECT_NEAR(std::fabs(dynamic_cast<kfx::Facet*>(common->firstShape())->signedArea()), 1.0, 1e-12);
    manager->reportMultipleSourceObjects();
}

TEST_F(GeometryTest, AnEvolvingBoundaryMovesByTheJumpsAndTheAreaIsLogged) {
    solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    lo::Zone* top = boundary(1, 1, 0, 1);
    ASSERT_NE(top, nullptr);
    top->setSupportTypeCode(6);
    lo::Zone* square = nullptr;
    for (kfx::Part* body : top->adjacentBodies()->elements())
        if (auto* z = dynamic_cast<lo::Zone*>(body); z && z->is2D())
            square = z;
    ASSERT_NE(square, nullptr);
    lo::Node* left = node(0, 1);
    lo::Node* right = node(1, 1);
    top->appendConnection(new JumpingConnection(left, right, {}, {}), false);
    const geometry::Vector up(0.0, 0.1, 0.0);
    square->appendConnection(new JumpingConnection(left, right, up, up), false);

    recorder.lines.clear();
    project->evolveGeometry(1);
    // Each end of the evolving boundary is a vertex with one evolving edge: the vertex stays and a
    // new point 0.0001 inside the boundary carries the jump.
    EXPECT_NE(pointAt(0, 1), nullptr);
    EXPECT_NE(pointAt(1, 1), nullptr);
    EXPECT_NE(pointAt(0.0001, 1.1), nullptr);
    EXPECT_NE(pointAt(0.9999, 1.1), nullptr);
    const double expected = 1.0 + 0.1 * (1.0 + 0.9998) / 2.0;
    EXPECT_NEAR(project->evolvingArea(), expected, 1e-9);
    EXPECT_EQ(project->referenceArea(), 1.0);
    const QString log = recorder.lines.join("\n");
    EXPECT_TRUE(
        log.contains(QStringLiteral("At iteration 1: Original area = 1, new area = %1 (%1, feed in: 0, feed "
                                    "out: 0): Change in area = %2% ")
                         .arg(expected)
                         .arg((expected - 1.0) * 100.0, 0, 'g', 3)))
        << log.toStdString();
    EXPECT_TRUE(log.contains("In all previous 1 iteration(s), total change in area = 10%"))
        << log.toStdString();
}

TEST_F(GeometryTest, AFailedEvolutionStepLeavesTheModelAsItWas) {
    solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    lo::Zone* top = boundary(1, 1, 0, 1);
    top->setSupportTypeCode(6);
    lo::Zone* square = nullptr;
    for (kfx::Part* body : top->adjacentBodies()->elements())
        if (auto* z = dynamic_cast<lo::Zone*>(body); z && z->is2D())
            square = z;
    ASSERT_NE(square, nullptr);
    // Three members at one node: the step cannot tell how the node moves.
    lo::Node* left = node(0, 1);
    lo::Node* middle = node(0.5, 1);
    lo::Node* right = node(1, 1);
    lo::Node* other = node(0.25, 1);
    for (lo::Node* n : {left, right})
        top->appendConnection(new JumpingConnection(middle, n, {}, {}), false);
    top->appendConnection(new JumpingConnection(middle, other, {}, {}), false);
    const geometry::Vector up(0.0, 0.2, 0.0), side(0.1, 0.0, 0.0);
    square->appendConnection(new JumpingConnection(left, middle, up, side), false);
    square->appendConnection(new JumpingConnection(middle, right, up, side), false);
    square->appendConnection(new JumpingConnection(middle, other, up, side), false);

    const auto before = positions();
    const int zones = project->numberOfZones();
    try {
        project->evolveGeometry(1);
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_TRUE(QString(e.what()).contains(
            "This node (0.5, 1) has already two edges and cannot add a third one!"))
            << e.what();
    }
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(project->numberOfZones(), zones);
}

TEST_F(GeometryTest, AStepWhoseGeometryFailsValidationIsUndoneWhole) {
    // Each case moves the evolving top of a square by jumps that insert new boundary points and
    // zones before the outline is repaired and validated; the validation then fails, and the
    // model must be exactly what it was.
    struct Case {
        const char* name;
        geometry::Vector jump;
        bool strayPoint; ///< a second point on a corner makes the geometry defective
    };
    const Case cases[] = {
        {"moved up, defective elsewhere", {0.0, 0.1, 0.0}, true},
        {"moved sideways, defective elsewhere", {0.3, 0.05, 0.0}, true},
        {"moved through the bottom", {0.0, -2.0, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->deleteParts();
        solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        lo::Zone* top = boundary(1, 1, 0, 1);
        ASSERT_NE(top, nullptr);
        top->setSupportTypeCode(6);
        lo::Zone* square = nullptr;
        for (kfx::Part* body : top->adjacentBodies()->elements())
            if (auto* z = dynamic_cast<lo::Zone*>(body); z && z->is2D())
                square = z;
        ASSERT_NE(square, nullptr);
        if (c.strayPoint) {
            auto* stray = new kfx::Part();
            project->parts.add(stray);
            stray->addShape(new kfx::Point(geometry::Point(1, 0, 0)));
        }
        lo::Node* left = node(0, 1);
        lo::Node* right = node(1, 1);
        top->appendConnection(new JumpingConnection(left, right, {}, {}), false);
        square->appendConnection(new JumpingConnection(left, right, c.jump, c.jump), false);

        const QString before = write(*project).toString();
        const auto points = positions();
        const int zones = project->numberOfZones();
        bool failed = false;
        try {
            project->evolveGeometry(1);
        } catch (const kfx::Exception& e) {
            failed = true;
            EXPECT_TRUE(QString(e.what()).contains("Defective geometry encountered - ")) << e.what();
        }
        if (!failed) {
            // A repair that leaves a sound outline is no case of this test.
            EXPECT_FALSE(c.strayPoint) << "the defective geometry was not found";
            continue;
        }
        EXPECT_EQ(positions(), points);
        EXPECT_EQ(project->numberOfZones(), zones);
        EXPECT_EQ(pointAt(0.0001, 1 + c.jump.y()), nullptr);
        EXPECT_EQ(firstDifference(write(*project).toString(), before).toStdString(), "");
        // The model still takes a sound step once the defect is gone.
        if (c.strayPoint) {
            for (kfx::Part* part : std::vector<kfx::Part*>(project->parts.elements()))
                if (!dynamic_cast<lo::Zone*>(part))
                    part->remove();
            project->evolveGeometry(1);
            EXPECT_NE(pointAt(0.0001 + c.jump.x(), 1 + c.jump.y()), nullptr);
        }
    }
}

TEST_F(GeometryTest, TheBoundaryRepairCutsOffALoopOfTheOutline) {
    solid({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {1, 2}, {0, 2}});
    // A point of the top moved below the bottom: the outline crosses itself twice.
    pointAt(3, 2)->setPoint(geometry::Point(3, -1, 0));
    lo::BoundaryRepair repair(*project);
    repair.chainExternalBoundaries();
    ASSERT_EQ(repair.chain().size(), 6u);
    for (std::size_t i = 1; i < repair.chain().size(); ++i)
        EXPECT_TRUE(*repair.chain()[i].start == *repair.chain()[i - 1].end) << i;
    recorder.lines.clear();
    // The piece left after the first loop is cut starts where the last piece ends: that shared end
    // is no crossing, so nothing else is merged away. Reporting, off while it merges, is on after
    // the repair whatever it was before.
    manager->setReporting(false);
    repair.fixBoundaryOverlaps();
    EXPECT_TRUE(manager->isReporting());
    EXPECT_FALSE(recorder.lines.join("\n").contains("merged")) << "the merges are silent";
    EXPECT_FALSE(recorder.lines.join("\n").contains("Could not merge"));
    EXPECT_NEAR(project->evolvingArea(), 10.0 / 3.0, 1e-9);
    EXPECT_NE(pointAt(7.0 / 3.0, 0), nullptr) << "the outline passes through the crossing";

    // Two separate bodies cannot be chained into one outline.
    solid({{10, 0}, {11, 0}, {11, 1}, {10, 1}});
    lo::BoundaryRepair two(*project);
    try {
        two.chainExternalBoundaries();
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_TRUE(QString(e.what()).contains("There is/are 4 external boundaries unlinked!")) << e.what();
    }
}

TEST_F(GeometryTest, TheFaceKeySwitchesAreOnInAFreshStore) {
    lo::Settings* settings = lo::Settings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->showNormal());
    EXPECT_TRUE(settings->showShear());
    EXPECT_TRUE(settings->showMoment());
    settings->setShowMoment(false);
    EXPECT_FALSE(kfx::Settings::qSettings().value(kfx::Settings::key("showMoment")).toBool());
}

} // namespace
