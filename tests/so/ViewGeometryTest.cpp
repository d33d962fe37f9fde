#include "SceneFixture.h"

#include "eng/FreeLoad.h"
#include "kfxcore/Color.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/StraightLine.h"
#include "so/Arcs.h"
#include "so/ColouredGrid.h"
#include "so/GridOverlay.h"
#include "so/Line.h"
#include "so/LoadArrows.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/Solids.h"
#include "so/ViewSettings.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

namespace {

using sotest::SceneTest;

SbVec3f vertex(const SoCoordinate3* c, int i) { return c->point[i]; }

// A point's marker: dot, sphere or cylinder; a radius of 1000 or below 0 becomes 0, after which
// the marker is a dot and further radii are refused.
TEST_F(SceneTest, PointMarkerKindsAndRadius) {
    sceneSettings().assign(QStringLiteral("viewPoints"), true);
    auto* p = add(new kfx::Point(1, 2, 0));
    auto* view = dynamic_cast<so::Point*>(p->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->markerKind(), so::Point::Dot);
    EXPECT_TRUE(view->isShown());
    view->showAsSphere();
    view->showAsSphere();
    EXPECT_EQ(sotest::nodes<SoTranslation>(view->markerSeparator()).size(), 1u);
    view->setRadius(1000);
    EXPECT_EQ(view->radius(), 0.0);
    view->setRadius(0.2);
    EXPECT_EQ(view->radius(), 0.0);
    EXPECT_EQ(view->markerKind(), so::Point::Dot);
}

// The hatch texture: one colour a single pixel, three colours 4 x 4 with colour (r + c) mod 3;
// selection removes it, deselection brings it back; a prism square has 30 face entries.
TEST_F(SceneTest, PolygonHatchTextureAndPrism) {
    auto* polygon = new kfx::Polygon();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        polygon->addPoint(geometry::Point(x, y, 0));
    polygon->close();
    add(polygon);
    auto* view = dynamic_cast<so::Polygon*>(polygon->view());
    ASSERT_NE(view, nullptr);
    kfx::Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    polygon->addColor(&red, -1, 0);
    polygon->addColor(&green, -1, 0);
    polygon->addColor(&blue, -1, 0);
    SbVec2s size;
    int components = 0;
    const unsigned char* pixels = view->hatchTexture()->image.getValue(size, components);
    ASSERT_EQ(size, SbVec2s(4, 4));
    ASSERT_EQ(components, 4);
    const kfx::Color* expected[3] = {&red, &green, &blue};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const unsigned char* p = pixels + 4 * (r * 4 + c);
            const kfx::Color* e = expected[(r + c) % 3];
            EXPECT_EQ(kfx::Color(p[0], p[1], p[2], p[3]), *e) << r << "," << c;
        }
    view->select();
    view->hatchTexture()->image.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(0, 0));
    view->deselect();
    view->hatchTexture()->image.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(4, 4));

    view->setSolid(true);
    view->update();
    EXPECT_EQ(view->faceSet()->coordIndex.getNum(), 30);
    EXPECT_NEAR(std::fabs(view->vertexProperty()->vertex[0][2]), 0.25f, 1e-6f);
    view->showEdges();
    EXPECT_EQ(view->edgeLineSet()->coordIndex.getNum(), 36);
    polygon->removeAllColors();
}

// A quadrilateral's corner views ask for its view while the model quadrilateral is still being
// built; the body is drawn once the corners are there: a box of the facet thickness.
TEST_F(SceneTest, QuadrilateralBodyOfTheFacetThickness) {
    auto* quadrilateral = add(new kfx::Quadrilateral(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0),
                                                     geometry::Point(2, 1, 0), geometry::Point(0, 1, 0)));
    auto* view = dynamic_cast<so::Quadrilateral*>(quadrilateral->view());
    ASSERT_NE(view, nullptr);
    view->update();
    ASSERT_EQ(view->coordinates()->point.getNum(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(std::fabs(view->coordinates()->point[i][2]), 0.25f, 1e-6f);
    EXPECT_GT(view->faceSet()->coordIndex.getNum(), 0);
}

// Three boxes: the middle one along the line, the halves against its long sides, the left one
// (seen from the first point to the second) shifted to +y for a line along +x.
TEST_F(SceneTest, LineThreeBoxesAndArcMode) {
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(4, 0, 0));
    auto* line = add(new kfx::StraightLine(a, b));
    auto* view = dynamic_cast<so::Line*>(line->view());
    ASSERT_NE(view, nullptr);
    view->setThickness(0.1);
    view->showAsThreeBoxes();
    EXPECT_FLOAT_EQ(view->box(0)->height.getValue(), 4.0f);
    EXPECT_FLOAT_EQ(view->box(0)->width.getValue(), 1.0f);
    EXPECT_FLOAT_EQ(view->box(0)->depth.getValue(), 0.1f);
    EXPECT_FLOAT_EQ(view->box(2)->width.getValue(), 0.5f);
    EXPECT_EQ(view->midpointTranslation()->translation.getValue(), SbVec3f(2, 0, 0));
    EXPECT_NEAR(view->sideTranslation(2)->translation.getValue()[1], 0.75f, 1e-6f);
    EXPECT_NEAR(view->sideTranslation(1)->translation.getValue()[1], -0.75f, 1e-6f);
    view->showAsArc(0.0);
    EXPECT_TRUE(view->isThreeBoxes());
    view->showAsArc(0.5);
    view->showAsBox();
    EXPECT_TRUE(view->isArc());
}

// Hatches with a model 10 long and a boundary 5 long: a simple support draws 50 strokes from
// offset 0; a knife edge 51 ticks drawn twice; a free support nothing.
TEST_F(SceneTest, BoundaryHatchesAlongTheLine) {
    add(new kfx::Point(0, 0, 0));
    add(new kfx::Point(6, 8, 0));
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(5, 0, 0));
    auto* line = add(new kfx::StraightLine(a, b));
    ASSERT_NEAR(kfx::Shape::characteristicLength(project), 10.0, 1e-9);
    auto* view = dynamic_cast<so::Line*>(line->view());
    ASSERT_NE(view, nullptr);
    kfx::BaseSupport support;
    const struct {
        int type;
        int vertices;
        int indices;
    } cases[] = {{3, 100, 150}, {8, 204, 306}, {0, 0, 0}};
    for (const auto& c : cases) {
        support.setType(c.type);
        view->setSupportHatch(&support, 0, a, b, geometry::Vector(0, 1, 0), true);
        EXPECT_EQ(view->supportCoordinates()->point.getNum(), c.vertices) << c.type;
        EXPECT_EQ(view->supportLines()->coordIndex.getNum(), c.indices) << c.type;
        EXPECT_EQ(view->hatchDrawn(), c.type != 0);
    }
    support.setType(3);
    view->setSupportHatch(&support, 0, a, b, geometry::Vector(0, 1, 0), true);
    EXPECT_NEAR(vertex(view->supportCoordinates(), 0)[0], 0.0f, 1e-6f);
    view->setSupportHatch(&support, 2, a, b, geometry::Vector(0, 1, 0), false);
    EXPECT_EQ(view->flowCoordinates()->point.getNum(), 204);

    // The flow hatch of a free boundary (no support hatch) follows its line: it was redrawn only
    // along with a support hatch, and stayed where the line had been.
    support.setType(0);
    view->setSupportHatch(&support, 2, a, b, geometry::Vector(0, 1, 0), false);
    ASSERT_FALSE(view->hatchDrawn());
    ASSERT_EQ(view->flowCoordinates()->point.getNum(), 204);
    b->setX(2.5);
    view->update();
    EXPECT_EQ(view->flowCoordinates()->point.getNum(), 104) << "26 ticks along 2.5, each drawn twice";
    EXPECT_EQ(view->supportCoordinates()->point.getNum(), 0);
}

// The NURBS arc: the centre of the quarter arc from (1, 0) to (-1, 0) lies at (0, -1); its middle
// weights are cos(pi / 12) and its points lie on the circle about that centre.
TEST(SceneArcs, ArcByAngleAndCentre) {
    if (!SoDB::isInitialized())
        SoDB::init();
    const geometry::Point p(1, 0, 0), q(-1, 0, 0);
    const geometry::Point c = so::arcCentre(p, q, M_PI / 2);
    EXPECT_NEAR(c.x(), 0.0, 1e-12);
    EXPECT_NEAR(c.y(), -1.0, 1e-12);
    EXPECT_NEAR(so::arcCentre(p, q, 3 * M_PI / 2).y(), 1.0, 1e-12);
    auto* points = new SoCoordinate4;
    auto* curve = new SoNurbsCurve;
    points->ref();
    curve->ref();
    so::setArcByAngle(points, curve, p, q, M_PI / 2);
    ASSERT_EQ(points->point.getNum(), 7);
    EXPECT_FLOAT_EQ(points->point[1][3], static_cast<float>(std::cos(M_PI / 12)));
    const SbVec4f middle = points->point[2];
    EXPECT_NEAR(std::hypot(middle[0], middle[1] + 1.0f), std::sqrt(2.0f), 1e-5f);
    EXPECT_GT(middle[1], 0.0f);
    so::setArcByAngle(points, curve, p, q, -M_PI);
    EXPECT_LT(points->point[2][1], 0.0f);
    points->unref();
    curve->unref();
}

// The hue scale: 0, 5 and 10 come out blue-violet, green (hue 125) and red.
TEST(SceneColours, HueScaleAndShades) {
    if (!SoDB::isInitialized())
        SoDB::init();
    so::ColouredGrid grid(nullptr);
    grid.setValues({{0, 0, 0, 0}, {1, 0, 0, 5}, {0, 1, 0, 10}}, nullptr, {}, nullptr);
    const std::vector<SoMaterial*> materials = sotest::nodes<SoMaterial>(grid.surfaceSwitch());
    ASSERT_EQ(materials.size(), 1u);
    const SoCoordinate3* coordinates = sotest::nodes<SoCoordinate3>(grid.surfaceSwitch())[0];
    for (int i = 0; i < 3; ++i) {
        const SbColor colour = materials[0]->diffuseColor[i];
        const float x = coordinates->point[i][0], y = coordinates->point[i][1];
        if (x == 0 && y == 0) {
            EXPECT_NEAR(colour[0], 1.0f / 6, 1e-5);
            EXPECT_EQ(colour[2], 1.0f);
        } else if (x == 1) {
            EXPECT_EQ(colour, SbColor(0, 1, 1.0f / 12));
        } else {
            EXPECT_EQ(colour, SbColor(1, 0, 0));
        }
    }
    int r = 100, g = 150, b = 200;
    so::ColouredGrid::shadeColor(1.0, r, g, b);
    EXPECT_NEAR(r, 100, 1);
    EXPECT_NEAR(b, 200, 1);
}

/// A grid source of fixed values.
struct FixedGrid : so::GridSource {
    kfx::BoundingBox box{-1, -1, 0, 1, 1, 0};
    double spacing = 0.2;
    int intervals = 4;
    bool showGrid() const override { return true; }
    kfx::BoundingBox extents() const override { return box; }
    double drawSpacingX() const override { return spacing; }
    double drawSpacingY() const override { return spacing; }
    int xIntervals() const override { return intervals; }
    int yIntervals() const override { return intervals; }
};

// The grid's lines: extents of +-1 at 0.2 with 4 intervals draw major lines off the axes, the two
// axes, 11 labels a direction and minor lines every 0.05; extents that start at 1e17 draw
// nothing, at once.
TEST(SceneGrid, OverlayLinesAndFarExtents) {
    if (!SoDB::isInitialized())
        SoDB::init();
    FixedGrid source;
    so::GridOverlay overlay(source);
    overlay.update();
    EXPECT_EQ(overlay.majorLines()->coordIndex.getNum() / 3, 2 * 10);
    EXPECT_EQ(overlay.axesLines()->coordIndex.getNum() / 3, 2);
    EXPECT_EQ(overlay.labelHolder()->getNumChildren(), 22);
    EXPECT_EQ(overlay.minorLines()->coordIndex.getNum() / 3, 2 * 10 * 3);
    std::vector<float> ys;
    const SoCoordinate3* minor = overlay.minorCoordinates();
    for (int i = 0; i < minor->point.getNum(); i += 2)
        if (minor->point[i][0] == minor->point[i + 1][0] - 2.0f)
            ys.push_back(minor->point[i][1]);
    ASSERT_FALSE(ys.empty());
    for (float y : ys)
        EXPECT_NEAR(std::fmod(std::fabs(y) + 1e-6, 0.05), 0.0, 1e-4) << y;

    source.box = kfx::BoundingBox(1e17, 0, 0, 1e17 + 1, 1, 0);
    overlay.update();
    EXPECT_EQ(overlay.majorLines()->coordIndex.getNum(), 0);
    EXPECT_FALSE(so::GridAxis::of(0, 1, 0.0, 4).usable);
    EXPECT_FALSE(so::GridAxis::of(0, 1, -1.0, 4).usable);
    EXPECT_DOUBLE_EQ(so::GridAxis::of(0.5, 2, 1.0, 4).first, 0.0);
}

// The grid's labels were 3D text two hundredths of the grid wide, the ones below it turned on
// their side: about five pixels high at the framing zoom and unreadable at any other. They are
// upright screen text now, one size on screen whatever the grid's extents.
TEST(SceneGrid, RegressionLabelsAreUprightTextOfOneSizeOnScreen) {
    if (!SoDB::isInitialized())
        SoDB::init();
    const auto count = [](SoNode* root, SoType type) {
        SoSearchAction search;
        search.setType(type);
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(root);
        return search.getPaths().getLength();
    };
    const auto fontSize = [](SoNode* root) {
        SoSearchAction search;
        search.setType(SoFont::getClassTypeId());
        search.apply(root);
        return search.getPath() ? static_cast<SoFont*>(search.getPath()->getTail())->size.getValue() : 0.0f;
    };
    FixedGrid source;
    so::GridOverlay overlay(source);
    overlay.update();
    EXPECT_EQ(count(overlay.root(), SoText2::getClassTypeId()), 22);
    EXPECT_EQ(count(overlay.root(), SoText3::getClassTypeId()), 0);
    EXPECT_EQ(count(overlay.root(), SoRotation::getClassTypeId()), 0) << "no label is turned";
    const float small = fontSize(overlay.root());
    EXPECT_GE(small, 10.0f) << "points on screen";
    source.box = kfx::BoundingBox(-1000, -1000, 0, 1000, 1000, 0);
    source.spacing = 200.0;
    overlay.update();
    EXPECT_EQ(count(overlay.root(), SoText2::getClassTypeId()), 22);
    EXPECT_EQ(fontSize(overlay.root()), small) << "the size does not follow the extents";
}

// A line load from (0, 0) to (10, 0) in a model 10 long, pressing down: arrows 1 apart, at x = 1 to
// 9 on the upper side of its thin outline, none at the ends, their tails above the segment.
TEST_F(SceneTest, LineLoadArrowsAlongTheLoad) {
    add(new kfx::Point(0, 0, 0));
    add(new kfx::Point(10, 0, 0));
    eng::LineLoad load(nullptr, geometry::Point(0, 0, 0), geometry::Point(10, 0, 0));
    load.setFZ(-10);
    auto* view = dynamic_cast<so::ArrowFacet*>(load.view());
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->arrowSpacing(), 1.0);
    const int shafts = view->shafts()->coordIndex.getNum() / 3;
    EXPECT_EQ(shafts, 9);
    std::vector<double> xs;
    const SoCoordinate3* c = view->arrowCoordinates();
    for (int a = 0; a < shafts; ++a) {
        xs.push_back(c->point[8 + 5 * a + 3][0]);
        EXPECT_NEAR(c->point[8 + 5 * a + 3][1], 0.0, 1e-4) << "the tip on the segment";
        EXPECT_GT(c->point[8 + 5 * a][1], 0.0) << "the tail above it";
    }
    std::sort(xs.begin(), xs.end());
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xs[static_cast<std::size_t>(i)], 1 + i, 1e-4);
    const std::vector<geometry::Point> d =
        so::divisionPoints(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0), 1.0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_DOUBLE_EQ(d[0].x(), 1.0);
    EXPECT_TRUE(so::divisionPoints(geometry::Point(0, 0, 0), geometry::Point(0.005, 0, 0), 1.0).empty());
}

} // namespace
