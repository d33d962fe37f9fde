#include "SceneFixture.h"

#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/part/PartShapes.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/Sphere.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/shapes/Triangle.h"
#include "kfxcore/Color.h"
#include "so/Annotation.h"
#include "so/Arcs.h"
#include "so/ColouredGrid.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/Solids.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using sotest::SceneTest;

unsigned packed(const SoPackedColor* c) { return static_cast<unsigned>(c->orderedRGBA[0]); }

template <class N> N* childOf(SoGroup* group, int i) {
    return i < group->getNumChildren() ? dynamic_cast<N*>(group->getChild(i)) : nullptr;
}

/// The texture's size and its pixels as packed 0xRRGGBBAA, row by row.
std::vector<unsigned> texturePixels(const SoTexture2* texture, SbVec2s& size) {
    int components = 0;
    const unsigned char* bytes = texture->image.getValue(size, components);
    std::vector<unsigned> pixels;
    for (int i = 0; bytes && components == 4 && i < size[0] * size[1]; ++i)
        pixels.push_back(static_cast<unsigned>(bytes[4 * i]) << 24 | static_cast<unsigned>(bytes[4 * i + 1]) << 16 |
                         static_cast<unsigned>(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3]);
    return pixels;
}

// A shown point is a 10-pixel dot at the point in the point colour; as a cylinder it stands on
// the point along z with the size given; moving the point moves the marker and its support.
TEST_F(SceneTest, PointDotCylinderAndSupportFollowThePoint) {
    sceneSettings().assign(QStringLiteral("viewPoints"), true);
    auto* p = add(new kfx::Point(1, 2, 3));
    auto* view = dynamic_cast<so::Point*>(p->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(packed(view->colorNode()), 0x00FF00FFu);
    SoSeparator* marker = view->markerSeparator();
    ASSERT_EQ(marker->getNumChildren(), 3);
    EXPECT_NE(childOf<SoComplexity>(marker, 0), nullptr);
    auto* markerStyle = childOf<SoDrawStyle>(marker, 1);
    ASSERT_NE(markerStyle, nullptr);
    EXPECT_FLOAT_EQ(markerStyle->pointSize.getValue(), 10.0f);
    auto* dot = childOf<SoPointSet>(marker, 2);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(so::viewOf(dot), view);
    auto* vertices = dynamic_cast<SoVertexProperty*>(dot->vertexProperty.getValue());
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->vertex[0], SbVec3f(1, 2, 3));
    EXPECT_EQ(view->drawStyleNode()->style.getValue(), SoDrawStyle::POINTS);

    view->showAsCylinder();
    view->setRadius(0.05);
    view->setHeight(0.2);
    ASSERT_EQ(marker->getNumChildren(), 5);
    auto* at = childOf<SoTranslation>(marker, 2);
    auto* turn = childOf<SoRotation>(marker, 3);
    auto* cylinder = childOf<SoCylinder>(marker, 4);
    ASSERT_TRUE(at && turn && cylinder);
    EXPECT_EQ(at->translation.getValue(), SbVec3f(1, 2, 3));
    EXPECT_FLOAT_EQ(cylinder->radius.getValue(), 0.05f);
    EXPECT_FLOAT_EQ(cylinder->height.getValue(), 0.2f);
    SbVec3f up;
    turn->rotation.getValue().multVec(SbVec3f(0, 1, 0), up);
    EXPECT_NEAR(up[2], 1.0f, 1e-6f) << "the cylinder's axis along z";
    EXPECT_EQ(view->drawStyleNode()->style.getValue(), SoDrawStyle::FILLED);

    kfx::BaseSupport support;
    support.setXFixed(true);
    view->hatch(&support);
    ASSERT_NE(view->supportMarker(), nullptr);
    EXPECT_EQ(so::viewOf(view->supportMarker()->cone(0)), view) << "picking the support picks the point";
    p->setX(4);
    view->update();
    EXPECT_EQ(at->translation.getValue(), SbVec3f(4, 2, 3));
    EXPECT_DOUBLE_EQ(view->supportMarker()->x(), 4.0);
}

// A line's textures: three colours of kind 0 a 1 x 4 strip of colours 0, 1, 2, 0, nine a strip
// of 16; kind 1 on the left box's texture (C), kind 2 on the right one's (B). Selection shows the
// plain select colour and the support hatch in it; deselection brings both back.
TEST_F(SceneTest, LineTexturesAndSelection) {
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(4, 0, 0));
    auto* line = add(new kfx::StraightLine(a, b));
    auto* view = dynamic_cast<so::Line*>(line->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->thickness(), 0.0);
    EXPECT_EQ(view->thicknessScale(), 1.0);

    std::vector<kfx::Color> colours;
    for (int i = 0; i < 9; ++i)
        colours.emplace_back(10 * i, 0, 0, 255);
    kfx::Color left(0, 200, 0, 255), right(0, 0, 200, 255);
    const struct {
        int count;
        short height;
    } cases[] = {{1, 1}, {3, 4}, {5, 8}, {9, 16}};
    for (const auto& c : cases) {
        line->removeAllColors();
        for (int i = 0; i < c.count; ++i)
            line->addColor(&colours[static_cast<std::size_t>(i)], -1, 0);
        line->addColor(&left, -1, 1);
        line->addColor(&right, -1, 2);
        view->updateTexture();
        SbVec2s size;
        const std::vector<unsigned> pixels = texturePixels(view->texture(0), size);
        EXPECT_EQ(size, SbVec2s(1, c.height)) << c.count;
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.height));
        for (int j = 0; j < c.height; ++j)
            EXPECT_EQ(pixels[static_cast<std::size_t>(j)], colours[static_cast<std::size_t>(j % c.count)].toHex())
                << c.count << " pixel " << j;
        EXPECT_EQ(texturePixels(view->texture(2), size), std::vector<unsigned>{left.toHex()});
        EXPECT_EQ(texturePixels(view->texture(1), size), std::vector<unsigned>{right.toHex()});
    }

    view->select();
    SbVec2s size;
    EXPECT_TRUE(texturePixels(view->texture(0), size).empty());
    EXPECT_EQ(size, SbVec2s(0, 0));
    // The symbols' nodes come with the first hatch: given while selected, in the select colour.
    view->setSupportHatch(nullptr, 1, a, b, geometry::Vector(0, 1, 0), true);
    ASSERT_NE(view->supportColour(), nullptr);
    EXPECT_EQ(packed(view->supportColour()), view->selectColor());
    EXPECT_EQ(packed(view->colorNode()), view->selectColor());
    view->deselect();
    EXPECT_EQ(packed(view->supportColour()), 0x464646FFu);
    EXPECT_EQ(texturePixels(view->texture(0), size).size(), 16u);
    line->removeAllColors();
    view->updateTexture();
    texturePixels(view->texture(2), size);
    EXPECT_EQ(size, SbVec2s(0, 0)) << "no colour of kind 0 empties every texture";
}

// Lines without colours share the scene's empty texture and texture quality. Colouring,
// selecting, hiding or deleting one line changes that line alone: the others keep their pictures,
// and the shared texture stays empty. A side box shows its own texture once it has colours.
TEST_F(SceneTest, LinesShareTheEmptyTextureYetEachChangesOnlyItself) {
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(4, 0, 0));
    auto* c = add(new kfx::Point(4, 3, 0));
    kfx::StraightLine* lines[] = {add(new kfx::StraightLine(a, b)), add(new kfx::StraightLine(b, c)),
                                  add(new kfx::StraightLine(c, a))};
    so::Line* views[3] = {};
    for (int i = 0; i < 3; ++i) {
        views[i] = dynamic_cast<so::Line*>(lines[i]->view());
        ASSERT_NE(views[i], nullptr);
    }
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    SoTexture2* empty = root->emptyLineTexture();
    const auto drawnTexture = [](so::Line* view, int i) {
        const std::vector<SoTexture2*> found = sotest::nodes<SoTexture2>(view->geometrySeparator(i));
        return found.size() == 1 ? found[0] : nullptr;
    };
    const auto pixelCount = [](const SoTexture2* texture) {
        SbVec2s size;
        return texturePixels(texture, size).size();
    };
    for (so::Line* view : views) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->texture(i), empty);
        EXPECT_EQ(drawnTexture(view, 0), empty);
        EXPECT_EQ(sotest::nodes<SoComplexity>(view->geometrySeparator(0)),
                  std::vector<SoComplexity*>{root->lineTextureComplexity()});
    }

    kfx::Color red(200, 0, 0, 255), green(0, 200, 0, 255);
    lines[0]->addColor(&red, -1, 0);
    views[0]->updateTexture();
    ASSERT_NE(views[0]->texture(0), empty);
    EXPECT_EQ(drawnTexture(views[0], 0), views[0]->texture(0)) << "the coloured line draws its own";
    EXPECT_EQ(pixelCount(views[0]->texture(0)), 1u);
    EXPECT_EQ(pixelCount(empty), 0u);
    EXPECT_EQ(drawnTexture(views[1], 0), empty);

    const auto showsSelected = [&](int selected) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(packed(views[i]->colorNode()), i == selected ? views[i]->selectColor() : views[i]->defaultColor())
                << "selected " << selected << ", line " << i;
        EXPECT_EQ(pixelCount(views[0]->texture(0)), selected == 0 ? 0u : 1u) << selected;
        EXPECT_EQ(pixelCount(empty), 0u) << selected;
    };
    for (int selected : {1, 0}) {
        views[selected]->select();
        showsSelected(selected);
        views[selected]->deselect();
        showsSelected(-1);
    }

    views[2]->hide();
    EXPECT_EQ(views[2]->parentGroup(), nullptr);
    for (int i : {0, 1})
        EXPECT_NE(views[i]->parentGroup(), nullptr) << i;
    EXPECT_EQ(drawnTexture(views[1], 0), empty);
    EXPECT_EQ(views[1]->drawStyleNode()->style.getValue(), SoDrawStyle::FILLED);

    // The side boxes take the textures the line holds; a side colour gives that box its own.
    views[1]->showAsThreeBoxes();
    ASSERT_NE(views[1]->geometrySeparator(1), nullptr);
    ASSERT_NE(views[1]->geometrySeparator(2), nullptr);
    EXPECT_EQ(drawnTexture(views[1], 1), empty);
    EXPECT_EQ(drawnTexture(views[1], 2), empty);
    lines[1]->addColor(&red, -1, 0);
    lines[1]->addColor(&green, -1, 1);
    views[1]->updateTexture();
    EXPECT_EQ(drawnTexture(views[1], 1), empty);
    ASSERT_NE(drawnTexture(views[1], 2), empty);
    EXPECT_EQ(drawnTexture(views[1], 2), views[1]->texture(2));
    SbVec2s size;
    EXPECT_EQ(texturePixels(views[1]->texture(2), size), std::vector<unsigned>{green.toHex()});
    EXPECT_EQ(pixelCount(empty), 0u);

    lines[0]->deleteView();
    EXPECT_EQ(drawnTexture(views[1], 1), empty);
    EXPECT_EQ(pixelCount(empty), 0u);
    lines[1]->removeAllColors();
    lines[0]->removeAllColors();
}

// A plain line is drawn between its points as they are at each update: a moved end moves the
// drawing, and after another display mode the plain line comes back between the points again.
TEST_F(SceneTest, APlainLineIsDrawnBetweenItsPointsAtEachUpdate) {
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(4, 0, 0));
    auto* line = add(new kfx::StraightLine(a, b));
    auto* view = dynamic_cast<so::Line*>(line->view());
    ASSERT_NE(view, nullptr);
    const auto drawn = [view] {
        SoGetBoundingBoxAction measure(SbViewportRegion(100, 100));
        measure.apply(view->geometrySeparator(0));
        return measure.getBoundingBox();
    };
    const struct {
        double bx, by;
        bool viaCylinder;
    } steps[] = {{4, 0, false}, {4, 3, false}, {4, 3, false}, {-2, 5, true}, {1, 1, false}};
    for (const auto& step : steps) {
        b->setXYZ(step.bx, step.by, 0);
        if (step.viaCylinder) {
            view->showAsCylinder();
            view->showAsLine();
        }
        view->update();
        ASSERT_TRUE(view->isLine());
        const SbBox3f box = drawn();
        EXPECT_EQ(box.getMin(), SbVec3f(static_cast<float>(std::min(0.0, step.bx)),
                                        static_cast<float>(std::min(0.0, step.by)), 0.0f))
            << step.bx << " " << step.by;
        EXPECT_EQ(box.getMax(), SbVec3f(static_cast<float>(std::max(0.0, step.bx)),
                                        static_cast<float>(std::max(0.0, step.by)), 0.0f))
            << step.bx << " " << step.by;
    }
}

// The line's radius: 2000 is taken as 0 and shows the plain line, after which a radius is not
// stored; the cylinder is the radius times the scale; thickness scale shows at the next update.
TEST_F(SceneTest, LineCylinderRadiusAndThicknessScale) {
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(0, 3, 0));
    auto* line = add(new kfx::StraightLine(a, b));
    auto* view = dynamic_cast<so::Line*>(line->view());
    ASSERT_NE(view, nullptr);
    view->showAsCylinder();
    view->setThicknessScale(2.0);
    view->setRadius(0.3);
    EXPECT_FLOAT_EQ(view->cylinder()->radius.getValue(), 0.6f);
    EXPECT_FLOAT_EQ(view->cylinder()->height.getValue(), 3.0f);
    EXPECT_EQ(view->midpointTranslation()->translation.getValue(), SbVec3f(0, 1.5f, 0));
    view->showAsBox();
    view->setThickness(0.1);
    EXPECT_FLOAT_EQ(view->box(0)->depth.getValue(), 0.2f);
    view->setThicknessScale(1.0);
    EXPECT_FLOAT_EQ(view->box(0)->depth.getValue(), 0.2f) << "a scale shows at the next update";
    view->update();
    EXPECT_FLOAT_EQ(view->box(0)->depth.getValue(), 0.1f);
    view->setRadius(2000);
    EXPECT_EQ(view->radius(), 0.0);
    EXPECT_TRUE(view->isLine());
    view->setRadius(0.2);
    EXPECT_EQ(view->radius(), 0.0);
}

// A flat triangle's edges are three segments in order, drawn before the hatch texture applies;
// a polygon without colours has an empty texture and shows its own colour.
TEST_F(SceneTest, PolygonEdgesAndPlainFace) {
    auto* polygon = new kfx::Polygon();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {0, 1}})
        polygon->addPoint(geometry::Point(x, y, 0));
    polygon->close();
    add(polygon);
    auto* view = dynamic_cast<so::Polygon*>(polygon->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->faceSet()->coordIndex.getNum(), 4);
    SbVec2s size;
    int components = 0;
    view->hatchTexture()->image.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(0, 0));
    view->showEdges();
    view->showEdges();
    std::vector<int> edges;
    for (int i = 0; i < view->edgeLineSet()->coordIndex.getNum(); ++i)
        edges.push_back(view->edgeLineSet()->coordIndex[i]);
    EXPECT_EQ(edges, (std::vector<int>{0, 1, -1, 1, 2, -1, 2, 0, -1}));
    SoSeparator* s = view->polygonSeparator();
    ASSERT_GE(s->getNumChildren(), 5);
    EXPECT_NE(childOf<SoComplexity>(s, 0), nullptr);
    auto* edgeSeparator = childOf<SoSeparator>(s, 1);
    ASSERT_NE(edgeSeparator, nullptr);
    EXPECT_GE(edgeSeparator->findChild(view->edgeLineSet()), 0);
    EXPECT_EQ(s->findChild(view->hatchTexture()), 2);
    view->hideEdges();
    EXPECT_EQ(s->findChild(view->hatchTexture()), 1);
    EXPECT_EQ(view->edgeLineSet()->coordIndex.getNum(), 0);
}

// Solids: a sphere of the model radius at its centre; a cylinder turned by 1.57 about x; a
// hexahedron's outline adds three nodes once; a circle's height is the thickness.
TEST_F(SceneTest, SolidAndCircleBodies) {
    auto* centre = add(new kfx::Point(2, 0, 0));
    auto* cylinder = new kfx::Cylinder();
    cylinder->setCentroidPoint(centre);
    cylinder->setRadius(1);
    cylinder->setHeight(3);
    add(cylinder);
    auto* cylinderView = dynamic_cast<so::Cylinder*>(cylinder->view());
    ASSERT_NE(cylinderView, nullptr);
    cylinderView->update();
    EXPECT_FLOAT_EQ(cylinderView->cylinderNode()->radius.getValue(), 1.0f);
    EXPECT_FLOAT_EQ(cylinderView->cylinderNode()->height.getValue(), 3.0f);
    EXPECT_EQ(cylinderView->translation()->translation.getValue(), SbVec3f(2, 0, 0));
    SbVec3f axis;
    float angle = 0;
    cylinderView->rotation()->rotation.getValue(axis, angle);
    EXPECT_FLOAT_EQ(angle, 1.57f);
    EXPECT_NEAR(axis[0], 1.0f, 1e-6f);
    EXPECT_EQ(cylinderView->name(), QStringLiteral("Cylinder"));

    auto* sphere = new kfx::Sphere();
    sphere->setRadius(0.5);
    add(sphere);
    auto* sphereView = dynamic_cast<so::Sphere*>(sphere->view());
    ASSERT_NE(sphereView, nullptr);
    EXPECT_FLOAT_EQ(sphereView->sphereNode()->radius.getValue(), 0.5f);

    auto* hexahedron = add(new kfx::Hexahedron());
    auto* hexView = dynamic_cast<so::Hexahedron*>(hexahedron->view());
    ASSERT_NE(hexView, nullptr);
    EXPECT_EQ(hexView->solidSeparator()->getNumChildren(), 2);
    hexView->showEdges();
    hexView->showEdges();
    EXPECT_EQ(hexView->solidSeparator()->getNumChildren(), 5);
    EXPECT_EQ(hexView->solidSeparator()->getChild(4), hexView->solidSeparator()->getChild(1));
    hexView->hideEdges();
    hexView->hideEdges();
    EXPECT_EQ(hexView->solidSeparator()->getNumChildren(), 2);
    hexView->update();
    ASSERT_EQ(hexView->coordinates()->point.getNum(), 8);
    EXPECT_EQ(hexView->coordinates()->point[6], SbVec3f(-0.5f, -0.5f, 0.5f)) << "vertex k is corner k";


    auto* circleCentre = add(new kfx::Point(1, 1, 0));
    auto* circle = new kfx::Circle();
    circle->setCentroidPoint(circleCentre);
    circle->setRadius(2);
    add(circle);
    auto* circleView = dynamic_cast<so::Circle*>(circle->view());
    ASSERT_NE(circleView, nullptr);
    circleView->update();
    EXPECT_FLOAT_EQ(circleView->cylinder()->radius.getValue(), 2.0f);
    EXPECT_FLOAT_EQ(circleView->cylinder()->height.getValue(), 0.0f);
    EXPECT_EQ(circleView->translation()->translation.getValue(), SbVec3f(1, 1, 0));
    circleView->setThickness(0.3);
    EXPECT_FLOAT_EQ(circleView->cylinder()->height.getValue(), 0.3f);
}

// A hexahedron's view draws its eight corners as soon as it is first shown, for a new hexahedron
// and for one opened from a file onto the file's corners: the view, made while the hexahedron was
// built, drew none until something later updated it.
TEST_F(SceneTest, AHexahedronsViewDrawsItsCornersWhenFirstShown) {
    const auto expectCorners = [](kfx::Hexahedron& hexahedron) {
        auto* view = dynamic_cast<so::Hexahedron*>(hexahedron.view());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->coordinates()->point.getNum(), 8);
        for (int k = 0; k < 8; ++k) {
            const kfx::Point* c = hexahedron.corner(k);
            EXPECT_EQ(
                view->coordinates()->point[k],
                SbVec3f(static_cast<float>(c->x()), static_cast<float>(c->y()), static_cast<float>(c->z())))
                << "corner " << k;
        }
    };
    auto* made = add(new kfx::Hexahedron());
    {
        SCOPED_TRACE("new");
        expectCorners(*made);
    }
    made->corner(6)->setXYZ(-2, -0.5, 0.5);
    made->corner(6)->update();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("solid.vireo"));
    ASSERT_TRUE(project->save(file, false));
    deleteParts();
    app->releaseProject();
    delete project;
    project = new kfx::Project();
    app->setProject(project);
    ASSERT_TRUE(project->open(file));
    kfx::Hexahedron* opened = nullptr;
    for (kfx::Part* p : project->parts.elements())
        kfx::forEachShape(*p, [&](kfx::Shape& s) {
            if (auto* h = dynamic_cast<kfx::Hexahedron*>(&s))
                opened = h;
        });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->corner(6)->x(), -2.0);
    SCOPED_TRACE("opened");
    expectCorners(*opened);
}

// A quadrilateral whose corners have closed up in pairs was drawn as a flat box of eight corners:
// its view asked the shapes' generic one-dimensional test, which a quadrilateral never answers
// true. It stands as one upright rectangle from corner 1 to corner 3.
TEST_F(SceneTest, RegressionQuadrilateralClosedUpOntoASegmentStandsAsOneRectangle) {
    auto* q = add(new kfx::Quadrilateral(geometry::Point(0, 0, 0), geometry::Point(0.0005, 0, 0),
                                         geometry::Point(3, 0, 0), geometry::Point(3, 0.0005, 0)));
    auto* view = dynamic_cast<so::Quadrilateral*>(q->view());
    ASSERT_NE(view, nullptr);
    view->update();
    ASSERT_EQ(view->faceSet()->coordIndex.getNum(), 5);
    ASSERT_EQ(view->coordinates()->point.getNum(), 4);
    EXPECT_EQ(view->coordinates()->point[0], SbVec3f(0.0005f, 0, 0.25f));
    EXPECT_EQ(view->coordinates()->point[1], SbVec3f(0.0005f, 0, -0.25f));
    EXPECT_EQ(view->coordinates()->point[2], SbVec3f(3, 0.0005f, -0.25f));
    EXPECT_EQ(view->coordinates()->point[3], SbVec3f(3, 0.0005f, 0.25f));
}

// A support's cones: one for each fixed direction, tips at the support point; a free one none.
TEST_F(SceneTest, SupportConesForTheFixedDirections) {
    kfx::BaseSupport support;
    support.setXFixed(true);
    support.setYFixed(true);
    so::Support view(&support);
    view.setXYZ(1, 2, 0);
    const struct {
        int cone;
        float height;
    } cones[] = {{0, 0.15f}, {1, 0.15f}, {2, 0.0f}};
    for (const auto& c : cones) {
        EXPECT_FLOAT_EQ(view.cone(c.cone)->height.getValue(), c.height) << c.cone;
        EXPECT_FLOAT_EQ(view.cone(c.cone)->bottomRadius.getValue(), c.height > 0 ? 0.1f : 0.0f) << c.cone;
    }
    support.setXFixed(false);
    support.setYFixed(false);
    view.update();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(view.cone(i)->height.getValue(), 0.0f);
}


/// Where the node's local point lies in the scene below root.
SbVec3f placed(SoNode* root, SoNode* node, const SbVec3f& local) {
    SoSearchAction search;
    search.setNode(node);
    search.setSearchingAll(TRUE);
    search.apply(root);
    SbVec3f world(1e30f, 1e30f, 1e30f);
    if (SoPath* path = search.getPath()) {
        SoGetMatrixAction matrix(SbViewportRegion(100, 100));
        matrix.apply(path);
        matrix.getMatrix().multVecMatrix(local, world);
    }
    return world;
}

// The support's cones point along +x, +y and +z at the support point, each standing on the
// negative side of its direction.
TEST_F(SceneTest, SupportConesPointAlongTheirDirections) {
    kfx::BaseSupport support;
    support.setXFixed(true);
    support.setYFixed(true);
    support.setZFixed(true);
    so::Support view(&support);
    view.setXYZ(1, 2, 0);
    const float h = 0.15f;
    const SbVec3f at(1, 2, 0);
    const SbVec3f bases[3] = {SbVec3f(1 - h, 2, 0), SbVec3f(1, 2 - h, 0), SbVec3f(1, 2, -h)};
    for (int i = 0; i < 3; ++i) {
        const SbVec3f tip = placed(view.rootGroup(), view.cone(i), SbVec3f(0, h / 2, 0));
        const SbVec3f base = placed(view.rootGroup(), view.cone(i), SbVec3f(0, -h / 2, 0));
        EXPECT_LT((tip - at).length(), 1e-5f) << "cone " << i;
        EXPECT_LT((base - bases[i]).length(), 1e-5f) << "cone " << i;
    }
}

// A curve line of three points: the middle weight makes an isosceles control triangle a circular
// arc, and unequal legs keep weight 1; two points are one straight segment of degree 1.
TEST_F(SceneTest, CurveLineWeightsAndDegree) {
    const struct {
        double x1, y1, x2;
        int points;
        float weight;
    } cases[] = {{1, 1, 2, 3, static_cast<float>(1 / std::sqrt(2.0))},
                 {1, 2, 2, 3, static_cast<float>(1 / std::sqrt(5.0))},
                 {1, 1, 3, 3, 1.0f},
                 {2, 0, 0, 2, 1.0f}};
    for (const auto& c : cases) {
        auto* p0 = add(new kfx::Point(0, 0, 0));
        auto* p1 = add(new kfx::Point(c.x1, c.y1, 0));
        auto* p2 = c.points == 3 ? add(new kfx::Point(c.x2, 0, 0)) : nullptr;
        auto* curve = add(new kfx::CurveLine(p0, p1, p2));
        auto* view = dynamic_cast<so::CurveLine*>(curve->view());
        ASSERT_NE(view, nullptr);
        view->update();
        ASSERT_EQ(view->controlPoints()->point.getNum(), c.points);
        EXPECT_FLOAT_EQ(view->controlPoints()->point[1][3], c.weight) << c.x1 << "," << c.y1;
        EXPECT_NEAR(view->controlPoints()->point[1][0] / c.weight, c.x1, 1e-5) << "coordinates times the weight";
        ASSERT_EQ(view->curve()->knotVector.getNum(), 2 * c.points);
        for (int i = 0; i < 2 * c.points; ++i)
            EXPECT_EQ(view->curve()->knotVector[i], i < c.points ? 0.0f : 1.0f);
        EXPECT_EQ(view->curve()->numControlPoints.getValue(), c.points);
    }
}

// An arc about a centre runs anticlockwise from its start: from (1, 0) to (0, 1) a quarter through
// (cos 30, sin 30), the other way round three quarters.
TEST(SceneArcs, ArcAboutACentreRunsAnticlockwise) {
    if (!SoDB::isInitialized())
        SoDB::init();
    auto* points = new SoCoordinate4;
    auto* curve = new SoNurbsCurve;
    points->ref();
    curve->ref();
    const geometry::Point a(1, 0, 0), b(0, 1, 0), c(0, 0, 0);
    const struct {
        geometry::Point from, to;
        double third;
    } cases[] = {{a, b, M_PI / 6}, {b, a, M_PI / 2}};
    for (const auto& k : cases) {
        so::setArcByCentre(points, curve, k.from, k.to, c);
        ASSERT_EQ(points->point.getNum(), 7);
        const SbVec4f p1 = points->point[2];
        const double start = std::atan2(k.from.y(), k.from.x());
        EXPECT_NEAR(p1[0], std::cos(start + k.third), 1e-5);
        EXPECT_NEAR(p1[1], std::sin(start + k.third), 1e-5);
        EXPECT_EQ(curve->numControlPoints.getValue(), 7);
    }
    points->unref();
    curve->unref();
}

// A triangle out of the plane z = 0 is a prism whose caps lie parallel to its own plane.
TEST_F(SceneTest, TiltedTrianglePrismFollowsItsPlane) {
    auto* triangle = new kfx::Triangle();
    kfx::Point* corners[3] = {add(new kfx::Point(0, 0, 0)), add(new kfx::Point(1, 0, 0)),
                              add(new kfx::Point(0, 0, 1))};
    for (int i = 0; i < 3; ++i)
        triangle->setCornerAt(corners[i], i);
    add(triangle);
    auto* view = dynamic_cast<so::Triangle*>(triangle->view());
    ASSERT_NE(view, nullptr);
    view->update();
    ASSERT_EQ(view->coordinates()->point.getNum(), 6);
    EXPECT_EQ(view->faceSet()->coordIndex.getNum(), 23);
    for (int k = 0; k < 3; ++k) {
        const SbVec3f below = view->coordinates()->point[k], above = view->coordinates()->point[3 + k];
        EXPECT_NEAR(below[0], corners[k]->x(), 1e-6);
        EXPECT_NEAR(below[2], corners[k]->z(), 1e-6);
        EXPECT_NEAR(std::fabs(above[1] - below[1]), 0.5f, 1e-6) << "moved along the plane's normal (y)";
    }
}

// A grid of a constant function over a polygon draws that polygon as one coloured face and no
// contours; selecting the view it is drawn over hides the surface, deselecting shows it.
TEST_F(SceneTest, ColouredGridOfAConstantOverItsOwner) {
    auto* polygon = new kfx::Polygon();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 1}, {0, 1}})
        polygon->addPoint(geometry::Point(x, y, 0));
    polygon->close();
    add(polygon);
    auto* owner = dynamic_cast<so::Polygon*>(polygon->view());
    ASSERT_NE(owner, nullptr);
    so::ColouredGrid grid(nullptr);
    grid.plotFunction(*polygon, owner, kfx::SpatialFunctionConstant(0.5), nullptr);
    EXPECT_EQ(grid.surfaceSwitch()->getNumChildren(), 1);
    EXPECT_EQ(grid.contourCount(), 0);
    const std::vector<SoCoordinate3*> coordinates = sotest::nodes<SoCoordinate3>(grid.surfaceSwitch());
    ASSERT_EQ(coordinates.size(), 1u);
    ASSERT_EQ(coordinates[0]->point.getNum(), 4);
    EXPECT_EQ(coordinates[0]->point[2], SbVec3f(2, 1, 0.001f));
    const std::vector<SoIndexedFaceSet*> faces = sotest::nodes<SoIndexedFaceSet>(grid.surfaceSwitch());
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->coordIndex.getNum(), 10) << "both windings";
    EXPECT_EQ(so::viewOf(faces[0]), owner) << "picking the surface picks its owner";
    owner->select();
    EXPECT_EQ(grid.surfaceSwitch()->whichChild.getValue(), SO_SWITCH_NONE);
    owner->deselect();
    EXPECT_EQ(grid.surfaceSwitch()->whichChild.getValue(), SO_SWITCH_ALL);
    owner->clearLinkedShapes();
}

// A straight segment stays straight for angle 0 and bends into an arc otherwise.
TEST(SceneArcs, SegmentBendsOnlyForAnAngle) {
    if (!SoDB::isInitialized())
        SoDB::init();
    so::Segment segment(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    EXPECT_EQ(segment.separator()->getNumChildren(), 4);
    segment.makeArc(0.0);
    EXPECT_EQ(sotest::nodes<SoNurbsCurve>(segment.separator()).size(), 0u);
    segment.makeArc(0.5);
    EXPECT_EQ(sotest::nodes<SoNurbsCurve>(segment.separator()).size(), 1u);
    EXPECT_EQ(sotest::nodes<SoCoordinate3>(segment.separator()).size(), 0u);
}

} // namespace
