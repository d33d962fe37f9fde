// The points a solve puts into a boundary whose engineered element is subdivided at nodes: where
// they go, what the pieces of the boundary carry, what the report and the checks see while they
// stand, and what the reset leaves.

#include "DrawnModel.h"
#include "ProjectFixture.h"
#include "in2d/GeometryManager.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/Zone.h"
#include "kfx/model/Region.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

class ElementPoints : public in2dtest::ProjectFixture<in2d::Project> {
protected:
    /// Two layers of soil, (0,−2)-(6,0) and (0,0)-(6,2), the fixed base and sides, and a nail
    /// along the layers' common boundary (0,0)-(6,0) with a contact material on its first side.
    void SetUp() override {
        ProjectFixture::SetUp();
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 20.0);
        material->setDryUnitWeight(18.0);
        material->setSaturatedUnitWeight(20.0);
        soil = entry("Soil", std::move(material));
        contact = entry("Contact", std::make_unique<in2d::MaterialMohrCoulomb>(5.0, 0.0));
        auto element = std::make_unique<in2d::MaterialSoilNail>();
        element->setSlipFactor(10.0);
        element->setBearingFactor(1e30);
        element->setTensileLimit(50.0);
        element->setFailureBetweenVertices(true);
        nailMaterial = element.get();
        nail = entry("Nail", std::move(element));
        for (const in2dtest::Outline& outline : {in2dtest::Outline{{0, -2}, {6, -2}, {6, 0}, {0, 0}},
                                                 in2dtest::Outline{{0, 0}, {6, 0}, {6, 2}, {0, 2}}})
            if (eng::Zone* zone = solid(outline))
                zone->addPhysicalDefinition(soil);
        for (const auto& [x1, y1, x2, y2] :
             {std::array<double, 4>{0, -2, 6, -2}, {0, -2, 0, 0}, {0, 0, 0, 2}, {6, -2, 6, 0}, {6, 0, 6, 2}})
            if (eng::Zone* side = boundary(x1, y1, x2, y2))
                side->setSupportTypeCode(eng::Zone::FixedSupport);
        layers = dynamic_cast<in2d::Zone*>(boundary(0, 0, 6, 0));
        if (layers) {
            layers->addPhysicalDefinition(contact);
            layers->addPhysicalDefinition(nail);
            layers->region()->setResolution(geometry::Vector(0.5, 0.0, 0.0));
        }
    }

    /// The boundary zones whose lines lie on y = 0 between x = 0 and 6, in project order.
    std::vector<in2d::Zone*> onLayers() const {
        std::vector<in2d::Zone*> found;
        for (in2d::Zone* zone : project->planeZones())
            if (const auto* line =
                    zone->is1D() ? dynamic_cast<const kfx::Line*>(zone->firstShape()) : nullptr)
                if (line->firstPoint()->y() == 0.0 && line->lastPoint()->y() == 0.0 &&
                    std::min(line->firstPoint()->x(), line->lastPoint()->x()) >= 0.0 &&
                    std::max(line->firstPoint()->x(), line->lastPoint()->x()) <= 6.0)
                    found.push_back(zone);
        return found;
    }

    /// The pre-solve check's messages, each with its level.
    std::vector<std::string> checked() {
        std::vector<std::string> texts;
        for (const in2dtest::Message& m : check())
            texts.push_back(QStringLiteral("%1: %2").arg(m.level).arg(m.text).toStdString());
        return texts;
    }

    /// Each zone's name with the names of its neighbours, and its support.
    std::vector<std::string> adjacency() const {
        std::vector<std::string> list;
        for (eng::Zone* zone : project->zones()) {
            QString text =
                zone->idString().toQString() + QStringLiteral(" support %1:").arg(zone->supportTypeCode());
            if (zone->adjacentBodies())
                for (kfx::Part* part : zone->adjacentBodies()->elements())
                    if (auto* other = dynamic_cast<eng::Zone*>(part))
                        text += ' ' + other->idString().toQString();
            list.push_back(text.toStdString());
        }
        return list;
    }

    in2d::PhysicalDefinition* soil = nullptr;
    in2d::PhysicalDefinition* contact = nullptr;
    in2d::PhysicalDefinition* nail = nullptr;
    in2d::MaterialSoilNail* nailMaterial = nullptr;
    in2d::Zone* layers = nullptr;
};

// The nail's boundary is split at every node position along it, as the solve spaces its nodes:
// each piece is a boundary of its own carrying the contact and the nail, no vertex lies on
// another, the user's boundaries and vertices are counted and reported as drawn, and the checks
// give the verdict on the model as drawn. The reset gives back the model as drawn, names,
// neighbours and supports included, and the next solve makes the same pieces with the same names.
TEST_F(ElementPoints, ABoundaryIsSplitAtItsNodesAndTheResetGivesItBack) {
    struct Case {
        const char* name;
        bool water;
        int support;
        double load;
    };
    const Case cases[] = {
        {"free, dry", false, eng::Zone::FreeSupport, 0.0},
        // An internal boundary may be fixed and loaded: the pieces stay so, and the water table's
        // split of the upper layer follows the points.
        {"fixed and loaded, water table across the upper layer", true, eng::Zone::FixedSupport, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NE(layers, nullptr);
        layers->setSupportTypeCode(c.support);
        if (c.load != 0.0)
            layers->setLoadComponent(true, 1, 1, c.load);
        if (c.water)
            waterTable({{-1, 1}, {7, 1}});
        const std::vector<in2dtest::DrawnBoundary> drawn = in2dtest::drawnBoundaries(*project);
        const std::vector<std::string> asDrawn = in2dtest::zoneList(*project);
        const std::vector<std::string> neighbours = adjacency();
        const eng::Project::ZoneCounters counters = project->zoneCounters();
        const unsigned int vertices = project->numberOf0DZones();
        const unsigned int boundaries = project->numberOf1DZones();
        const std::vector<std::string> verdict = checked();
        const QString carries = in2dtest::carried(*layers);
        project->updateNodalScaling();
        auto* line = dynamic_cast<kfx::StraightLine*>(layers->firstShape());
        ASSERT_NE(line, nullptr);
        const std::vector<geometry::Point> positions =
            line->internalPointPositions(layers->region()->resolution() / project->globalMultiplier());
        ASSERT_GE(positions.size(), 2u);

        project->buildProblem();
        ASSERT_TRUE(project->engineeredElementPointsInserted());
        const std::vector<kfx::Point*>& points = layers->engineeredElementPoints();
        ASSERT_EQ(points.size(), positions.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const geometry::Point& at = positions[positions.size() - 1 - i];
            EXPECT_NEAR(points[i]->x(), at.x(), 1e-12);
            EXPECT_NEAR(points[i]->y(), at.y(), 1e-12);
        }
        const std::vector<in2d::Zone*> pieces = onLayers();
        EXPECT_EQ(pieces.size(), positions.size() + 1);
        for (const in2d::Zone* piece : pieces) {
            EXPECT_EQ(piece->soilNailMaterial(), nail);
            EXPECT_EQ(piece->supportTypeCode(), c.support);
            EXPECT_EQ(project->isSolvePiece(piece), piece != layers);
            const auto* own = dynamic_cast<const kfx::Line*>(piece->firstShape());
            EXPECT_NEAR(own->length(), 6.0 / static_cast<double>(pieces.size()), 1e-9)
                << "no node lies inside a piece";
        }
        EXPECT_EQ(in2dtest::splitFaults(*project, drawn), std::vector<std::string>());
        EXPECT_EQ(project->numberOf0DZones(), vertices);
        EXPECT_EQ(project->numberOf1DZones(), boundaries);
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
        project->drawnEnds(*line, first, last);
        ASSERT_TRUE(first && last);
        EXPECT_EQ(std::min(first->x(), last->x()) + 10.0 * std::max(first->x(), last->x()), 60.0)
            << "reported as drawn";
        EXPECT_EQ(checked(), verdict) << "the checks answer for the model as drawn";
        const std::vector<std::string> split = in2dtest::zoneList(*project);

        project->reset();
        EXPECT_FALSE(project->engineeredElementPointsInserted());
        EXPECT_TRUE(layers->engineeredElementPoints().empty());
        EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
        EXPECT_EQ(adjacency(), neighbours);
        EXPECT_EQ(in2dtest::drawnBoundaries(*project).size(), drawn.size());
        EXPECT_EQ(in2dtest::carried(*layers), carries);
        EXPECT_EQ(project->zoneCounters().vertex, counters.vertex);
        EXPECT_EQ(project->zoneCounters().boundary, counters.boundary);
        EXPECT_EQ(checked(), verdict);

        project->buildProblem();
        EXPECT_EQ(in2dtest::zoneList(*project), split) << "the same pieces with the same names";
        project->reset();
        EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
        EXPECT_EQ(adjacency(), neighbours);
    }
}

// Without "Subdivide at Nodes?" the element stays whole between its vertices: nothing is put in.
// A build while the points stand (a solve of the locked project) puts in no second set.
TEST_F(ElementPoints, OnlyAnElementSubdividedAtNodesIsSplitAndOnlyOnce) {
    ASSERT_NE(layers, nullptr);
    const std::vector<std::string> asDrawn = in2dtest::zoneList(*project);
    nailMaterial->setFailureBetweenVertices(false);
    project->buildProblem();
    EXPECT_FALSE(project->engineeredElementPointsInserted());
    EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
    project->reset();

    nailMaterial->setFailureBetweenVertices(true);
    project->buildProblem();
    const std::vector<std::string> split = in2dtest::zoneList(*project);
    EXPECT_GT(split.size(), asDrawn.size());
    project->buildProblem();
    EXPECT_EQ(in2dtest::zoneList(*project), split);
    project->reset();
    EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
}

// The mechanism drawing had no layer for a structural element: the nail lay among the model's
// lines. It is on a layer of its own, declared in the layer table, from end to end.
TEST_F(ElementPoints, TheDrawingPutsTheEngineeredElementOnItsOwnLayer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plot.dxf");
    project->exportPlot(0, file, false);
    QFile drawing(file);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(drawing.readAll());
    EXPECT_TRUE(text.contains("0\nLAYER\n2\nEngineered elements\n70\n0\n62\n6\n")) << "declared, magenta";
    const int at = static_cast<int>(text.indexOf("0\nLINE\n8\nEngineered elements\n"));
    ASSERT_GE(at, 0);
    const QStringList line = text.mid(at).split('\n').mid(4, 12);
    // Group codes 10, 20, 30 and 11, 21, 31: between (0, 0) and (6, 0), either way round.
    ASSERT_GE(line.size(), 12);
    EXPECT_EQ(std::min(line[1].toDouble(), line[7].toDouble()), 0.0);
    EXPECT_EQ(std::max(line[1].toDouble(), line[7].toDouble()), 6.0);
    EXPECT_EQ(line[3].toDouble(), 0.0);
    EXPECT_EQ(line[9].toDouble(), 0.0);
}

} // namespace
