#include "ShapeFixture.h"

#include "geometry/MultiArc.h"
#include "geometry/SingleArc.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/SingleArc.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace shapetest {
namespace {

struct Move {
    const char* name;
    double tx, ty, sx, az;
    /// Where the move takes a position of the plane.
    std::function<geometry::Point(double, double)> to;
};

const std::vector<Move>& moves() {
    static const std::vector<Move> table = {
        {"moved", 1, 2, 1, 0, [](double x, double y) { return geometry::Point(x + 1, y + 2, 0); }},
        {"rotated a quarter turn", 0, 0, 1, std::numbers::pi / 2,
         [](double x, double y) { return geometry::Point(-y, x, 0); }},
        {"mirrored", 0, 0, -1, 0, [](double x, double y) { return geometry::Point(-x, y, 0); }},
    };
    return table;
}

void expectAt(const geometry::Point* p, const geometry::Point& where) {
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x(), where.x(), 1e-9);
    EXPECT_NEAR(p->y(), where.y(), 1e-9);
    EXPECT_NEAR(p->z(), where.z(), 1e-9);
}

// Moving a polyline (or a selection with an arc) moved the points its arc shares with the next line but not
// the arc's middle point, so the arc bent through its old middle; a multi-arc kept the chain of its old
// points.
TEST_F(ShapeTest, TransformsKeepArcsAndMultiArcsOnTheirPoints) {
    for (const Move& m : moves()) {
        SCOPED_TRACE(m.name);
        auto* arc =
            new kfx::SingleArc(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0), geometry::Point(1, 1, 0));
        ASSERT_NEAR(arc->radius(), 1.0, 1e-12);
        kfx::PolyLine poly;
        poly.appendLine(arc);
        poly.appendLine(new kfx::CurveLine(arc->lastPoint(), new kfx::Point(3, 0, 0), nullptr));
        poly.transform(m.tx, m.ty, 0, m.sx, 1, 1, 0, 0, m.az);

        expectAt(arc->firstPoint(), m.to(0, 0));
        expectAt(arc->lastPoint(), m.to(2, 0));
        expectAt(arc->storedMiddle(), m.to(1, 1));
        EXPECT_NEAR(arc->radius(), 1.0, 1e-9);
        expectAt(arc->arc()->centre(), m.to(1, 0));
        expectAt(poly.lastPoint(), m.to(3, 0));

        // An arc moved on its own moves all three of its points.
        kfx::Shape::transformAll({arc}, m.tx, m.ty, 0, m.sx, 1, 1, 0, 0, m.az);
        expectAt(arc->storedMiddle(), m.to(m.to(1, 1).x(), m.to(1, 1).y()));
        EXPECT_NEAR(arc->radius(), 1.0, 1e-9);

        std::unique_ptr<kfx::MultiArc> arch(new kfx::MultiArc());
        std::vector<geometry::Point> corners = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
        std::vector<geometry::Point*> list;
        for (geometry::Point& p : corners)
            list.push_back(&p);
        arch->setPoints(list);
        kfx::Shape::transformAll({arch.get()}, m.tx, m.ty, 0, m.sx, 1, 1, 0, 0, m.az);
        const std::vector<kfx::Point*> points = arch->points()->elements();
        ASSERT_EQ(points.size(), 3u);
        expectAt(points[1], m.to(1, 1));
        // The chain runs through the points where they are now.
        expectAt(arch->chain()->firstPoint(), *points.front());
        expectAt(arch->chain()->lastPoint(), *points.back());
    }
}

// The geometry editor moves one point of a multi-arc: the chain follows on its update.
TEST_F(ShapeTest, AMultiArcRebuildsItsChainWhenAPointMoved) {
    kfx::MultiArc arch;
    std::vector<geometry::Point> corners = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    std::vector<geometry::Point*> list;
    for (geometry::Point& p : corners)
        list.push_back(&p);
    arch.setPoints(list);
    kfx::Point* end = arch.points()->elements().back();
    end->setX(3.0);
    arch.update();
    expectAt(arch.chain()->lastPoint(), geometry::Point(3, 0, 0));
}

} // namespace
} // namespace shapetest
