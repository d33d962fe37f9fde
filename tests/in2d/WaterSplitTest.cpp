// The water table's split of the solids before a solve: what is cut, what the pieces border, and
// what the reset leaves.

#include "DrawnModel.h"
#include "ProjectFixture.h"
#include "in2d/GeometryManager.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/Zone.h"
#include "kfx/geometry_management/GeometryValidator.h"
#include "kfx/model/Region.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "lo/Node.h"
#include "lo/Zone.h"

#include <algorithm>
#include <array>

namespace {

class WaterSplit : public in2dtest::ProjectFixture<in2d::Project> {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 20.0);
        material->setDryUnitWeight(18.0);
        material->setSaturatedUnitWeight(20.0);
        soil = entry("Soil", std::move(material));
    }
    eng::Zone* soilSolid(const in2dtest::Outline& corners) {
        eng::Zone* zone = solid(corners);
        if (zone)
            zone->addPhysicalDefinition(soil);
        return zone;
    }
    /// The solid zones that border the boundary.
    static std::vector<const eng::Zone*> bordering(const eng::Zone* boundary) {
        std::vector<const eng::Zone*> found;
        if (boundary && boundary->adjacentBodies())
            for (kfx::Part* part : boundary->adjacentBodies()->elements())
                if (auto* zone = dynamic_cast<const eng::Zone*>(part); zone && zone->is2D())
                    found.push_back(zone);
        return found;
    }
    /// The project's boundary zone whose line joins the two positions.
    eng::Zone* boundaryOf(double x1, double y1, double x2, double y2) const {
        for (eng::Zone* zone : project->zones()) {
            auto* line = zone->is1D() ? dynamic_cast<kfx::Line*>(zone->firstShape()) : nullptr;
            if (!line)
                continue;
            const auto at = [](const kfx::Point* p, double x, double y) {
                return p->x() == x && p->y() == y;
            };
            if ((at(line->firstPoint(), x1, y1) && at(line->lastPoint(), x2, y2)) ||
                (at(line->firstPoint(), x2, y2) && at(line->lastPoint(), x1, y1)))
                return zone;
        }
        return nullptr;
    }
    static bool belowTable(const eng::Zone* zone) {
        const auto* plane = dynamic_cast<const in2d::Zone*>(zone);
        return plane && plane->isBelowWaterTable();
    }

    in2d::PhysicalDefinition* soil = nullptr;
};

// A solid whose top edge is the water line lies below the table as it is; one whose bottom edge
// is the water line lies above it. Neither is cut, so they keep their boundaries, and the line
// drawn beyond their corners leaves the boundary they share alone.
TEST_F(WaterSplit, SolidsTouchingTheWaterLineAreNotCut) {
    eng::Zone* lower = soilSolid({{0, -2}, {4, -2}, {4, 0}, {0, 0}});
    eng::Zone* upper = soilSolid({{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    ASSERT_TRUE(lower && upper);
    waterTable({{-1, 0}, {5, 0}});
    const std::size_t parts = project->parts.count();
    eng::Zone* between = boundaryOf(0, 0, 4, 0);
    ASSERT_NE(between, nullptr);

    project->buildProblem();
    ASSERT_NE(project->waterTableSplit(), nullptr);
    EXPECT_TRUE(project->waterTableSplit()->crossedSolids().empty());
    EXPECT_TRUE(project->waterTableSplit()->addedZones().empty());
    EXPECT_TRUE(lower->isActive() && upper->isActive());
    EXPECT_TRUE(belowTable(lower));
    EXPECT_FALSE(belowTable(upper));
    EXPECT_EQ(dynamic_cast<in2d::Zone*>(lower)->unitWeight(), 20.0);
    EXPECT_EQ(dynamic_cast<in2d::Zone*>(upper)->unitWeight(), 18.0);
    EXPECT_EQ(boundaryOf(0, 0, 4, 0), between);
    EXPECT_EQ(bordering(between).size(), 2u);
    EXPECT_EQ(project->parts.count(), parts);
    project->reset();
    EXPECT_EQ(project->parts.count(), parts);
}

// A solid the water line crosses is cut into two pieces. The cut is a boundary between them,
// spaced as the side it starts on; the sides it splits stay boundaries of the pieces, and the
// ground surface the line runs along keeps its own boundary. The reset brings the solid back.
TEST_F(WaterSplit, TheCutIsABoundaryBetweenThePiecesAndTheBoundariesBorderThem) {
    // A step: ground at 0 on the left, at 2 on the right; the water line at 0 runs along the
    // lower ground and through the solid under the higher.
    eng::Zone* ground = soilSolid({{0, -2}, {6, -2}, {6, 2}, {3, 2}, {3, 0}, {0, 0}});
    ASSERT_NE(ground, nullptr);
    eng::Zone* surface = boundaryOf(0, 0, 3, 0);
    eng::Zone* side = boundaryOf(6, -2, 6, 2);
    ASSERT_TRUE(surface && side);
    side->setSupportTypeCode(eng::Zone::FixedSupport);
    waterTable({{-5, 0}, {11, 0}});
    const std::size_t parts = project->parts.count();

    project->buildProblem();
    const in2d::GeometryManager* manager = project->waterTableSplit();
    ASSERT_EQ(manager->addedZones().size(), 2u);
    const eng::Zone* below = manager->addedZones()[0];
    const eng::Zone* above = manager->addedZones()[1];
    EXPECT_TRUE(belowTable(below));
    EXPECT_FALSE(belowTable(above));
    EXPECT_FALSE(ground->isActive());

    eng::Zone* cut = boundaryOf(3, 0, 6, 0);
    ASSERT_NE(cut, nullptr) << "the cut has a boundary zone";
    std::vector<const eng::Zone*> sides = bordering(cut);
    std::sort(sides.begin(), sides.end());
    std::vector<const eng::Zone*> pieces{below, above};
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(sides, pieces);
    EXPECT_EQ(cut->region()->resolution().x(), side->region()->resolution().x());
    EXPECT_EQ(boundaryOf(0, 0, 3, 0), surface) << "the ground along the water line keeps its zone";
    EXPECT_EQ(bordering(surface), std::vector<const eng::Zone*>{below});
    eng::Zone* lowerSide = boundaryOf(6, -2, 6, 0);
    eng::Zone* upperSide = boundaryOf(6, 0, 6, 2);
    ASSERT_TRUE(lowerSide && upperSide);
    EXPECT_EQ(bordering(lowerSide), std::vector<const eng::Zone*>{below});
    EXPECT_EQ(bordering(upperSide), std::vector<const eng::Zone*>{above});
    EXPECT_EQ(upperSide->supportTypeCode(), eng::Zone::FixedSupport) << "both parts of the side stay fixed";
    EXPECT_EQ(lowerSide->supportTypeCode(), eng::Zone::FixedSupport);

    project->reset();
    EXPECT_TRUE(ground->isActive());
    EXPECT_EQ(project->parts.count(), parts);
    EXPECT_EQ(dynamic_cast<kfx::Polygon*>(ground->firstShape())->points().size(), 6u);
    EXPECT_EQ(boundaryOf(3, 0, 6, 0), nullptr);
    EXPECT_EQ(boundaryOf(6, -2, 6, 2), side) << "the side is whole again";
    // No zone keeps a node of a deleted piece.
    for (eng::Zone* zone : project->zones()) {
        auto* layout = dynamic_cast<lo::Zone*>(zone);
        for (lo::Node* node : layout ? layout->nodes() : std::vector<lo::Node*>{}) {
            EXPECT_TRUE(project->parts.contains(node->homeZone())) << "a node that is no longer there";
        }
    }
    // No zone lists a deleted piece as its neighbour (the window reads the neighbours at once).
    for (eng::Zone* zone : project->zones()) {
        if (!zone->adjacentBodies())
            continue;
        for (kfx::Part* neighbour : zone->adjacentBodies()->elements()) {
            EXPECT_TRUE(project->parts.contains(neighbour)) << "a neighbour that is no longer there";
            EXPECT_FALSE(zone->isAdjacentToVoid());
        }
    }

    // The solid split again splits the same way, and is whole again after that.
    const std::size_t before = project->parts.count();
    project->buildProblem();
    EXPECT_EQ(manager->addedZones().size(), 2u);
    EXPECT_NE(boundaryOf(3, 0, 6, 0), nullptr);
    EXPECT_NE(boundaryOf(6, 0, 6, 2), nullptr);
    project->reset();
    EXPECT_EQ(project->parts.count(), before);
    EXPECT_EQ(boundaryOf(6, -2, 6, 2), side);
}

// Where the water line meets the model at a corner, runs along a side or bends inside a solid,
// the cut takes the model's own vertices and boundaries: no piece lies on top of another, every
// piece of a boundary keeps its support and loads, and every piece of a solid its materials. The
// reset gives back the model as drawn, names included, and the next split makes the same pieces
// with the same names.
TEST_F(WaterSplit, TheCutReusesTheModelsCornersAndSidesAndKeepsWhatTheyCarry) {
    struct Case {
        const char* name;
        std::vector<in2dtest::Outline> solids;
        in2dtest::Outline water;
        /// Boundaries (by their ends) that are fixed, and those that carry a pressure.
        std::vector<std::array<double, 4>> fixed, loaded;
    };
    const Case cases[] = {
        // A cut in two layers: the water line runs along the top of the lower one, then straight
        // to the toe of the slope, along the floor of the cut and on past its fixed side.
        {"cut slope",
         {{{20, 0}, {20, 6}, {17, 6}, {11, 10}, {0, 10}, {0, 0}}, {{0, 10}, {11, 10}, {8, 12}, {0, 12}}},
         {{0, 10}, {10, 10}, {17, 6}, {20, 6}},
         {{20, 0, 20, 6}, {0, 10, 0, 0}, {20, 0, 0, 0}},
         {{17, 6, 20, 6}}},
        // The water line crosses a fixed side and a loaded side between their ends.
        {"sides crossed",
         {{{0, 0}, {10, 0}, {10, 6}, {0, 6}}},
         {{-1, 3}, {11, 3}},
         {{0, 0, 0, 6}},
         {{10, 0, 10, 6}}},
        // The water line bends inside the solid: the bend is a new corner of the pieces.
        {"bend inside",
         {{{0, 0}, {10, 0}, {10, 6}, {0, 6}}},
         {{0, 4}, {5, 2}, {10, 4}},
         {{0, 0, 0, 6}},
         {{10, 0, 10, 6}, {0, 6, 10, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const in2dtest::Outline& outline : c.solids)
            ASSERT_NE(soilSolid(outline), nullptr);
        for (const auto& [x1, y1, x2, y2] : c.fixed) {
            eng::Zone* side = boundaryOf(x1, y1, x2, y2);
            ASSERT_NE(side, nullptr);
            side->setSupportTypeCode(eng::Zone::FixedSupport);
        }
        for (const auto& [x1, y1, x2, y2] : c.loaded) {
            eng::Zone* side = boundaryOf(x1, y1, x2, y2);
            ASSERT_NE(side, nullptr);
            side->setLoadComponent(true, 1, 1, 25.0);
        }
        waterTable(c.water);
        const std::vector<in2dtest::DrawnBoundary> drawn = in2dtest::drawnBoundaries(*project);
        const std::vector<std::string> asDrawn = in2dtest::zoneList(*project);
        const eng::Project::ZoneCounters counters = project->zoneCounters();

        project->buildProblem();
        ASSERT_FALSE(project->waterTableSplit()->crossedSolids().empty()) << "the water line cuts a solid";
        EXPECT_EQ(in2dtest::splitFaults(*project, drawn), std::vector<std::string>());
        const std::vector<std::string> split = in2dtest::zoneList(*project);

        project->reset();
        EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
        EXPECT_EQ(project->zoneCounters().vertex, counters.vertex);
        EXPECT_EQ(project->zoneCounters().boundary, counters.boundary);
        EXPECT_EQ(project->zoneCounters().solid, counters.solid);

        project->buildProblem();
        EXPECT_EQ(in2dtest::zoneList(*project), split) << "the same pieces with the same names";
        project->reset();
        EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
    }
}

// The nodal spacing is scaled for the target on the model as drawn: the nodes on the cut are not
// counted, so the water table takes none from the solids and boundaries the user drew.
TEST_F(WaterSplit, TheCutTakesNoNodesFromTheTarget) {
    ASSERT_NE(soilSolid({{0, 0}, {10, 0}, {10, 6}, {0, 6}}), nullptr);
    waterTable({{-1, 3}, {11, 3}});
    project->setTargetNumberOfNodes(200);
    const double drawn = project->scaleFactor();

    project->buildProblem();
    ASSERT_EQ(project->waterTableSplit()->crossedSolids().size(), 1u);
    EXPECT_EQ(project->globalMultiplier(), drawn);
    project->reset();
    EXPECT_EQ(project->scaleFactor(), drawn);
}

} // namespace

namespace {

// The design view lets the user select an edge of the water table's region and press Delete: the
// geometry manager merged the region's corners, the table drew from points that were gone and the
// program crashed. The table's points and lines are not the model's geometry to delete; deleting
// the table's polygon clears the table.
TEST_F(WaterSplit, TheWaterTablesDrawingIsNotDeletedAsModelGeometry) {
    ASSERT_TRUE(soilSolid({{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
    in2d::WaterPressureTable* table = waterTable({{-1, 1}, {2, 1.5}, {5, 1}});
    ASSERT_TRUE(table->hasPolygon());
    const std::vector<geometry::Point> profile = table->profile();
    in2d::GeometryManager manager;
    manager.setProject(project);
    kfx::Polygon* region = table->polygon();
    std::vector<kfx::Shape*> shapes;
    for (int i = 0; i < region->numPoints(); ++i) {
        shapes.push_back(region->point(i));
        shapes.push_back(region->line(i));
    }
    for (kfx::Shape* shape : shapes)
        EXPECT_FALSE(manager.deleteShape(shape));
    manager.deleteRemovedObjects();
    ASSERT_EQ(table->polygon(), region);
    EXPECT_EQ(region->numPoints(), 7);
    EXPECT_EQ(table->userPointCount(), 3);
    const std::vector<geometry::Point> after = table->profile();
    ASSERT_EQ(after.size(), profile.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x(), profile[i].x());
        EXPECT_EQ(after[i].y(), profile[i].y());
    }
    // A boundary of the model is still the manager's to delete.
    eng::Zone* side = boundaryOf(0, 2, 4, 2);
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(table->isOwnShape(side->firstShape()));

    const std::size_t zones = project->zones().size();
    EXPECT_TRUE(manager.deleteShape(region));
    manager.deleteRemovedObjects();
    EXPECT_FALSE(table->hasPolygon());
    EXPECT_EQ(table->polygon(), nullptr);
    EXPECT_EQ(table->userPointCount(), 0);
    EXPECT_EQ(project->zones().size(), zones) << "the model stays";
}

} // namespace

namespace {

// The water table's points and lines are not model geometry: the manager's collections, which the
// validation, snapping and edits walk, leave them out, so a water line across the soil's boundaries
// is no crossing of boundaries. Its region is collected as a face except for the overlap test, which
// took it for a solid over the soil once the table lay in the drawing's plane.
TEST_F(WaterSplit, TheWaterTablesDrawingIsNotCollectedAsModelGeometry) {
    ASSERT_TRUE(soilSolid({{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
    in2d::WaterPressureTable* table = waterTable({{-1, 1}, {2, 1.5}, {5, 1}});
    ASSERT_TRUE(table->hasPolygon());
    kfx::GeometryManager& manager = *project->geometryManager();
    std::vector<kfx::Shape*> collected;
    std::vector<kfx::Point*> points;
    manager.collectPoints(points);
    collected.insert(collected.end(), points.begin(), points.end());
    std::vector<kfx::Line*> lines;
    manager.collectLines(lines);
    collected.insert(collected.end(), lines.begin(), lines.end());
    std::vector<kfx::Facet*> faces;
    manager.collectFacets(faces, true);
    EXPECT_EQ(faces.size(), 2u) << "the soil and the table's region";
    EXPECT_NE(std::find(faces.begin(), faces.end(), table->polygon()), faces.end());
    std::vector<kfx::Facet*> solids;
    manager.collectFacets(solids, false);
    EXPECT_EQ(solids.size(), 1u) << "the soil alone";
    collected.insert(collected.end(), solids.begin(), solids.end());
    ASSERT_FALSE(points.empty());
    ASSERT_FALSE(lines.empty());
    for (kfx::Shape* shape : collected)
        EXPECT_FALSE(table->isOwnShape(shape)) << shape->className().toQString().toStdString();

    // The table's region laid into the drawing's plane overlaps the soil; the validation passes.
    for (kfx::Point* p : table->polygon()->points())
        p->setZ(0.0);
    kfx::GeometryValidator validator;
    EXPECT_EQ(validator.validate(manager), -1);
}

} // namespace
