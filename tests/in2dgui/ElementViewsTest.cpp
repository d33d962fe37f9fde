#include "in2d/gui/ElementViews.h"
#include "dlo/gui/MechanismViews.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

namespace {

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

class ElementViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        in2d::registerElementViews();
        kfx::Application::setSceneViewsEnabled(true);
    }
    void TearDown() override { kfx::ViewFactory::clear(); }
};

// An element line with a width is a band of that width square to the line, in its colour or the
// selection colour; without a width it is a plain line.
TEST_F(ElementViewsTest, ElementLineIsABandOfItsWidth) {
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(4, 0, 0));
    auto* view = dynamic_cast<in2d::LineView*>(line.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sceneNodes<SoLineSet>(view->root()).size(), 1u);
    view->setLineWidth(0.6);
    EXPECT_TRUE(sceneNodes<SoLineSet>(view->root()).empty());
    ASSERT_EQ(sceneNodes<SoFaceSet>(view->root()).size(), 1u);
    const SoCoordinate3* corners = sceneNodes<SoCoordinate3>(view->root())[0];
    ASSERT_EQ(corners->point.getNum(), 4);
    EXPECT_EQ(corners->point[0], SbVec3f(0.0f, 0.3f, 0.0f));
    EXPECT_EQ(corners->point[2], SbVec3f(4.0f, -0.3f, 0.0f));
    line.setColor(kfx::Color(255, 0, 0, 255), 1);
    line.setColor(kfx::Color(0, 0, 255, 255), 2);
    EXPECT_EQ(sceneNodes<SoMaterial>(view->root())[0]->diffuseColor[0], SbColor(1, 0, 0));
    view->select();
    EXPECT_EQ(sceneNodes<SoMaterial>(view->root())[0]->diffuseColor[0], SbColor(0, 0, 1));
    view->deselect();
    view->hide();
    EXPECT_FALSE(view->isShown());
}

// A diagram polygon is drawn as a facet with its outline width.
TEST_F(ElementViewsTest, DiagramPolygonsAreFacets) {
    kfx::Polygon diagram;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {0, 1}, {4, 1}, {4, 0}})
        diagram.addPoint(geometry::Point(x, y, 0));
    diagram.close();
    auto* view = dynamic_cast<dlo::FacetView*>(diagram.view());
    ASSERT_NE(view, nullptr);
    view->setLineWidth(2.0);
    view->update();
    ASSERT_EQ(sceneNodes<SoFaceSet>(view->root()).size(), 1u);
    EXPECT_EQ(sceneNodes<SoFaceSet>(view->root())[0]->numVertices[0], 4);
}

} // namespace
