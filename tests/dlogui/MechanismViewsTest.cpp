#include "dlo/DloFixture.h"

#include "dlo/ColouredGrid.h"
#include "dlo/Project.h"
#include "dlo/Solid.h"
#include "dlo/gui/LoadViews.h"
#include "dlo/gui/MechanismViews.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/ZoneView.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/StraightLine.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

namespace {

const kfx::Transformation none(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// The nodes of a type under a scene node, in scene order.
template <class N> std::vector<N*> sceneNodes(SoNode* root) {
    SoSearchAction search;
    search.setType(N::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    std::vector<N*> found;
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i)
        found.push_back(static_cast<N*>(paths[i]->getTail()));
    return found;
}

void expectColour(const SoMaterial* m, int r, int g, int b, int alpha) {
    ASSERT_NE(m, nullptr);
    const SbColor c = m->diffuseColor[0];
    EXPECT_NEAR(c[0], r / 255.0, 1e-6);
    EXPECT_NEAR(c[1], g / 255.0, 1e-6);
    EXPECT_NEAR(c[2], b / 255.0, 1e-6);
    EXPECT_NEAR(m->transparency[0], 1.0 - alpha / 255.0, 1e-6);
}

class MechanismViewsTest : public dlotest::DloTest {
protected:
    void SetUp() override {
        DloTest::SetUp();
        dlo::registerMechanismViews();
        kfx::Application::setSceneViewsEnabled(true);
    }
    void TearDown() override {
        list.reset();
        DloTest::TearDown();
        kfx::ViewFactory::clear();
    }
    geometry::Point a{0.0, 0.0, 0.0};
    geometry::Point b{1.0, 0.0, 0.0};
    geometry::Point c{0.0, 1.0, 0.0};
    std::unique_ptr<dlo::LineContactList> list;
};

// A facet's view: its face with the default colour (alpha as transparency), its closed outline in
// the edge colour, its text lines; the selection colour while selected; hidden and shown again.
TEST_F(MechanismViewsTest, FacetViewDrawsFaceOutlineTextAndColours) {
    kfx::Quadrilateral quad(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0), geometry::Point(2, 1, 0),
                            geometry::Point(0, 1, 0));
    quad.setText(QStringLiteral("Normal: 5 kPa\nShear: 2 kPa"));
    quad.setColor(kfx::Color(10, 20, 30, 80), 1);
    quad.setColor(kfx::Color(40, 50, 60, 255), 4);
    auto* view = dynamic_cast<dlo::FacetView*>(quad.view());
    ASSERT_NE(view, nullptr);
    view->update();
    const auto faces = sceneNodes<SoFaceSet>(view->root());
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->numVertices[0], 4);
    const auto lines = sceneNodes<SoLineSet>(view->root());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->numVertices[0], 5) << "closed outline";
    const auto coordinates = sceneNodes<SoCoordinate3>(view->root());
    ASSERT_EQ(coordinates.size(), 2u);
    EXPECT_EQ(coordinates[0]->point[2], SbVec3f(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(coordinates[1]->point[4], SbVec3f(0.0f, 0.0f, 0.0f));
    const auto materials = sceneNodes<SoMaterial>(view->root());
    ASSERT_EQ(materials.size(), 2u);
    expectColour(materials[0], 10, 20, 30, 80);
    expectColour(materials[1], 40, 50, 60, 255);
    const auto texts = sceneNodes<SoText2>(view->root());
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(texts[0]->string.getNum(), 2);
    EXPECT_EQ(std::string(texts[0]->string[1].getString()), "Shear: 2 kPa");

    view->select();
    expectColour(sceneNodes<SoMaterial>(view->root())[0], 250, 50, 250, 170);
    view->deselect();
    expectColour(sceneNodes<SoMaterial>(view->root())[0], 10, 20, 30, 80);
    view->hide();
    EXPECT_FALSE(view->isShown());
    view->show();
    EXPECT_TRUE(view->isShown());
}

// Extruded, a facet is drawn as a solid of its thickness: its face, the copy at the thickness
// (wound the other way) and a quadrilateral on each edge, all in the face's colour.
TEST_F(MechanismViewsTest, AnExtrudedFacetIsASolidOfItsThickness) {
    kfx::Quadrilateral quad(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0), geometry::Point(2, 1, 0),
                            geometry::Point(0, 1, 0));
    quad.setThickness(0.5);
    auto* view = dynamic_cast<dlo::FacetView*>(quad.view());
    ASSERT_NE(view, nullptr);
    view->setExtruded(true);
    EXPECT_TRUE(sceneNodes<SoFaceSet>(view->root()).empty());
    const auto solids = sceneNodes<SoIndexedFaceSet>(view->root());
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->coordIndex.getNum(), 2 * 5 + 4 * 5) << "two faces of four and four sides";
    EXPECT_EQ(solids[0]->coordIndex[5], 7) << "the far face runs the other way";
    const SoCoordinate3* corners = sceneNodes<SoCoordinate3>(view->root())[0];
    ASSERT_EQ(corners->point.getNum(), 8);
    EXPECT_EQ(corners->point[6], SbVec3f(2.0f, 1.0f, 0.5f));
    view->setExtruded(false);
    EXPECT_EQ(sceneNodes<SoFaceSet>(view->root()).size(), 1u);
    EXPECT_TRUE(sceneNodes<SoIndexedFaceSet>(view->root()).empty());
}

// A loaded boundary's arrows hang under its load's view: one shaft and one head each, pointing
// along the force with the tip at the marker, in the marker's colour. A solid that takes an
// arrow moves it in the scene; an arrow that goes leaves the scene.
TEST_F(MechanismViewsTest, LoadArrowsAreDrawnUnderTheirLoadAndMoveWithTheSolid) {
    dlo::registerLoadViews();
    eng::ZoneInterface::arrowSize() = [] { return 0.4; };
    dlotest::TestZone* square = rectangle(2.0, 2.0);
    dlotest::TestZone* bottom = boundary(0, 0, 2, 0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(bottom, nullptr);
    auto* region = dynamic_cast<kfx::Polygon*>(square->shapes().front());
    kfx::StraightLine* bottomLine = nullptr;
    for (kfx::Line* line : region->lines())
        if (line->parent() == bottom)
            bottomLine = dynamic_cast<kfx::StraightLine*>(line);
    ASSERT_NE(bottomLine, nullptr);
    auto* load = new eng::AttachedLoad(10.0, 0.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead);
    bottom->load(load);
    auto* loadView = dynamic_cast<dlo::LoadArrowsView*>(load->view());
    ASSERT_NE(loadView, nullptr);

    bottomLine->showInternalMarkers(loadView, kfx::Color(255, 0, 0, 255), geometry::Vector(0, 0, 0));
    const std::vector<kfx::MarkerView*> arrows = bottomLine->internalMarkers();
    ASSERT_FALSE(arrows.empty());
    EXPECT_EQ(sceneNodes<SoLineSet>(loadView->root()).size(), arrows.size());
    EXPECT_EQ(sceneNodes<SoFaceSet>(loadView->root()).size(), arrows.size());
    auto* first = dynamic_cast<dlo::LoadArrowView*>(arrows.front());
    ASSERT_NE(first, nullptr);
    expectColour(sceneNodes<SoMaterial>(first->root())[0], 255, 0, 0, 255);
    const SoCoordinate3* shaft = sceneNodes<SoCoordinate3>(first->root())[0];
    EXPECT_EQ(shaft->point[0], SbVec3f(-0.4f, 0.0f, 0.0f)) << "the tail a length back, the force along +x";
    const SoCoordinate3* head = sceneNodes<SoCoordinate3>(first->root())[1];
    EXPECT_EQ(head->point[0], SbVec3f(0.0f, 0.0f, 0.0f)) << "the tip at the marker";
    EXPECT_NEAR(head->point[1][1], 0.05f, 1e-6f) << "a head a quarter of the length long, as wide";

    // The arrow at the solid's face moves with it, in the scene too.
    kfx::MarkerView* taken = nullptr;
    for (kfx::MarkerView* arrow : arrows)
        if (arrow->translation().x() > 0.0 && arrow->translation().x() < 1.0)
            taken = arrow;
    ASSERT_NE(taken, nullptr);
    const double x0 = taken->translation().x();
    {
        dlo::Solid solid;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
            solid.addPoint(geometry::Point(x, y, 0.0));
        solid.setZone(square);
        solid.collectLoadArrows();
        const std::vector<kfx::MarkerView*>& held = solid.loadArrows();
        ASSERT_NE(std::find(held.begin(), held.end(), taken), held.end());
        solid.moveBy(geometry::Vector(1.0, 2.0, 0.0));
        const SoTranslation* place = sceneNodes<SoTranslation>(static_cast<SoNode*>(taken->sceneNode()))[0];
        EXPECT_NEAR(place->translation.getValue()[0], x0 + 1.0, 1e-6);
        EXPECT_NEAR(place->translation.getValue()[1], 2.0, 1e-6);
    }
    taken->hide();
    EXPECT_FALSE(taken->isShown());

    const std::size_t drawn = sceneNodes<SoLineSet>(loadView->root()).size();
    bottomLine->deleteInternalPoints();
    EXPECT_LT(sceneNodes<SoLineSet>(loadView->root()).size(), drawn);
    EXPECT_TRUE(sceneNodes<SoLineSet>(loadView->root()).empty());
    eng::ZoneInterface::arrowSize() = nullptr;
}

/// A material entry that asks for normal-stress diagrams on click.
class NormalDiagrams : public eng::PhysicalDefinition {
public:
    int diagramAfterClick() const override { return 1; }
};

// The stress diagram of a solid gets a facet view in the diagram colour, over the face.
TEST_F(MechanismViewsTest, StressDiagramsAreDrawnInTheirColour) {
    dlotest::TestZone* zone = rectangle(1.0, 1.0);
    auto* definition = new NormalDiagrams();
    project->addDefaultPhysicalDefinition(definition);
    zone->addPhysicalDefinition(definition);
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(std::make_unique<dlo::LineContact>(
        &a, &b, none, none, kfx::Transformation(0.0, -20.0, 0.0, 0.0, 0.0, 0.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, none, none, none, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, none, none, none, nullptr));
    list = std::make_unique<dlo::LineContactList>(std::move(contacts));
    list->findPolygonAntiClockWise(zone, loadCase->solids());
    dlo::Solid* solid = nullptr;
    for (kfx::Polygon* p : list->polygons())
        if (p->signedArea() > 0.0)
            solid = static_cast<dlo::Solid*>(p);
    ASSERT_NE(solid, nullptr);
    list->assignSolids();
    ASSERT_NE(dynamic_cast<dlo::FacetView*>(solid->view()), nullptr);

    solid->showDiagrams(true);
    ASSERT_EQ(solid->diagramShapes().size(), 1u);
    auto* view = dynamic_cast<dlo::FacetView*>(solid->diagramShapes()[0]->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isShown());
    const auto materials = sceneNodes<SoMaterial>(view->root());
    ASSERT_EQ(materials.size(), 2u);
    expectColour(materials[0], 73, 102, 200, 80);
    expectColour(materials[1], 73, 102, 200, 80);
    const SoCoordinate3* corners = sceneNodes<SoCoordinate3>(view->root())[0];
    ASSERT_EQ(corners->point.getNum(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(corners->point[i][1], 0.0f) << "compression is drawn outside the solid, below AB";
    solid->removeDiagrams();
}

// The contour plot's grid: per-vertex colours bound by index, two triangles for four corners,
// drawn into scene group 0 after the groups were emptied.
TEST(DloGuiContour, ColouredGridIntoSceneGroupZero) {
    if (!SoDB::isInitialized())
        SoDB::init();
    const dlo::ColouredGrid grid({{0, 0, 0, -1.0}, {1, 0, 0, 0.0}, {1, 1, 0, 1.0}, {0, 1, 0, 0.0}});
    dlo::SceneGroups groups;
    groups.group(2)->addChild(new SoSeparator);
    groups.clearGroups();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(groups.group(i)->getNumChildren(), 0);
    groups.addColouredGrid(grid, 0);
    groups.addColouredGrid(grid, 7); // no such group
    ASSERT_EQ(groups.group(0)->getNumChildren(), 1);
    const auto faces = sceneNodes<SoIndexedFaceSet>(groups.root());
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->coordIndex.getNum(), 8);
    EXPECT_EQ(faces[0]->coordIndex[3], SO_END_FACE_INDEX);
    EXPECT_EQ(faces[0]->materialIndex.getNum(), 8);
    const auto materials = sceneNodes<SoMaterial>(groups.root());
    ASSERT_EQ(materials.size(), 1u);
    ASSERT_EQ(materials[0]->diffuseColor.getNum(), 4);
    EXPECT_EQ(materials[0]->diffuseColor[0], SbColor(0, 0, 1));
    EXPECT_EQ(materials[0]->diffuseColor[2], SbColor(1, 0, 0));

    ult::Application app;
    auto* project = new dlo::Project();
    app.setProject(project);
    dlo::ContourDisplay::setInstance(&groups);
    project->plotContour(2);
    EXPECT_EQ(groups.group(0)->getNumChildren(), 1) << "the earlier grid was cleared";
    dlo::ContourDisplay::setInstance(nullptr);
}

} // namespace
