/*
 * Checks the scene graphs that the views draw for a solved model: load arrows, stress diagrams,
 * displaced solids and contour grids. The fixture registers the views before a test builds
 * anything, so that asking a model object for its view yields a scene object. The tests build
 * zones or a ring of line contacts, call the model, then search the Open Inventor nodes and
 * compare coordinates, colours and child counts. Several tests also compare model data before and
 * after, because a displacement may show in the scene but must not reach the model's own
 * coordinates.
 */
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

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <gtest/gtest.h>

#include <cmath>

#include <typeindex>

namespace {

// The zero movement and zero force, given to contacts that should contribute nothing to a test.
const kfx::Transformation none(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// The nodes of a type under a scene node, in scene order.
template <class N> std::vector<N*> sceneNodes(SoNode* root) {
    // The search also enters children that a switch currently hides, so the result tells what is
    // in the scene and not what is visible.
    SoSearchAction search;
    search.setType(N::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    std::vector<N*> found;
    const SoPathList& paths = search.getPaths();
    // The paths belong to the search action and go with it on return. The node pointers stay
    // usable because the scene still holds the nodes, so a caller must not keep them after
    // removing those nodes.
    for (int i = 0; i < paths.getLength(); ++i)
        found.push_back(static_cast<N*>(paths[i]->getTail()));
    return found;
}

/// Where the scene draws the vertices of a shape node under a view's root: each vertex through
/// the transforms on the way to the node.
std::vector<SbVec3f> drawnVertices(SoNode* root, SoNode* shape, const SoMFVec3f& vertices) {
    // The result is empty when the shape is not under the root. Callers therefore check the size
    // before they index into it.
    SoSearchAction search;
    search.setNode(shape);
    search.setSearchingAll(TRUE);
    search.apply(root);
    std::vector<SbVec3f> out;
    if (!search.getPath())
        return out;
    // The braces matter: with parentheses this line would declare a function. The action
    // accumulates the transforms along the path, so a placement that stands before the shape is
    // included while the vertices themselves stay untouched.
    SoGetMatrixAction matrix{SbViewportRegion()};
    matrix.apply(search.getPath());
    for (int i = 0; i < vertices.getNum(); ++i) {
        SbVec3f at;
        matrix.getMatrix().multVecMatrix(vertices[i], at);
        out.push_back(at);
    }
    return out;
}

// Adds scene views to the model fixture, along with the corners of a right triangle from which the
// tests build their contacts.
class MechanismViewsTest : public dlotest::DloTest {
protected:
    void SetUp() override {
        DloTest::SetUp();
        // The reset comes first so that registrations left by an earlier test cannot mix with the
        // ones made here.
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
        // The contact list goes first, while the objects of the base fixture that its polygons
        // refer to still exist. The view factory is cleared after the base has finished its own
        // teardown.
        list.reset();
        DloTest::TearDown();
        kfx::ViewFactory::clear();
        so::resetViews();
    }
    // Contacts are given the addresses of these points, so the points have to outlive the list. As
    // members declared before it they are also destroyed after it.
    geometry::Point a{0.0, 0.0, 0.0};
    geometry::Point b{1.0, 0.0, 0.0};
    geometry::Point c{0.0, 1.0, 0.0};
    std::unique_ptr<dlo::LineContactList> list;
};

// A loaded boundary's arrows are copies of its load's arrow in the scene root's load group, each
// pointing along the force with its tip at the marker and in the marker's colour. A solid that
// takes an arrow carries it in the scene, by a shift before its nodes, and leaves the marker's
// own place as it was; arrows that go leave the scene.
TEST_F(MechanismViewsTest, LoadArrowsAreDrawnInTheLoadGroupAndMoveWithTheSolid) {
    dlotest::TestZone* square = rectangle(2.0, 2.0);
    dlotest::TestZone* bottom = boundary(0, 0, 2, 0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(bottom, nullptr);
    // The returned view is not needed here: the call makes sure the project has one before its
    // scene root is looked up.
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    auto* region = dynamic_cast<kfx::Polygon*>(square->shapes().front());
    kfx::StraightLine* bottomLine = nullptr;
    // The square has four sides; the one wanted is recognised by its parent, the boundary zone
    // that will carry the load.
    for (kfx::Line* line : region->lines())
        if (line->parent() == bottom)
            bottomLine = dynamic_cast<kfx::StraightLine*>(line);
    ASSERT_NE(bottomLine, nullptr);
    auto* load = new eng::AttachedLoad(10.0, 0.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead);
    bottom->load(load);
    auto* arrow = dynamic_cast<so::Arrow*>(load->view());
    ASSERT_NE(arrow, nullptr);
    // Counted after the load's own arrow has its view, so the later difference is due to the
    // copies alone.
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
    // The bottom side runs from x = 0 to 2, but the triangle below covers just 0 to 1 of it. A
    // marker strictly between these limits lies on the triangle's edge and avoids the corner cases
    // at both ends.
    for (kfx::MarkerView* m : arrows)
        if (m->translation().x() > 0.0 && m->translation().x() < 1.0)
            taken = m;
    ASSERT_NE(taken, nullptr);
    const double x0 = taken->translation().x();
    {
        // The inner block ends the solid's life before the check that follows it, which expects
        // the arrow's shift to be back at zero.
        dlo::Solid solid;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
            solid.addPoint(geometry::Point(x, y, 0.0));
        solid.setZone(square);
        solid.collectLoadArrows();
        const std::vector<kfx::MarkerView*>& held = solid.loadArrows();
        ASSERT_NE(std::find(held.begin(), held.end(), taken), held.end());
        auto* drawnArrow = dynamic_cast<so::Arrow*>(taken);
        const SbVec3f headBefore = drawnArrow->headTranslation()->translation.getValue();
        // The move changes the solid, and the placement is then shown in the scene. The checks
        // below compare the marker's position and the head node with the values saved before both
        // calls.
        solid.moveBy(geometry::Vector(1.0, 2.0, 0.0));
        solid.showPlacement();
        EXPECT_EQ(taken->translation().x(), x0);
        EXPECT_EQ(drawnArrow->headTranslation()->translation.getValue(), headBefore);
        ASSERT_NE(drawnArrow->shownShift(), nullptr);
        const auto shifts = sceneNodes<SoTranslation>(drawnArrow->rootGroup());
        ASSERT_FALSE(shifts.empty());
        // In Open Inventor a translation acts on nodes traversed after it, so a shift placed later
        // would leave part of the arrow behind.
        EXPECT_EQ(shifts.front(), drawnArrow->shownShift()) << "the shift comes before the arrow's nodes";
        EXPECT_EQ(drawnArrow->shownShift()->translation.getValue(), SbVec3f(1.0f, 2.0f, 0.0f));
    }
    EXPECT_EQ(dynamic_cast<so::Arrow*>(taken)->shownShift()->translation.getValue(), SbVec3f(0, 0, 0))
        << "the solid gone, the arrow is drawn at its place";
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
    // AB alone carries a force, -20 in y, which counts as compression here. The other two sides
    // close the ring without any force.
    contacts.push_back(std::make_unique<dlo::LineContact>(
        &a, &b, none, none, kfx::Transformation(0.0, -20.0, 0.0, 0.0, 0.0, 0.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, none, none, none, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, none, none, none, nullptr));
    list = std::make_unique<dlo::LineContactList>(std::move(contacts));
    list->findPolygonAntiClockWise(zone, loadCase->solids());
    // A, B, C run anticlockwise, so the triangle has the signed area +0.5. The sign tells it from
    // an outline walked the other way round.
    dlo::Solid* solid = nullptr;
    for (kfx::Polygon* p : list->polygons())
        if (p->signedArea() > 0.0)
            solid = static_cast<dlo::Solid*>(p);
    ASSERT_NE(solid, nullptr);
    list->assignSolids();
    ASSERT_NE(dynamic_cast<so::Polygon*>(solid->view()), nullptr);

    solid->showDiagrams(true);
    // One diagram for three sides: the two sides without force get none.
    ASSERT_EQ(solid->diagramShapes().size(), 1u);
    auto* view = dynamic_cast<so::Quadrilateral*>(solid->diagramShapes()[0]->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(view->defaultColor(), kfx::Color(73, 102, 200, 80).toHex());
    EXPECT_EQ(view->color(4), kfx::Color(73, 102, 200, 80));
    const SoMFVec3f& corners = view->coordinates()->point;
    ASSERT_EQ(corners.getNum(), 8);
    // The solid lies at y >= 0, so a diagram drawn on the wrong side of AB would have corners with
    // positive y.
    for (int i = 0; i < corners.getNum(); ++i)
        EXPECT_LE(corners[i][1], 0.0f) << "compression is drawn outside the solid, below AB";
    solid->removeDiagrams();
}

// The triangle A (0, 0), B (1, 0), C (0, 1) slides and turns off the fixed ground across AB: drawn
// at a display scale of 2 and a factor of 0.5 its view turns by -0.04 about (0.5, 0) and shifts
// by (-0.13, -0.03), in the scene only, and its stress diagram goes with it. The solid's vertices
// and the diagram's corners stay; factor 0 draws all in place again.
TEST_F(MechanismViewsTest, TheDeformedPictureMovesTheSolidsViewNodesAndNotItsVertices) {
    dlotest::TestZone* zone = rectangle(1.0, 1.0);
    auto* definition = new NormalDiagrams();
    project->addDefaultPhysicalDefinition(definition);
    zone->addPhysicalDefinition(definition);
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    // The expected placement follows from the first two transformations: their sum is (0.13, 0.03)
    // with the turn 0.04, and the solid takes the opposite, (-0.13, -0.03) and -0.04. Factor 0.5
    // times scale 2 is 1, so these values appear unscaled.
    contacts.push_back(
        std::make_unique<dlo::LineContact>(&a, &b, kfx::Transformation(0.1, 0.02, 0.0, 0.0, 0.0, 0.05),
                                           kfx::Transformation(0.03, 0.01, 0.0, 0.0, 0.0, -0.01),
                                           kfx::Transformation(0.0, -20.0, 0.0, 0.0, 0.0, 0.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, none, none, none, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, none, none, none, nullptr));
    list = std::make_unique<dlo::LineContactList>(std::move(contacts));
    list->findPolygonAntiClockWise(zone, loadCase->solids());
    // The steps build on each other: the polygons are found, assigned to the contacts, the outer
    // ones are fixed, and the displacements then spread from there across the contacts.
    list->assignSolids();
    list->fixOuterPolygons();
    list->propagateDisplacements(loadCase);
    dlo::Solid* solid = nullptr;
    for (kfx::Polygon* p : list->polygons())
        if (p->signedArea() > 0.0)
            solid = static_cast<dlo::Solid*>(p);
    ASSERT_NE(solid, nullptr);
    auto* view = dynamic_cast<so::Polygon*>(solid->view());
    ASSERT_NE(view, nullptr);
    solid->showDiagrams(true);
    ASSERT_EQ(solid->diagramShapes().size(), 1u);
    kfx::Quadrilateral* diagram = solid->diagramShapes()[0];
    auto* diagramView = dynamic_cast<so::Quadrilateral*>(diagram->view());
    ASSERT_NE(diagramView, nullptr);
    // Copied as values before the deformation, since the diagram is compared with them afterwards.
    std::vector<geometry::Point> diagramCorners;
    for (int i = 0; i < 4; ++i)
        diagramCorners.emplace_back(diagram->corner(i)->x(), diagram->corner(i)->y(), 0.0);

    const double r = -0.04;
    // A full rotation about the midpoint of AB, then the shift. A (0, 0) goes to about (-0.1296,
    // -0.0100); a small-angle approximation would give x = -0.13, which the tolerance of 1e-5
    // would reject.
    const auto turned = [r](const SbVec3f& p) {
        const double dx = p[0] - 0.5, dy = p[1];
        return SbVec3f(static_cast<float>(0.5 + dx * std::cos(r) - dy * std::sin(r) - 0.13),
                       static_cast<float>(dx * std::sin(r) + dy * std::cos(r) - 0.03), p[2]);
    };
    // An ASSERT in this lambda leaves the lambda alone; the test itself goes on. The expected
    // positions are computed from the view's unmoved vertices, so the check isolates what the
    // transforms add.
    const auto expectDrawn = [&](bool displaced) {
        const SoMFVec3f& own = view->vertexProperty()->vertex;
        const std::vector<SbVec3f> drawn = drawnVertices(view->rootGroup(), view->faceSet(), own);
        ASSERT_EQ(drawn.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const SbVec3f want = displaced ? turned(own[i]) : own[i];
            EXPECT_NEAR(drawn[i][0], want[0], 1e-5) << "vertex " << i;
            EXPECT_NEAR(drawn[i][1], want[1], 1e-5) << "vertex " << i;
        }
        const SoMFVec3f& body = diagramView->coordinates()->point;
        const std::vector<SbVec3f> drawnDiagram =
            drawnVertices(diagramView->rootGroup(), diagramView->faceSet(), body);
        ASSERT_EQ(drawnDiagram.size(), static_cast<std::size_t>(body.getNum()));
        for (int i = 0; i < body.getNum(); ++i) {
            const SbVec3f want = displaced ? turned(body[i]) : body[i];
            EXPECT_NEAR(drawnDiagram[i][0], want[0], 1e-5) << "diagram corner " << i;
            EXPECT_NEAR(drawnDiagram[i][1], want[1], 1e-5) << "diagram corner " << i;
        }
    };
    // The view's vertices are compared with these too: had the displacement been written into them
    // as well as into the placement, it would be applied twice on screen.
    const geometry::Point corners[3] = {a, b, c};
    list->deform(0.5, 2.0);
    expectDrawn(true);
    ASSERT_NE(view->placementNode(), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(solid->point(i)->x(), corners[i].x());
        EXPECT_EQ(solid->point(i)->y(), corners[i].y());
        // The view draws the solid's own vertices; the placement carries them.
        EXPECT_EQ(view->vertexProperty()->vertex[i],
                  SbVec3f(static_cast<float>(corners[i].x()), static_cast<float>(corners[i].y()), 0.0f));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(diagram->corner(i)->x(), diagramCorners[static_cast<std::size_t>(i)].x());
        EXPECT_EQ(diagram->corner(i)->y(), diagramCorners[static_cast<std::size_t>(i)].y());
    }
    // Drawn from the displaced state, so this shows that a placement is replaced and does not add
    // up over calls.
    list->deform(0.0, 2.0);
    expectDrawn(false);
    solid->removeDiagrams();
}

// The contour plot's grid: triangulated into the scene root's plot group 0 after the groups were
// emptied, one coloured triangle each, on the hue scale.
TEST_F(MechanismViewsTest, ColouredGridIntoPlotGroupZero) {
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    // A unit square given as x, y, z and value, with the values running from -1 to 1.
    const dlo::ColouredGrid grid({{0, 0, 0, -1.0}, {1, 0, 0, 0.0}, {1, 1, 0, 1.0}, {0, 1, 0, 0.0}});
    dlo::SceneGroups groups(project);
    // This node did not come from the groups object, so the clearing has to empty the scene groups
    // themselves and not just remove its own grids.
    root->plotGroup(2)->addChild(new SoSeparator);
    groups.clearGroups();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->plotGroup(i)->getNumChildren(), 0);
    groups.addColouredGrid(grid, 0);
    // The unknown index is ignored without an error, and the grid is not recorded either: the
    // count below stays at one.
    groups.addColouredGrid(grid, 7); // no such group
    ASSERT_EQ(root->plotGroup(0)->getNumChildren(), 1);
    ASSERT_EQ(groups.grids().size(), 1u);
    const auto faces = sceneNodes<SoIndexedFaceSet>(root->plotGroup(0));
    EXPECT_EQ(faces.size(), 2u);
    const auto materials = sceneNodes<SoMaterial>(root->plotGroup(0));
    ASSERT_EQ(materials.size(), 2u);
    // One corner alone has the largest value, so all colours of both triangles are searched for
    // pure red.
    bool red = false;
    for (const SoMaterial* m : materials)
        for (int i = 0; i < m->diffuseColor.getNum(); ++i)
            red = red || m->diffuseColor[i] == SbColor(1, 0, 0);
    EXPECT_TRUE(red) << "the largest value is red";

    // Without this clearing the group would hold two children after the next call.
    groups.clearGroups();
    groups.addColouredGrid(grid, 0);
    EXPECT_EQ(root->plotGroup(0)->getNumChildren(), 1) << "the earlier grid was cleared";
    EXPECT_EQ(groups.grids().size(), 1u);
}

} // namespace
