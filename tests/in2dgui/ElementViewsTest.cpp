#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "so/Line.h"
#include "so/Polygon.h"
#include "so/Registration.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <gtest/gtest.h>

namespace {

class ElementViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        so::resetViews();
        in2d::registerViews();
        kfx::Application::setSceneViewsEnabled(true);
    }
    void TearDown() override {
        kfx::ViewFactory::clear();
        so::resetViews();
    }
};

// An element line with a width is drawn as a box of that width along the line, in its colour or
// the selection colour; without a width it is a plain line.
TEST_F(ElementViewsTest, ElementLineIsABoxOfItsWidth) {
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(4, 0, 0));
    auto* view = dynamic_cast<so::Line*>(line.view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isLine());
    view->setBandWidth(0.6);
    EXPECT_TRUE(view->isBox());
    EXPECT_FLOAT_EQ(view->box(0)->width.getValue(), 0.6f);
    EXPECT_FLOAT_EQ(view->box(0)->height.getValue(), 4.0f);
    line.setColor(kfx::Color(255, 0, 0, 255), 1);
    line.setColor(kfx::Color(0, 0, 255, 255), 2);
    EXPECT_EQ(static_cast<unsigned>(view->colorNode()->orderedRGBA[0]), kfx::Color(255, 0, 0, 255).toHex());
    view->select();
    EXPECT_EQ(static_cast<unsigned>(view->colorNode()->orderedRGBA[0]), kfx::Color(0, 0, 255, 255).toHex());
    view->deselect();
    view->setBandWidth(0.0);
    EXPECT_TRUE(view->isLine());
    view->hide();
    EXPECT_FALSE(view->isShown());
}

// A diagram polygon is a polygon view: its face through its corners, extruded on request.
TEST_F(ElementViewsTest, DiagramPolygonsArePolygonViews) {
    kfx::Polygon diagram;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {0, 1}, {4, 1}, {4, 0}})
        diagram.addPoint(geometry::Point(x, y, 0));
    diagram.close();
    auto* view = dynamic_cast<so::Polygon*>(diagram.view());
    ASSERT_NE(view, nullptr);
    view->setLineWidth(2.0);
    EXPECT_FLOAT_EQ(view->edgeWidth(), 2.0f);
    view->update();
    EXPECT_EQ(view->faceSet()->coordIndex.getNum(), 5);
    view->setExtruded(true);
    EXPECT_EQ(view->vertexProperty()->vertex.getNum(), 8);
}

} // namespace
