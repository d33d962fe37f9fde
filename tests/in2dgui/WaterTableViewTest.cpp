#include "in2d/MaterialFixture.h"

#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "so/Registration.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>

namespace {

using in2d::WaterPressureTable;

class WaterTableViewTest : public in2dtest::MaterialTest {
protected:
    void SetUp() override {
        if (!SoDB::isInitialized())
            SoDB::init();
        in2d::registerWaterClasses();
        MaterialTest::SetUp();
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        WaterPressureTable::environment().isWaterTableActive = [this] { return active; };
    }
    void TearDown() override {
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        MaterialTest::TearDown();
    }
    /// The nodes of a type under the view's drawing, in scene order.
    template <class N> std::vector<N*> nodes(const in2d::WaterTableView& view) const {
        SoSearchAction search;
        search.setType(N::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(view.content());
        std::vector<N*> found;
        const SoPathList& paths = search.getPaths();
        for (int i = 0; i < paths.getLength(); ++i)
            found.push_back(static_cast<N*>(paths[i]->getTail()));
        return found;
    }
    bool active = true;
};

TEST_F(WaterTableViewTest, ColoursMarkersAndPickStatesFollowTheTable) {
    WaterPressureTable table;
    table.setCoordinates({{0.0, 3.0}, {4.0, 3.0}});
    in2d::WaterTableView view(table);
    // The region, and the water line as a band of faces: the "lineWidth" share (2 by default)
    // of the characteristic length wide, in model units, not that many pixels.
    const auto faces = nodes<SoFaceSet>(view);
    ASSERT_EQ(faces.size(), 2u);
    // The region is concave where the water line bends down: the scene tessellates it (a fan
    // drawn from its first corner doubled the shading over a wedge and shaded dry ground).
    const auto hints = nodes<SoShapeHints>(view);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->faceType.getValue(), SoShapeHints::UNKNOWN_FACE_TYPE);
    const auto corners = nodes<SoCoordinate3>(view);
    ASSERT_EQ(corners.size(), 2u);
    ASSERT_EQ(corners[1]->point.getNum(), 4);
    const double width = 2.0 * table.characteristicLength();
    EXPECT_NEAR(corners[1]->point[3][1] - corners[1]->point[0][1], width, 1e-5 * width);
    EXPECT_NEAR(corners[1]->point[1][0] - corners[1]->point[0][0], 4.0, 1e-6);
    const auto cylinders = nodes<SoCylinder>(view);
    ASSERT_EQ(cylinders.size(), 2u);
    EXPECT_FLOAT_EQ(cylinders[0]->radius.getValue(), 1.0f);
    EXPECT_NEAR(cylinders[0]->height.getValue(), 0.14, 1e-6);
    const auto materials = nodes<SoMaterial>(view);
    ASSERT_FALSE(materials.empty());
    EXPECT_NEAR(materials[0]->transparency[0], 1.0 - 50.0 / 255, 1e-6);
    // The region under the water line is never a pick target: a click inside it reaches the
    // solid beneath.
    EXPECT_EQ(nodes<SoPickStyle>(view)[0]->style.getValue(), SoPickStyle::UNPICKABLE);
    // Water lines are not picked outside the edit mode.
    EXPECT_EQ(nodes<SoPickStyle>(view)[1]->style.getValue(), SoPickStyle::UNPICKABLE);

    active = false;
    table.activeStateChanged(false);
    view.update();
    EXPECT_EQ(nodes<SoPickStyle>(view)[0]->style.getValue(), SoPickStyle::UNPICKABLE);
    EXPECT_NEAR(nodes<SoMaterial>(view)[0]->transparency[0], 1.0 - 25.0 / 255, 1e-6);

    view.hide();
    EXPECT_FALSE(view.isShown());
    view.show();
    EXPECT_TRUE(view.isShown());
}

TEST_F(WaterTableViewTest, DotMarkersAfterABuildButACylinderForAPointJustInserted) {
    WaterPressureTable::environment().waterUserPointIsDot = true;
    WaterPressureTable table;
    table.setCoordinates({{0.0, 3.0}, {4.0, 3.0}});
    auto* inserted = new kfx::Point(2.0, 3.0, 0.02);
    ASSERT_TRUE(table.insertUserPointAfter(table.userPoints()[0], inserted));
    in2d::WaterTableView view(table);
    EXPECT_EQ(nodes<SoPointSet>(view).size(), 2u);
    EXPECT_EQ(nodes<SoCylinder>(view).size(), 1u);
    table.refreshDisplay();
    view.update();
    EXPECT_EQ(nodes<SoPointSet>(view).size(), 3u);
    EXPECT_TRUE(nodes<SoCylinder>(view).empty());
}

// Hiding the water table hid its polygon's parts but not the table's own drawing, so that the
// region, the water line and the markers stayed on screen.
TEST_F(WaterTableViewTest, HidingTheTableHidesItsWholeDrawing) {
    so::resetViews();
    in2d::registerViews();
    kfx::Application::setSceneViewsEnabled(true);
    struct Views {
        ~Views() {
            kfx::Application::setSceneViewsEnabled(false);
            kfx::ViewFactory::clear();
            so::resetViews();
        }
    } restore;
    // A table of a model 25 m wide, whose own width is 2 × its size.
    auto* held = new WaterPressureTable;
    project->parts.add(held);
    WaterPressureTable& table = *held;
    table.setCoordinates({{0.0, 3.0}, {25.0, 3.0}});
    project->updateBoundingBox();
    auto* view = dynamic_cast<in2d::WaterTableView*>(table.view());
    ASSERT_NE(view, nullptr);
    kfx::ObjectView* region = table.polygon()->view();
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(view->isShown());
    table.hideView();
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(region->isShown());
    table.showView();
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(region->isShown());

    // Rebuilding the table (a point inserted) leaves its drawing shown.
    table.insertUserPoint(new kfx::Point(10.0, 2.0, 0.0));
    EXPECT_TRUE(view->isShown());
}

// The region under a water line that bends is not convex; it was filled as a fan from its first
// corner, which covered a wedge over the water line.
TEST_F(WaterTableViewTest, TheRegionIsFilledUnderTheWaterLineOnly) {
    WaterPressureTable table;
    table.setCoordinates({{0.0, 5.0}, {10.0, 4.0}, {20.0, 8.0}, {30.0, 9.0}});
    in2d::WaterTableView view(table);
    // The region's drawing comes first, before the water line's band.
    ASSERT_GT(view.content()->getNumChildren(), 0);
    SoNode* region = view.content()->getChild(0);
    // The water line's height at x.
    const auto level = [](double x) {
        const double xs[] = {0, 10, 20, 30}, ys[] = {5, 4, 8, 9};
        for (int i = 0; i < 3; ++i)
            if (x <= xs[i + 1])
                return ys[i] + (ys[i + 1] - ys[i]) * (x - xs[i]) / (xs[i + 1] - xs[i]);
        return ys[3];
    };
    struct Triangles {
        std::vector<SbVec3f> centroids;
    } found;
    SoCallbackAction action;
    action.addTriangleCallback(
        SoFaceSet::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
           const SoPrimitiveVertex* c) {
            static_cast<Triangles*>(data)->centroids.push_back(
                (a->getPoint() + b->getPoint() + c->getPoint()) / 3.0f);
        },
        &found);
    action.apply(region);
    ASSERT_FALSE(found.centroids.empty());
    for (const SbVec3f& p : found.centroids)
        EXPECT_LE(p[1], level(p[0]) + 1e-4) << "a triangle over the water line at x = " << p[0];
}

} // namespace
