#include "ovk/BaseViewer.h"
#include "ovk/CameraOperations.h"
#include "ovk/ConstructionGrid.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace camera = ovk::camera;

/// A camera kept alive for one test.
template <class C> struct Held {
    C* camera = new C;
    Held() { camera->ref(); }
    ~Held() { camera->unref(); }
};

// Zooming multiplies an orthographic height by e^diff; a perspective zoom that would carry the
// camera beyond 1e19 keeps it where it is.
TEST(CameraOperations, ZoomAndItsLimit) {
    Held<SoOrthographicCamera> o;
    o.camera->height.setValue(10.0f);
    camera::zoom(o.camera, -0.1f);
    EXPECT_NEAR(o.camera->height.getValue(), 9.048f, 1e-3f);
    camera::zoom(o.camera, 0.1f);
    EXPECT_NEAR(o.camera->height.getValue(), 10.0f, 1e-4f);
    Held<SoPerspectiveCamera> p;
    p.camera->position.setValue(0, 0, 1e18f);
    p.camera->focalDistance.setValue(1e18f);
    camera::zoom(p.camera, 3.0f);
    EXPECT_FLOAT_EQ(p.camera->position.getValue()[2], 1e18f);
}

// The standard views turn about the focal point: top from focal point (1, 2, 3) at distance 5
// puts the camera at (1, 7, 3); fitting a 20 x 10 box gives the height 20, or 20.6 in a tall
// viewport.
TEST(CameraOperations, ViewsAndFitting) {
    Held<SoOrthographicCamera> o;
    o.camera->position.setValue(1, 2, 8);
    o.camera->focalDistance.setValue(5);
    camera::topView(o.camera);
    const SbVec3f p = o.camera->position.getValue();
    EXPECT_NEAR(p[0], 1, 1e-5);
    EXPECT_NEAR(p[1], 7, 1e-5);
    EXPECT_NEAR(p[2], 3, 1e-5);
    camera::frontView(o.camera);
    camera::lookAtOriginFromAbove(o.camera);
    const SbBox3f box(0, 0, 0, 20, 10, 0);
    camera::fitOrthographic(o.camera, box, 2.0f);
    EXPECT_FLOAT_EQ(o.camera->height.getValue(), 20.0f);
    camera::fitOrthographic(o.camera, box, 0.5f);
    EXPECT_NEAR(o.camera->height.getValue(), 20.6f, 1e-4f);
    EXPECT_FLOAT_EQ(camera::round3(1.23456f), 1.235f);
    EXPECT_FLOAT_EQ(camera::round3(-1.2345f), -1.235f);
}

// A drag turns the camera about the screen's own axes and about the focal point, whatever view
// it starts from: seen from the top, a sideways drag about Y swings the view sideways with the
// screen's up kept, and a turn about Z spins the picture with the viewing direction kept. (The
// turns once went about the scene's axes, so from the top a drag about Y spun the picture and a
// turn about Z tipped the view over.)
TEST(CameraOperations, TurnsAboutTheScreensAxes) {
    const auto along = [](const SoCamera* c, const SbVec3f& local) {
        SbVec3f out;
        c->orientation.getValue().multVec(local, out);
        return out;
    };
    const auto near = [](const SbVec3f& a, const SbVec3f& b) { return (a - b).length() < 1e-4f; };
    const auto focal = [&](const SoCamera* c) {
        return c->position.getValue() + along(c, SbVec3f(0, 0, -1)) * c->focalDistance.getValue();
    };
    Held<SoOrthographicCamera> o;
    o.camera->position.setValue(1, 2, 8);
    o.camera->focalDistance.setValue(5);
    camera::topView(o.camera);
    const SbVec3f up = along(o.camera, SbVec3f(0, 1, 0));
    ASSERT_TRUE(near(up, SbVec3f(0, 0, -1)));

    // A quarter of the screen across is one radian.
    camera::rotateAboutY(o.camera, SbVec2f(0.5f, 0.5f), SbVec2f(0.75f, 0.5f));
    EXPECT_TRUE(near(along(o.camera, SbVec3f(0, 1, 0)), up)) << "the screen's up stays";
    const SbVec3f view = along(o.camera, SbVec3f(0, 0, -1));
    EXPECT_NEAR(std::fabs(view[0]), std::sin(1.0f), 1e-4f) << "the view swings sideways";
    EXPECT_NEAR(view[1], -std::cos(1.0f), 1e-4f);
    EXPECT_TRUE(near(focal(o.camera), SbVec3f(1, 2, 3))) << "the focal point stays";

    camera::topView(o.camera);
    camera::rotateAboutZ(o.camera, SbVec2f(0.5f, 0.2f), SbVec2f(0.5f, 0.1f), true, false);
    EXPECT_TRUE(near(along(o.camera, SbVec3f(0, 0, -1)), SbVec3f(0, -1, 0))) << "the view direction stays";
    EXPECT_FALSE(near(along(o.camera, SbVec3f(0, 1, 0)), up)) << "the picture turns";
    EXPECT_TRUE(near(focal(o.camera), SbVec3f(1, 2, 3)));

    camera::leftView(o.camera);
    const SbVec3f side = along(o.camera, SbVec3f(1, 0, 0));
    camera::rotateAboutX(o.camera, SbVec2f(0.5f, 0.5f), SbVec2f(0.5f, 0.75f));
    EXPECT_TRUE(near(along(o.camera, SbVec3f(1, 0, 0)), side)) << "an upward drag keeps the screen's x";
    EXPECT_TRUE(near(focal(o.camera), SbVec3f(1, 2, 3)));
}

// An animated move reaches its target in about ten ticks and never runs past fourteen; a second
// request starts over.
TEST(CameraOperations, AnimatedMoveEnds) {
    Held<SoOrthographicCamera> o;
    o.camera->position.setValue(0, 0, 10);
    o.camera->height.setValue(10);
    camera::Move move = camera::flyOrthographic(o.camera, SbBox3f(10, 0, 0, 12, 2, 0));
    int ticks = 0;
    while (move.tick(o.camera))
        ++ticks;
    EXPECT_LE(ticks, 14);
    EXPECT_NEAR(o.camera->position.getValue()[0], 11.0f, 1e-3f);
    EXPECT_NEAR(o.camera->height.getValue(), 2.0f, 1e-3f);
    Held<SoPerspectiveCamera> p;
    camera::Move wrong = camera::flyOrthographic(o.camera, SbBox3f(0, 0, 0, 1, 1, 0));
    int count = 0;
    while (wrong.tick(p.camera))
        ++count;
    EXPECT_EQ(count, 14) << "an orthographic move of a perspective camera changes nothing for 14 ticks";
}

// The view text: 26 fields, labels with their blanks, six significant digits; read back it sets
// the camera; a project file's list keeps what it does not name.
TEST(ViewText, WrittenAndReadBack) {
    Held<SoOrthographicCamera> o;
    o.camera->position.setValue(1, 2, 3);
    o.camera->orientation.setValue(SbRotation());
    o.camera->height.setValue(0.1234567f);
    const QString text = camera::viewText(o.camera);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Camera type||OrthographicCamera||position x ||1||position y ||2||"
                                       "position z ||3||orientation x ||0||orientation y ||0||orientation "
                                       "z ||0||orientation angle ||1||aspect ratio ||")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("height||0.123457"))) << text.toStdString();
    EXPECT_EQ(camera::viewFields(o.camera).size(), 26);

    const camera::ViewText parsed = camera::ViewText::parse(text);
    ASSERT_TRUE(parsed.valid);
    Held<SoOrthographicCamera> other;
    camera::applyView(other.camera, parsed);
    EXPECT_EQ(other.camera->position.getValue(), SbVec3f(1, 2, 3));
    EXPECT_NEAR(other.camera->height.getValue(), 0.123457f, 1e-6f);
    EXPECT_FALSE(camera::ViewText::parse(QString()).valid);
    EXPECT_FALSE(camera::ViewText::parse(text.mid(1)).valid);

    other.camera->focalDistance.setValue(7);
    const QString type = camera::applyViewFields(
        other.camera, {{QStringLiteral("Cameratype"), QStringLiteral("OrthographicCamera")},
                       {QStringLiteral("positionx"), QStringLiteral("5")},
                       {QStringLiteral("height"), QStringLiteral("3")}});
    EXPECT_EQ(type, QStringLiteral("OrthographicCamera"));
    EXPECT_EQ(other.camera->position.getValue(), SbVec3f(5, 2, 3));
    EXPECT_FLOAT_EQ(other.camera->height.getValue(), 3.0f);
    EXPECT_FLOAT_EQ(other.camera->focalDistance.getValue(), 7.0f) << "a missing entry keeps its value";
}

// The legend's step is a readable one (1, 2, 2.5, 5 or 10 times a power of ten); its bounds are
// rounded to the step's decade and brought inside the range by one step: 0 to 100 by 10; 0.13 to
// 2.7 by 0.25 from 0.35 (0.1 and one step) to 2.7; bounds on the decade stay.
TEST(Legend, NiceTicks) {
    const struct {
        double first, last;
        double step, firstTick, lastTick;
    } cases[] = {{0, 100, 10, 0, 100},
                 {0.13, 2.7, 0.25, 0.35, 2.7},
                 {-0.3, 0.3, 0.05, -0.3, 0.3},
                 {-17, 43, 5, -17, 43},
                 {1, 2, 0.1, 1, 2},
                 {0.13, 2.66, 0.25, 0.35, 2.45}};
    for (const auto& c : cases) {
        double f = c.first, l = c.last, s = (c.last - c.first) / 10;
        ovk::BaseViewer::niceTicks(f, l, s);
        EXPECT_NEAR(s, c.step, 1e-12) << c.first << " to " << c.last;
        EXPECT_NEAR(f, c.firstTick, 1e-12) << c.first << " to " << c.last;
        EXPECT_NEAR(l, c.lastTick, 1e-12) << c.first << " to " << c.last;
    }
}

// Grid snapping of one coordinate (spacing 1), the ortho constraint from the origin, and spacings
// that cannot snap.
TEST(Snapping, GridAndOrtho) {
    const struct {
        double w;
        int intervals;
        double snapped;
    } grid[] = {{2.3, 4, 2.25}, {-2.3, 4, -2.25}, {0.1, 4, 0.0},
                {2.6, 1, 3.0},  {2.0, 4, 2.0},    {2.125, 4, 2.0}};
    for (const auto& c : grid) {
        double s = 0;
        ASSERT_TRUE(ovk::snapToGrid(c.w, 1.0, c.intervals, s));
        EXPECT_DOUBLE_EQ(s, c.snapped) << c.w;
    }
    double s = 0;
    EXPECT_FALSE(ovk::snapToGrid(1.0, 0.0, 4, s));
    EXPECT_FALSE(ovk::snapToGrid(1e17, 0.2, 4, s));
    const struct {
        double x, y, ox, oy;
    } ortho[] = {{2, 1, 2, 0}, {1, 2, 0, 2}, {-2, 1, -2, 0}, {1, -3, 0, -3}, {0, 0, 0, 0}};
    for (const auto& c : ortho) {
        double x = c.x, y = c.y;
        ovk::constrainOrtho(0, 0, x, y);
        EXPECT_DOUBLE_EQ(x, c.ox);
        EXPECT_DOUBLE_EQ(y, c.oy);
    }
}

// The construction grid: setter limits, the box of automatic extents rounded out by whole
// spacings, and readable spacings.
TEST(ConstructionGrid, SettersBoxAndSpacings) {
    const so::ViewSettings settings;
    ovk::ConstructionGrid grid(settings);
    grid.setXIntervals(0);
    EXPECT_EQ(grid.xIntervals(), 1);
    grid.setXIntervals(-3);
    EXPECT_EQ(grid.xIntervals(), 1);
    grid.setXSpacing(0.05);
    EXPECT_DOUBLE_EQ(grid.xSpacing(), 0.1);
    grid.setMinExtentX(-5);
    EXPECT_DOUBLE_EQ(grid.extents().minX(), -5);

    grid.setXSpacing(1.0);
    grid.setYSpacing(1.0);
    grid.setExtents(kfx::BoundingBox(-2.5, 0, 0, 7.2, 5, 0));
    grid.setAutoCalculateExtents(true);
    grid.computeGridBox();
    EXPECT_DOUBLE_EQ(grid.gridBox().minX(), -4.0);
    EXPECT_DOUBLE_EQ(grid.gridBox().maxX(), 9.0);
    EXPECT_DOUBLE_EQ(grid.gridBox().minY(), -2.0);
    EXPECT_DOUBLE_EQ(grid.gridBox().maxY(), 6.0);
    grid.setMinExtentX(100);
    grid.setAutoCalculateExtents(false);
    EXPECT_DOUBLE_EQ(grid.extents().minX(), -2.5) << "typed bounds are ignored while automatic";

    const struct {
        double length, spacing, readable;
    } readable[] = {{15, 0.2, 0.2}, {20, 0.2, 1.0}, {50, 0.2, 1.0}, {350, 1, 10}};
    for (const auto& c : readable)
        EXPECT_DOUBLE_EQ(grid.readableSpacing(c.length, c.spacing), c.readable) << c.length;
}

} // namespace
