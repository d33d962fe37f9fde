#include "dlo/DloFixture.h"

#include "dlo/ColouredGrid.h"
#include "dlo/Project.h"
#include "dlo/Solid.h"
#include "dlo/gui/MechanismViews.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/ZoneView.h"
#include "kfx/app/Application.h"
#include "kfx/object/ObjectView.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/StraightLine.h"
#include "so/Annotation.h"
#include "so/ColouredGrid.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/Registration.h"
#include "so/Solids.h"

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

#include <typeindex>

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

class MechanismViewsTest : public dlotest::DloTest {
protected:
    void SetUp() override {
        DloTest::SetUp();
        so::resetViews();
        so::registerViews();
        // The fixture's project class is not in the class-base table; its scene root is the
        // project's.
        kfx::ViewFactory::registerView(std::type_index(typeid(*project)),
                                       [](kfx::Object& object) -> kfx::ObjectView* {
                                           return new so::Project(static_cast<kfx::Project*>(&object));
                                       });
        kfx::Application::setSceneViewsEnabled(true);
    }
    void TearDown() override {
        list.reset();
        DloTest::TearDown();
        kfx::ViewFactory::clear();
        so::resetViews();
    }
    geometry::Point a{0.0, 0.0, 0.0};
    geometry::Point b{1.0, 0.0, 0.0};
    geometry::Point c{0.0, 1.0, 0.0};
    std::unique_ptr<dlo::LineContactList> list;
};

// A loaded boundary's arrows are copies of its load's arrow in the scene root's load group, each
// pointing along the force with its tip at the marker and in the marker's colour. A solid that
// takes an arrow moves it in the scene; arrows that go leave the scene.
TEST_F(MechanismViewsTest, LoadArrowsAreDrawnInTheLoadGroupAndMoveWithTheSolid) {
    dlotest::TestZone* square = rectangle(2.0, 2.0);
    dlotest::TestZone* bottom = boundary(0, 0, 2, 0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(bottom, nullptr);
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    auto* region = dynamic_cast<kfx::Polygon*>(square->shapes().front());
    kfx::StraightLine* bottomLine = nullptr;
    for (kfx::Line* line : region->lines())
        if (line->parent() == bottom)
            bottomLine = dynamic_cast<kfx::StraightLine*>(line);
    ASSERT_NE(bottomLine, nullptr);
    auto* load = new eng::AttachedLoad(10.0, 0.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead);
    bottom->load(load);
    auto* arrow = dynamic_cast<so::Arrow*>(load->view());
    ASSERT_NE(arrow, nullptr);
    const int before = root->loadsGroup()->getNumChildren();

    bottomLine->showInternalMarkers(arrow, kfx::Color(255, 0, 0, 255), geometry::Vector(0, 0, 0));
    const std::vector<kfx::MarkerView*> arrows = bottomLine->internalMarkers();
    ASSERT_FALSE(arrows.empty());
    EXPECT_EQ(root->loadsGroup()->getNumChildren(), before + static_cast<int>(arrows.size()));
    EXPECT_EQ(arrow->copies().size(), arrows.size());
    auto* first = dynamic_cast<so::Arrow*>(arrows.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->defaultColor(), kfx::Color(255, 0, 0, 255).toHex());
    const geometry::Point at = first->translation();
    const SbVec3f head = first->headTranslation()->translation.getValue();
    EXPECT_LT(head[0], at.x()) << "the force along +x: the head lies behind the tip";
    EXPECT_NEAR(head[1], at.y(), 1e-6);

    kfx::MarkerView* taken = nullptr;
    for (kfx::MarkerView* m : arrows)
        if (m->translation().x() > 0.0 && m->translation().x() < 1.0)
            taken = m;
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
        const float headBefore =
            dynamic_cast<so::Arrow*>(taken)->headTranslation()->translation.getValue()[0];
        solid.moveBy(geometry::Vector(1.0, 2.0, 0.0));
        EXPECT_NEAR(taken->translation().x(), x0 + 1.0, 1e-9);
        EXPECT_NEAR(dynamic_cast<so::Arrow*>(taken)->headTranslation()->translation.getValue()[0],
                    headBefore + 1.0f, 1e-5);
    }
    bottomLine->deleteInternalPoints();
    EXPECT_EQ(root->loadsGroup()->getNumChildren(), before);
    EXPECT_TRUE(arrow->copies().empty());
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
    ASSERT_NE(dynamic_cast<so::Polygon*>(solid->view()), nullptr);

    solid->showDiagrams(true);
    ASSERT_EQ(solid->diagramShapes().size(), 1u);
    auto* view = dynamic_cast<so::Quadrilateral*>(solid->diagramShapes()[0]->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(view->defaultColor(), kfx::Color(73, 102, 200, 80).toHex());
    EXPECT_EQ(view->color(4), kfx::Color(73, 102, 200, 80));
    const SoMFVec3f& corners = view->coordinates()->point;
    ASSERT_EQ(corners.getNum(), 8);
    for (int i = 0; i < corners.getNum(); ++i)
        EXPECT_LE(corners[i][1], 0.0f) << "compression is drawn outside the solid, below AB";
    solid->removeDiagrams();
}

// The contour plot's grid: triangulated into the scene root's plot group 0 after the groups were
// emptied, one coloured triangle each, on the hue scale.
TEST_F(MechanismViewsTest, ColouredGridIntoPlotGroupZero) {
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    const dlo::ColouredGrid grid({{0, 0, 0, -1.0}, {1, 0, 0, 0.0}, {1, 1, 0, 1.0}, {0, 1, 0, 0.0}});
    dlo::SceneGroups groups(project);
    root->plotGroup(2)->addChild(new SoSeparator);
    groups.clearGroups();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->plotGroup(i)->getNumChildren(), 0);
    groups.addColouredGrid(grid, 0);
    groups.addColouredGrid(grid, 7); // no such group
    ASSERT_EQ(root->plotGroup(0)->getNumChildren(), 1);
    ASSERT_EQ(groups.grids().size(), 1u);
    const auto faces = sceneNodes<SoIndexedFaceSet>(root->plotGroup(0));
    EXPECT_EQ(faces.size(), 2u);
    const auto materials = sceneNodes<SoMaterial>(root->plotGroup(0));
    ASSERT_EQ(materials.size(), 2u);
    bool red = false;
    for (const SoMaterial* m : materials)
        for (int i = 0; i < m->diffuseColor.getNum(); ++i)
            red = red || m->diffuseColor[i] == SbColor(1, 0, 0);
    EXPECT_TRUE(red) << "the largest value is red";

    groups.clearGroups();
    groups.addColouredGrid(grid, 0);
    EXPECT_EQ(root->plotGroup(0)->getNumChildren(), 1) << "the earlier grid was cleared";
    EXPECT_EQ(groups.grids().size(), 1u);
}

} // namespace
