#include "DloFixture.h"

#include "dlo/ColouredGrid.h"
#include "dlo/FaceKey.h"
#include "dlo/Project.h"
#include "eng/PhysicalDefinition.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/ShapeView.h"
#include "kfx/shapes/StraightLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using dlotest::DloTest;

const kfx::Transformation none(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// A material entry that asks for the given diagrams.
class DiagramDefinition : public eng::PhysicalDefinition {
public:
    DiagramDefinition(int onClick, int afterSolve) : onClick_(onClick), afterSolve_(afterSolve) {}
    int diagramAfterClick() const override { return onClick_; }
    int diagramAfterSolve() const override { return afterSolve_; }

private:
    int onClick_;
    int afterSolve_;
};

/// The triangle A (0, 0), B (1, 0), C (0, 1) as a solid of a square zone whose material asks for
/// normal-stress diagrams on click and shear-stress diagrams after a solve. Only AB carries
/// forces: shear 10, normal 20 (compression), moment 5.
class DiagramTest : public DloTest {
protected:
    void SetUp() override {
        DloTest::SetUp();
        zone = rectangle(1.0, 1.0);
        definition = new DiagramDefinition(1, 2);
        project->addDefaultPhysicalDefinition(definition);
        zone->addPhysicalDefinition(definition);
        std::vector<std::unique_ptr<dlo::LineContact>> contacts;
        contacts.push_back(std::make_unique<dlo::LineContact>(
            &a, &b, none, none, kfx::Transformation(10.0, -20.0, 0.0, 0.0, 0.0, 5.0), nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, none, none, none, nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, none, none, none, nullptr));
        list = std::make_unique<dlo::LineContactList>(std::move(contacts));
        list->findPolygonAntiClockWise(zone, loadCase->solids());
        list->assignSolids();
        for (kfx::Polygon* p : list->polygons())
            if (p->signedArea() > 0.0)
                solid = static_cast<dlo::Solid*>(p);
        ASSERT_NE(solid, nullptr);
        ASSERT_EQ(solid->zone(), zone);
        // A solid of a zone: white edges and the selection colour of the settings.
        EXPECT_EQ(solid->viewColor(4), kfx::Color(255, 255, 255, 255));
        EXPECT_EQ(solid->viewColor(2), kfx::Color(250, 50, 250, 255));
    }
    void TearDown() override {
        list.reset();
        DloTest::TearDown();
    }
    static void expectCorners(const kfx::Quadrilateral& q, const std::vector<std::pair<double, double>>& at) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.corner(i)->x(), at[i].first, 1e-9) << "corner " << i;
            EXPECT_NEAR(q.corner(i)->y(), at[i].second, 1e-9) << "corner " << i;
        }
    }

    geometry::Point a{0.0, 0.0, 0.0};
    geometry::Point b{1.0, 0.0, 0.0};
    geometry::Point c{0.0, 1.0, 0.0};
    dlotest::TestZone* zone = nullptr;
    DiagramDefinition* definition = nullptr;
    std::unique_ptr<dlo::LineContactList> list;
    dlo::Solid* solid = nullptr;
};

// One quadrilateral per contact that carries a stress, drawn square to its face at the diagram
// scale (a quarter of the longest face, √2, over the largest stress), clockwise, in the colour
// of its kind, listed in the load case's click or solve diagrams; faces without stress draw none.
TEST_F(DiagramTest, DiagramsStandOnTheFacesAtTheirScaleAndColour) {
    struct Case {
        bool onClick;
        int type;
        double offset; // the quadrilateral's side away from AB, in y
        kfx::Color colour;
    };
    const double quarter = 0.25 * std::sqrt(2.0);
    for (const Case& k : {Case{true, 1, -quarter, kfx::Color(73, 102, 200, 80)},
                          Case{false, 2, quarter, kfx::Color(200, 102, 73, 80)}}) {
        SCOPED_TRACE(k.type);
        solid->showDiagrams(k.onClick);
        EXPECT_EQ(zone->diagram(), k.type);
        ASSERT_EQ(solid->diagramShapes().size(), 1u);
        kfx::Quadrilateral* q = solid->diagramShapes()[0];
        EXPECT_LT(q->signedArea(), 0.0) << "clockwise";
        std::vector<double> ys;
        for (int i = 0; i < 4; ++i)
            ys.push_back(q->corner(i)->y());
        EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), std::min(0.0, k.offset), 1e-9);
        EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), std::max(0.0, k.offset), 1e-9);
        EXPECT_EQ(q->viewColor(1), k.colour);
        EXPECT_EQ(q->viewColor(4), k.colour);
        EXPECT_EQ(q->parentShape(), solid);
        Container<kfx::Shape>& listed = k.onClick ? loadCase->clickDiagrams() : loadCase->solveDiagrams();
        Container<kfx::Shape>& other = k.onClick ? loadCase->solveDiagrams() : loadCase->clickDiagrams();
        EXPECT_TRUE(listed.contains(q));
        EXPECT_FALSE(other.contains(q));

        solid->removeDiagrams();
        EXPECT_TRUE(solid->diagramShapes().empty());
        EXPECT_EQ(listed.count(), 0u);
    }
}

// The displaced picture carries the solid's drawing, never its faces: the diagram's corners stay
// on the face where the solve put it.
TEST_F(DiagramTest, DiagramCornersStayOnTheFaceWhenThePictureMoves) {
    solid->showDiagrams(true);
    ASSERT_EQ(solid->diagramShapes().size(), 1u);
    const double h = 0.25 * std::sqrt(2.0);
    const std::vector<std::pair<double, double>> onFace{{1, 0}, {1, -h}, {0, -h}, {0, 0}};
    expectCorners(*solid->diagramShapes()[0], onFace);
    solid->moveBy(geometry::Vector(2.0, 1.0, 0.0));
    solid->showPlacement();
    solid->update();
    expectCorners(*solid->diagramShapes()[0], onFace);
    EXPECT_EQ(solid->point(1)->x(), 1.0);
    EXPECT_EQ(solid->placed(*solid->point(1)).x(), 3.0);
    solid->removeDiagrams();
}

// No diagram type draws nothing and records the type 0; a solid without zone draws nothing.
TEST_F(DiagramTest, NoDiagramTypeOrNoZoneDrawsNothing) {
    auto* quiet = new DiagramDefinition(0, 7);
    project->addDefaultPhysicalDefinition(quiet);
    zone->physicalDefinition(quiet, 0);
    ASSERT_EQ(zone->diagramAfterClick(), 0);
    zone->setDiagram(1);
    solid->showDiagrams(true);
    EXPECT_EQ(zone->diagram(), 0);
    solid->showDiagrams(false); // type 7: neither normal nor shear
    EXPECT_TRUE(solid->diagramShapes().empty());
    EXPECT_EQ(loadCase->solveDiagrams().count(), 0u);

    dlo::Solid alone;
    alone.showDiagrams(true);
    EXPECT_TRUE(alone.diagramShapes().empty());
}

// A load case that dropped its diagrams (a reset) has deleted them: removing the solid's
// diagrams afterwards deletes nothing a second time.
TEST_F(DiagramTest, RemovingDiagramsTheLoadCaseDroppedDeletesNothingTwice) {
    solid->showDiagrams(true);
    ASSERT_EQ(loadCase->clickDiagrams().count(), 1u);
    const std::vector<kfx::Shape*> held = loadCase->clickDiagrams().elements();
    loadCase->clickDiagrams().clear();
    solid->removeDiagrams(); // the diagram is not listed any more: it is not ours to delete
    EXPECT_TRUE(solid->diagramShapes().empty());
    for (kfx::Shape* s : held)
        s->remove();
}

/// A marker placed at a point (a load arrow of the design view).
kfx::MarkerView* arrowAt(double x, double y) {
    auto* marker = new kfx::MarkerView;
    marker->setTranslation(geometry::Point(x, y, 0.0));
    return marker;
}

// A solid takes the arrows of a loaded boundary that lie on one of its faces and those of its
// loaded region that lie inside it, each once; they are drawn moved with its picture, stay at the
// load's own place, and are free and drawn in place again when it goes.
TEST_F(DloTest, LoadArrowsOnTheSolidsFacesAndInsideItMoveWithIt) {
    dlotest::TestZone* square = rectangle(2.0, 2.0);
    dlotest::TestZone* bottom = boundary(0, 0, 2, 0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(bottom, nullptr);
    auto* region = dynamic_cast<kfx::Polygon*>(square->shapes().front());
    ASSERT_NE(region, nullptr);
    kfx::StraightLine* bottomLine = nullptr;
    for (kfx::Line* line : region->lines())
        if (line->parent() == bottom)
            bottomLine = dynamic_cast<kfx::StraightLine*>(line);
    ASSERT_NE(bottomLine, nullptr);
    kfx::MarkerView* onFace = arrowAt(0.5, 0.0);
    kfx::MarkerView* pastFace = arrowAt(1.5, 0.0);
    bottomLine->addInternalMarker(onFace);
    bottomLine->addInternalMarker(pastFace);
    kfx::MarkerView* inside = arrowAt(0.2, 0.2);
    kfx::MarkerView* outside = arrowAt(1.5, 1.5);
    region->addInternalMarker(inside);
    region->addInternalMarker(outside);
    const int index = kfx::currentLoadCaseIndex();

    struct Case {
        bool boundaryLoaded, regionLoaded;
        std::vector<kfx::MarkerView*> taken;
    };
    for (const Case& k :
         {Case{false, false, {}}, Case{true, false, {onFace}}, Case{true, true, {onFace, inside}}}) {
        if (k.boundaryLoaded && bottom->hasNonZeroLoad() == false)
            bottom->load(new eng::AttachedLoad(0.0, -10.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead));
        if (k.regionLoaded && square->hasNonZeroLoad() == false)
            square->load(new eng::AttachedLoad(0.0, -5.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead));
        {
            dlo::Solid solid;
            for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
                solid.addPoint(geometry::Point(x, y, 0.0));
            solid.setZone(square);
            solid.collectLoadArrows();
            EXPECT_EQ(solid.loadArrows(), k.taken);
            for (kfx::MarkerView* m : k.taken)
                EXPECT_TRUE(m->isTaken(index));
            // A second solid on the same place finds them taken.
            dlo::Solid twin;
            for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
                twin.addPoint(geometry::Point(x, y, 0.0));
            twin.setZone(square);
            twin.collectLoadArrows();
            EXPECT_TRUE(twin.loadArrows().empty());

            solid.moveBy(geometry::Vector(1.0, 2.0, 0.0));
            solid.rotateAbout(geometry::Point(1.0, 2.0, 0.0), geometry::Vector(0.0, 0.0, 1.0), M_PI / 2);
            solid.showPlacement();
            if (!k.taken.empty()) {
                // (0.5, 0) moved to (1.5, 2), then a quarter turn about (1, 2) gives (1, 2.5).
                EXPECT_NEAR(onFace->shownOffset().x(), 0.5, 1e-9);
                EXPECT_NEAR(onFace->shownOffset().y(), 2.5, 1e-9);
                EXPECT_EQ(onFace->translation().x(), 0.5);
                EXPECT_EQ(onFace->translation().y(), 0.0);
            }
            for (kfx::MarkerView* m : {pastFace, outside})
                EXPECT_EQ(m->shownOffset().length(), 0.0);
        }
        for (kfx::MarkerView* m : {onFace, inside})
            EXPECT_EQ(m->shownOffset().length(), 0.0) << "drawn in place once the solid is gone";
        EXPECT_FALSE(onFace->isTaken(index));
        EXPECT_FALSE(inside->isTaken(index));
        EXPECT_FALSE(pastFace->isTaken(index));
        EXPECT_FALSE(outside->isTaken(index));
    }
}

// Regression: a block of a solved project's mechanism kept the load arrows it carried after the
// loaded boundary redrew its load (a drawing imported into the solved project made it redraw),
// and wrote into them when the unlock removed the block: the program died. The block lets go of
// arrows that are gone and moves only those that stand; the arrows drawn afresh stay free.
TEST_F(DloTest, RegressionArrowsRedrawnWhileABlockCarriesThemAreNotTouchedByIt) {
    dlotest::TestZone* square = rectangle(2.0, 2.0);
    dlotest::TestZone* bottom = boundary(0, 0, 2, 0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(bottom, nullptr);
    auto* region = dynamic_cast<kfx::Polygon*>(square->shapes().front());
    ASSERT_NE(region, nullptr);
    kfx::StraightLine* bottomLine = nullptr;
    for (kfx::Line* line : region->lines())
        if (line->parent() == bottom)
            bottomLine = dynamic_cast<kfx::StraightLine*>(line);
    ASSERT_NE(bottomLine, nullptr);
    bottom->load(new eng::AttachedLoad(0.0, -10.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead));
    bottomLine->addInternalMarker(arrowAt(0.5, 0.0));
    const int index = kfx::currentLoadCaseIndex();

    auto block = std::make_unique<dlo::Solid>();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
        block->addPoint(geometry::Point(x, y, 0.0));
    block->setZone(square);
    block->collectLoadArrows();
    ASSERT_EQ(block->loadArrows().size(), 1u);

    // The boundary redraws its load, as its zone's load display does: the old arrows go.
    bottomLine->deleteInternalPoints();
    EXPECT_TRUE(block->loadArrows().empty());
    kfx::MarkerView* fresh = arrowAt(0.5, 0.0);
    bottomLine->addInternalMarker(fresh);
    block->moveBy(geometry::Vector(1.0, 2.0, 0.0));
    EXPECT_EQ(fresh->translation(), geometry::Point(0.5, 0.0, 0.0)) << "not the block's arrow";
    block.reset();
    EXPECT_FALSE(fresh->isTaken(index));

    // The next solve's block takes the arrow drawn afresh.
    dlo::Solid next;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
        next.addPoint(geometry::Point(x, y, 0.0));
    next.setZone(square);
    next.collectLoadArrows();
    EXPECT_EQ(next.loadArrows(), std::vector<kfx::MarkerView*>{fresh});
}

// The contour samples are the solids' node points, each once, with the dual of the component's
// row; a component without a row gives zeros. The grid triangulates them and colours the
// smallest value blue, the largest red.
TEST_F(DloTest, ContourSamplesAndTheirColouredGrid) {
    dlotest::TestZone* square = rectangle(1.0, 1.0);
    square->prepareSolve(run()); // the node points take their rows in the run's program
    std::vector<dlo::Node*> made;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        made.push_back(nodeAt(*square, x, y));
    // A copy of the first node on the same point counts once.
    nodes.push_back(std::make_unique<dlo::Node>(made[0]->calculationPoint()));
    square->addNode(nodes.back().get());
    const double duals[] = {-4.0, 1.0, 2.0, 6.0};
    for (std::size_t i = 0; i < made.size(); ++i) {
        mpl::Constraint* row = made[i]->calculationPoint()->constraint(2);
        ASSERT_NE(row, nullptr);
        row->setDual(duals[i]);
    }

    const std::vector<dlo::ContourSample> vertical = dlo::contourSamples(*project, 2);
    ASSERT_EQ(vertical.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertical[i].x, made[i]->x());
        EXPECT_EQ(vertical[i].value, duals[i]);
    }
    for (int component : {1, 4, 0})
        for (const dlo::ContourSample& s : dlo::contourSamples(*project, component))
            EXPECT_EQ(s.value, 0.0) << component;

    const dlo::ColouredGrid grid(vertical);
    EXPECT_EQ(grid.triangles().size(), 2u);
    EXPECT_EQ(grid.minimum(), -4.0);
    EXPECT_EQ(grid.maximum(), 6.0);
    EXPECT_TRUE(dlo::ColouredGrid({}).triangles().empty());
}

/// Records what the contour plot asks of the scene.
class RecordingDisplay : public dlo::ContourDisplay {
public:
    void clearGroups() override { calls.push_back("clear"); }
    void addColouredGrid(const dlo::ColouredGrid& grid, int group) override {
        calls.push_back(QStringLiteral("grid %1 in %2").arg(grid.samples().size()).arg(group));
    }
    QStringList calls;
};

TEST(DloContour, ThePlotEmptiesTheGroupsAndDrawsIntoGroupZero) {
    ult::Application app;
    auto* project = new dlo::Project();
    app.setProject(project);
    RecordingDisplay display;
    const dlo::ColouredGrid grid = project->plotContour(4, &display);
    EXPECT_EQ(display.calls, (QStringList{"clear", "grid 0 in 0"}));
    EXPECT_TRUE(grid.samples().empty());
    // Without a display the plot is only computed.
    EXPECT_TRUE(project->plotContour(1).samples().empty());
}

// The face key: 130-pixel picture on a 200-pixel canvas unless two short edges meet; letters,
// angles and the moment arrow's side per face.
TEST(DloFaceKey, LayoutOfTheKeyImage) {
    dlo::Solid square;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        square.addPoint(geometry::Point(x, y, 0.0));
    const dlo::FaceKeyLayout wide =
        dlo::faceKeyLayout(square, {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}});
    EXPECT_EQ(wide.box, 130.0);
    EXPECT_EQ(wide.canvas, 200.0);
    ASSERT_EQ(wide.faces.size(), 4u);
    EXPECT_EQ(wide.faces[0].name, "A");
    EXPECT_NEAR(wide.vertices[0].x(), 35.0 + 13.0, 1e-9);
    EXPECT_NEAR(wide.vertices[0].y(), 35.0 + 130.0 - 13.0, 1e-9);
    // Anticlockwise solid: half a turn added. The bottom face runs to the right (0°), the right
    // face upwards on the image (y decreasing: 270°).
    EXPECT_NEAR(wide.faces[0].angle, 180.0, 1e-9);
    EXPECT_NEAR(wide.faces[1].angle, 180.0 + 270.0, 1e-9);
    EXPECT_NEAR(wide.faces[2].angle, 180.0 + 180.0, 1e-9);
    EXPECT_NEAR(wide.faces[3].angle, 180.0 + 90.0, 1e-9);
    EXPECT_FALSE(wide.faces[0].momentPositive);

    // A corner whose two edges are 10 pixels long in the 130-pixel box: the picture grows to
    // three times (390) and the canvas to 460.
    // The rule reads the turn on the image, whose y runs downwards.
    const double e = 10.0 / 130.0;
    const dlo::FaceKeyLayout tight =
        dlo::faceKeyLayout(square, {{0.1, 0.1}, {0.1, 0.1 + e}, {0.1 + e, 0.1 + e}, {0.9, 0.1}});
    EXPECT_NEAR(tight.box, 390.0, 1e-9);
    EXPECT_NEAR(tight.canvas, 460.0, 1e-9);
    // 20-pixel edges: 130 × 30 / 20. The same corner turning the other way on the image is not
    // tight.
    EXPECT_EQ(dlo::faceKeyLayout(square, {{0.1, 0.1}, {0.1 + e, 0.1}, {0.1 + e, 0.1 + e}, {0.1, 0.9}}).box,
              130.0);
    const double f = 20.0 / 130.0;
    EXPECT_NEAR(dlo::faceKeyLayout(square, {{0.1, 0.1}, {0.1, 0.1 + f}, {0.1 + f, 0.1 + f}, {0.9, 0.1}}).box,
                195.0, 1e-9);
}

} // namespace
