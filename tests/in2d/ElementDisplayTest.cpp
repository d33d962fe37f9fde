#include "MaterialFixture.h"

#include "in2d/ElementDisplay.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "mpl/Constraint.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"

namespace {

using in2d::ZoneSoilNail;

/// A straight boundary from a to b.
class Boundary : public in2d::ElementSite {
public:
    geometry::Point startPoint() const override { return a; }
    geometry::Point endPoint() const override { return b; }
    bool isStraight() const override { return straight; }
    std::vector<in2d::MaterialSlipLine*> connections() const override { return {}; }
    in2d::MaterialSoilNail* soilNailMaterial() const override { return nullptr; }
    bool hasStressMultipliers() const override { return false; }
    void midPointStresses(double& total, double& pore, double& effective) const override {
        total = pore = effective = 0.0;
    }
    std::vector<in2d::MaterialSlipLine*> solidConnections() const override { return {}; }
    std::pair<const eng::Zone*, const eng::Zone*> adjacentSolids() const override {
        return {nullptr, nullptr};
    }
    std::vector<QString> materialEntryNames() const override { return {}; }
    int soilNailEntryIndex() const override { return -1; }
    const in2d::SolveContext& solveContext() const override { return *context; }

    const in2d::SolveContext* context = &in2d::SolveContext::neutral();
    geometry::Point a, b;
    bool straight = true;
};

/// The zone side of the display: the diagram types it asks for and the one it was told is shown.
class DisplaySite : public in2d::ElementDisplaySite {
public:
    int diagramType(bool onClick) const override { return onClick ? onClickType : afterSolveType; }
    void setShownDiagramType(int type) override { shown = type; }
    std::vector<kfx::Color*> lineColours() const override { return {const_cast<kfx::Color*>(&colour)}; }
    bool failureBetweenVertices() const override { return subdivides; }
    in2d::ElementDiagramMaxima diagramMaxima() const override { return maxima; }
    std::vector<ZoneSoilNail*> sameMaterialElements() const override { return same; }

    in2d::ElementDiagramMaxima maxima;
    int onClickType = ZoneSoilNail::AxialDiagram;
    int afterSolveType = ZoneSoilNail::ShearDiagram;
    int shown = -1;
    kfx::Color colour{10, 20, 30, 255};
    bool subdivides = true;
    std::vector<ZoneSoilNail*> same;
};

/// An element from (0, 0) to (10, 0) with axial forces 10 at its start and −5 at its end, shown in
/// a plane project with one load case.
class ElementDisplayTest : public in2dtest::MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        plane = new ult::Project(4);
        app->setProject(plane);
        plane->setLoadCaseCount(1);
        plane->setCurrentLoadCase(plane->loadCase(1));
        boundary.a = geometry::Point(0, 0, 0);
        boundary.b = geometry::Point(10, 0, 0);
        boundary.context = &solve;
        element = std::make_unique<ZoneSoilNail>(&boundary);
        element->parent(plane); // the element of the project: its diagrams go to its load case
        for (auto*& row : rows)
            row = solve.lp().addConstraint('E', 0.0);
        element->setStartRows(rows[0], rows[1], nullptr);
        element->setEndRows(rows[2], rows[3], nullptr);
        rows[0]->setDual(-10.0, solve.problem(0)); // axial 10 at the start
        rows[2]->setDual(-5.0, solve.problem(0));  // axial −5 at the end
        ZoneSoilNail::updateDiagramMaxima(site.maxima, {element.get()}, 1);
    }
    void TearDown() override {
        element.reset();
        MaterialTest::TearDown();
    }
    ult::LoadCase& loadCase() { return *plane->currentLoadCase(); }

    in2dtest::Solve solve{1};
    Boundary boundary;
    DisplaySite site;
    std::unique_ptr<ZoneSoilNail> element;
    mpl::Constraint* rows[4] = {};
    ult::Project* plane = nullptr;
};

// The line over the boundary in its colours; the click diagram through the point where the
// axial force changes sign, listed in the click diagrams, labelled and coloured; the after-solve
// diagram replaces it in the solve diagrams; type 0 only takes the diagram away.
TEST_F(ElementDisplayTest, DiagramsOfTheCurrentLoadCaseReplaceEachOther) {
    in2d::ElementDisplay display(*element, site);
    display.updateHandleDiagram(true);
    kfx::StraightLine* line = display.elementLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->firstPoint()->x(), 0.0);
    EXPECT_EQ(line->lastPoint()->x(), 10.0);
    EXPECT_NEAR(display.lineWidth(), 2.0 * kfx::Shape::characteristicLength(plane) * 0.3, 1e-12);
    EXPECT_EQ(line->viewColor(2), kfx::Color(250, 50, 250, 255));
    EXPECT_EQ(line->numColors(0), 1);
    EXPECT_EQ(site.shown, ZoneSoilNail::AxialDiagram);

    kfx::Polygon* click = display.diagram(0);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->numPoints(), 6) << "through the crossing point twice";
    EXPECT_TRUE(loadCase().clickDiagrams().contains(click));
    EXPECT_EQ(click->viewColor(1), kfx::Color(200, 102, 73, 80));
    EXPECT_EQ(click->viewColor(4), kfx::Color(200, 102, 73, 80));
    EXPECT_EQ(click->thickness(), 0.5);
    EXPECT_TRUE(click->text().toQString().startsWith("Axial Force: 10 to -5 (kN/m)\n"))
        << click->text().toQString().toStdString();
    const double scale = ZoneSoilNail::diagramScale(site.maxima, ZoneSoilNail::AxialDiagram,
                                                    kfx::Shape::characteristicLength(plane));
    double highest = -1e30;
    for (int i = 0; i < click->numPoints(); ++i)
        highest = std::max(highest, click->point(i)->y());
    EXPECT_NEAR(highest, 10.0 * scale, 1e-12) << "10 drawn above the start";

    display.updateHandleDiagram(false);
    EXPECT_EQ(loadCase().clickDiagrams().count(), 0u) << "the click diagram was taken away";
    kfx::Polygon* solved = display.diagram(0);
    ASSERT_NE(solved, nullptr);
    EXPECT_TRUE(loadCase().solveDiagrams().contains(solved));
    EXPECT_EQ(solved->numPoints(), 4) << "shear 0 at both ends: the diagram lies on the line";
    EXPECT_EQ(solved->viewColor(1), kfx::Color(73, 102, 200, 80));

    site.afterSolveType = ZoneSoilNail::NoDiagram;
    display.updateHandleDiagram(false);
    EXPECT_EQ(display.diagram(0), nullptr);
    EXPECT_EQ(loadCase().solveDiagrams().count(), 0u);
    EXPECT_EQ(site.shown, 0);
    EXPECT_NE(display.elementLine(), nullptr) << "the line stays";
}

// A boundary that is not straight has no element line (7101) and no deformed display (7102);
// without a line the deformed display and the thickness change nothing.
TEST_F(ElementDisplayTest, ABoundaryThatIsNotStraightIsRefused) {
    in2d::ElementDisplay display(*element, site);
    display.showDeformation(1.0);
    display.setDisplayThickness(true, 0.11, 0.5);
    EXPECT_EQ(display.thickness(), 0.0);
    boundary.straight = false;
    try {
        display.updateHandleDiagram(false);
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7101);
    }
    boundary.straight = true;
    display.createElementLine();
    display.setDisplayThickness(true, 0.11, 0.5);
    EXPECT_EQ(display.thickness(), 0.11) << "an element that can bear takes the normal thickness";
    boundary.straight = false;
    try {
        display.showDeformation(1.0);
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7102);
    }
    display.deleteElementLine();
    EXPECT_EQ(display.elementLine(), nullptr);
}

// Selecting draws the click diagrams of every element of the material; a material that does not
// subdivide at nodes adds the warning. A load case that dropped its diagrams has deleted them: the
// display does not delete them again.
TEST_F(ElementDisplayTest, SelectionDrawsTheMaterialsClickDiagrams) {
    in2d::ElementDisplay display(*element, site);
    display.createElementLine();
    site.subdivides = false;
    in2d::ElementDisplay::selectElements({&display});
    ASSERT_NE(display.diagram(0), nullptr);
    EXPECT_TRUE(loadCase().clickDiagrams().contains(display.diagram(0)));
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Subdivide at nodes has been set as 'False'"));
    in2d::ElementDisplay::deselectElements({&display});

    const std::vector<kfx::Shape*> held = loadCase().clickDiagrams().elements();
    loadCase().clickDiagrams().clear();
    EXPECT_EQ(display.diagram(0), nullptr);
    display.updateHandleDiagram(true); // replaces a diagram it no longer finds listed
    for (kfx::Shape* s : held)
        s->remove();
}

// A boundary subdivided at nodes is a run of pieces a node apart: a label on each would lie on top
// of its neighbours'. Only the piece of the run with the largest end value of the kind shown
// carries the label; a run of its own elsewhere keeps its own label, and the first of equal
// pieces takes it.
TEST_F(ElementDisplayTest, OnlyThePieceWithTheLargestValueOfAJoinedRunIsLabelled) {
    struct Piece {
        Boundary boundary;
        std::unique_ptr<ZoneSoilNail> element;
        mpl::Constraint* rows[4] = {};
    };
    // (10, 0)-(20, 0) joins the fixture's element end to end; (30, 0)-(40, 0) stands apart.
    const struct { double from, to, axialStart, axialEnd; } placed[] = {{10, 20, 30, 0}, {30, 40, 1, 1}};
    std::vector<std::unique_ptr<Piece>> pieces;
    for (const auto& p : placed) {
        auto piece = std::make_unique<Piece>();
        piece->boundary.a = geometry::Point(p.from, 0, 0);
        piece->boundary.b = geometry::Point(p.to, 0, 0);
        piece->boundary.context = &solve;
        piece->element = std::make_unique<ZoneSoilNail>(&piece->boundary);
        piece->element->parent(plane);
        for (auto*& row : piece->rows)
            row = solve.lp().addConstraint('E', 0.0);
        piece->element->setStartRows(piece->rows[0], piece->rows[1], nullptr);
        piece->element->setEndRows(piece->rows[2], piece->rows[3], nullptr);
        piece->rows[0]->setDual(-p.axialStart, solve.problem(0));
        piece->rows[2]->setDual(-p.axialEnd, solve.problem(0));
        pieces.push_back(std::move(piece));
    }
    site.same = {element.get(), pieces[0]->element.get(), pieces[1]->element.get()};
    ZoneSoilNail::updateDiagramMaxima(site.maxima, {site.same.begin(), site.same.end()}, 1);

    in2d::ElementDisplay first(*element, site), second(*pieces[0]->element, site),
        apart(*pieces[1]->element, site);
    for (const bool onClick : {true, false}) {
        SCOPED_TRACE(onClick);
        site.afterSolveType = ZoneSoilNail::AxialDiagram;
        for (in2d::ElementDisplay* d : {&first, &second, &apart})
            d->updateHandleDiagram(onClick);
        ASSERT_NE(first.diagram(0), nullptr);
        ASSERT_NE(second.diagram(0), nullptr);
        ASSERT_NE(apart.diagram(0), nullptr);
        EXPECT_TRUE(first.diagram(0)->text().toQString().isEmpty()) << "10 at most: no label";
        EXPECT_TRUE(second.diagram(0)->text().toQString().startsWith("Axial Force: 30 to 0 (kN/m)\n"))
            << second.diagram(0)->text().toQString().toStdString();
        EXPECT_TRUE(apart.diagram(0)->text().toQString().startsWith("Axial Force: 1 to -1 (kN/m)\n"))
            << apart.diagram(0)->text().toQString().toStdString();
    }

    // Shear 0 everywhere: the first piece of the run (in project order) carries the label.
    site.afterSolveType = ZoneSoilNail::ShearDiagram;
    second.updateHandleDiagram(false);
    first.updateHandleDiagram(false);
    EXPECT_FALSE(first.diagram(0)->text().toQString().isEmpty());
    EXPECT_TRUE(second.diagram(0)->text().toQString().isEmpty());
}

} // namespace
