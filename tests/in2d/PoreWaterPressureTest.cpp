#include "in2d/PoreWaterPressure.h"
#include "in2d/PoreWaterNode.h"
#include "in2d/PoreWaterPressureAquiclude.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/PoreWaterPressureFlat.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/PoreWaterPressureSpatialFunction.h"
#include "in2d/WaterRegistration.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using geometry::Point;
using in2d::PoreWaterPressure;

/// A node at a position, with the zone and 1D parents a test gives it.
class Node : public in2d::PoreWaterNode {
public:
    Node(double x, double y, const eng::Zone* zone = nullptr, const PoreWaterPressure* field = nullptr)
        : position_(x, y, 0.0), zone_(zone), field_(field) {}
    Point waterPosition() const override { return position_; }
    std::pair<const PoreWaterNode*, const PoreWaterNode*> onedparentNodes() const override { return parents; }
    const eng::Zone* waterZone() const override { return zone_; }
    const PoreWaterPressure* zonePorePressureObject() const override { return field_; }
    /// Stores the field's level integrals at the node's x, as the zone does when it makes the node.
    void storeLevels(const PoreWaterPressure& field) {
        double w = 0.0, wm = 0.0;
        field.waterLevelIntegrals(position_.x(), w, wm);
        setWaterLevelIntegrals(w, wm);
    }
    std::pair<const PoreWaterNode*, const PoreWaterNode*> parents{nullptr, nullptr};

private:
    Point position_;
    const eng::Zone* zone_;
    const PoreWaterPressure* field_;
};

/// −10·y everywhere.
class MinusTenY : public kfx::SpatialFunction {
public:
    using kfx::SpatialFunction::value;
    double value(double, double y, double) const override { return -10.0 * y; }
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double, double x2,
                            double y2, double) const override {
        const double length = std::hypot(x2 - x1, y2 - y1);
        const double p1 = -10.0 * y1, dp = -10.0 * (y2 - y1);
        resultant = length * (p1 + dp / 2);
        moment = dp * length * length / 12;
        return true;
    }
};

using Make = std::function<std::unique_ptr<PoreWaterPressure>()>;

std::unique_ptr<PoreWaterPressure> table(std::vector<Point> points, double gammaW = 9.81) {
    return std::make_unique<in2d::PoreWaterPressureLinear>(points, gammaW);
}

struct SegmentCase {
    const char* name;
    Make make;
    Point a, b;
    double force, moment;
};

// Hand values with γw = 9.81 unless the case says otherwise.
const std::vector<SegmentCase>& segmentCases() {
    static const std::vector<SegmentCase> cases = {
        {"table y 10, horizontal at depth 6",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}});
         },
         {0, 4, 0},
         {2, 4, 0},
         117.72,
         0.0},
        {"table y 10, vertical (1,0)-(1,4)",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}});
         },
         {1, 0, 0},
         {1, 4, 0},
         313.92,
         -52.32},
        {"sloping table (0,10)-(10,0)",
         [] {
             return table({{0, 10, 0}, {10, 0, 0}});
         },
         {0, 0, 0},
         {10, 0, 0},
         490.5,
         -817.5},
        {"flat level 3",
         [] { return std::make_unique<in2d::PoreWaterPressureFlat>(3.0, 9.81); },
         {0, 0, 0},
         {2, 1, 0},
         54.8396,
         -4.0875},
        {"flat vertical below the level",
         [] { return std::make_unique<in2d::PoreWaterPressureFlat>(3.0, 9.81); },
         {0, 3, 0},
         {0, 1, 0},
         19.62,
         6.54},
        {"constant 20 kPa",
         [] { return std::make_unique<in2d::PoreWaterPressureConstantPressure>(20.0); },
         {0, 0, 0},
         {3, 4, 0},
         100.0,
         0.0},
        {"spatial -10y",
         [] {
             return std::make_unique<in2d::PoreWaterPressureSpatialFunction>(std::make_unique<MinusTenY>());
         },
         {0, 0, 0},
         {4, -4, 0},
         80 * std::sqrt(2.0),
         106.6667},
        {"spatial -10y, vertical",
         [] {
             return std::make_unique<in2d::PoreWaterPressureSpatialFunction>(std::make_unique<MinusTenY>());
         },
         {0, 0, 0},
         {0, -4, 0},
         80.0,
         53.3333},
        // Ru coefficient 0.3 × average unit weight 20: the multiplier is 6.
        {"ru table",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}}, 0.3 * 20);
         },
         {0, 6, 0},
         {2, 6, 0},
         2 * 24.0,
         0.0},
        {"base field", [] { return std::make_unique<PoreWaterPressure>(); }, {0, 0, 0}, {3, 4, 0}, 0.0, 0.0},
    };
    return cases;
}

TEST(PoreWaterPressure, SegmentHandValuesBothDirectionsAndBothForms) {
    in2d::registerWaterClasses();
    for (const SegmentCase& c : segmentCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<PoreWaterPressure> field = c.make();
        double force = 0.0, moment = 0.0;
        field->forceAndMomentBetweenPoints(c.a, c.b, force, moment);
        EXPECT_NEAR(force, c.force, 1e-4);
        EXPECT_NEAR(moment, c.moment, 1e-4);
        EXPECT_NEAR(field->forceBetweenPoints(c.a, c.b), c.force, 1e-4);
        EXPECT_NEAR(field->momentBetweenPoints(c.a, c.b), c.moment, 1e-4);
        // Reversed: the same force and the opposite moment, for every kind.
        field->forceAndMomentBetweenPoints(c.b, c.a, force, moment);
        EXPECT_NEAR(force, c.force, 1e-4);
        EXPECT_NEAR(moment, -c.moment, 1e-4);
        // Nodes at the same coordinates, carrying the field's level integrals.
        Node a(c.a.x(), c.a.y()), b(c.b.x(), c.b.y());
        a.storeLevels(*field);
        b.storeLevels(*field);
        field->forceAndMomentBetweenNodes(&a, &b, force, moment);
        EXPECT_NEAR(force, c.force, 1e-4);
        EXPECT_NEAR(moment, c.moment, 1e-4);
        EXPECT_NEAR(field->forceBetweenNodes(&b, &a), c.force, 1e-4);
        EXPECT_NEAR(field->momentBetweenNodes(&b, &a), -c.moment, 1e-4);
    }
}

TEST(PoreWaterPressure, PointHandValues) {
    struct Case {
        const char* name;
        Make make;
        Point point;
        double pressure;
    };
    const Case cases[] = {
        {"below a table at y 10",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}});
         },
         {5, 4, 0},
         58.86},
        {"above the table",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}});
         },
         {5, 12, 0},
         0.0},
        {"under a sloping table",
         [] {
             return table({{0, 10, 0}, {10, 0, 0}});
         },
         {5, 2, 0},
         29.43},
        {"ru 0.3 x 20 at 4 m",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}}, 0.3 * 20);
         },
         {5, 6, 0},
         24.0},
        {"step: left of it",
         [] {
             return table({{0, 10, 0}, {5, 10, 0}, {5, 6, 0}, {20, 6, 0}});
         },
         {4, 0, 0},
         98.1},
        {"step: at it, below both levels",
         [] {
             return table({{0, 10, 0}, {5, 10, 0}, {5, 6, 0}, {20, 6, 0}});
         },
         {5, 0, 0},
         6 * 9.81},
        {"step: between the levels",
         [] {
             return table({{0, 10, 0}, {5, 10, 0}, {5, 6, 0}, {20, 6, 0}});
         },
         {5, 8, 0},
         0.0},
        {"table: at the first point's x",
         [] {
             return table({{0, 10, 0}, {20, 10, 0}});
         },
         {0, -2, 0},
         12 * 9.81},
        {"flat: one above the level",
         [] { return std::make_unique<in2d::PoreWaterPressureFlat>(3.0, 9.81); },
         {7, 4, 0},
         -9.81},
        {"flat default: -9.81 y",
         [] { return std::make_unique<in2d::PoreWaterPressureFlat>(); },
         {0, 2, 0},
         -19.62},
        {"constant, negative",
         [] { return std::make_unique<in2d::PoreWaterPressureConstantPressure>(-5.0); },
         {1, 1, 0},
         -5.0},
        {"spatial, unclipped suction",
         [] {
             return std::make_unique<in2d::PoreWaterPressureSpatialFunction>(std::make_unique<MinusTenY>());
         },
         {0, 2, 0},
         -20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<PoreWaterPressure> field = c.make();
        EXPECT_NEAR(field->porePressureAtPoint(c.point), c.pressure, 1e-9);
        EXPECT_NEAR(field->value(c.point), c.pressure, 1e-9);
        Node node(c.point.x(), c.point.y());
        EXPECT_NEAR(field->porePressureAtNode(&node), c.pressure, 1e-9);
    }
}

TEST(PoreWaterPressure, KindsReportTheirTypeCodes) {
    EXPECT_EQ(PoreWaterPressure().pressureType(), 0);
    EXPECT_EQ(in2d::PoreWaterPressureConstantPressure().pressureType(), 4);
    EXPECT_EQ(in2d::PoreWaterPressureAquiclude().pressureType(), 2);
    EXPECT_EQ(in2d::PoreWaterPressureFlat().pressureType(), 5);
    EXPECT_EQ(table({{0, 1, 0}, {1, 1, 0}})->pressureType(), 6);
    EXPECT_EQ(in2d::PoreWaterPressureSpatialFunction().pressureType(), 7);
}

// A segment above the water table used to get a suction from the unclipped heights although
// both of its end pressures are 0.
TEST(PoreWaterPressure, WaterTableSegmentsAreClippedAtTheTable) {
    const auto field = table({{0, 10, 0}, {20, 10, 0}});
    EXPECT_EQ(field->forceBetweenPoints({0, 12, 0}, {4, 12, 0}), 0.0);
    EXPECT_EQ(field->momentBetweenPoints({0, 12, 0}, {4, 12, 0}), 0.0);
    // From 2 below the table to 2 above it: only the triangle below the table counts.
    const double ratio = std::sqrt(2.0);
    EXPECT_NEAR(field->forceBetweenPoints({0, 8, 0}, {4, 12, 0}), 9.81 * ratio * 2.0, 1e-9);
    // Its moment: the triangle's centroid lies 2/3 m from the start in x, the midpoint 2 m.
    EXPECT_NEAR(field->momentBetweenPoints({0, 8, 0}, {4, 12, 0}), 9.81 * 2 * 2.0 * (2.0 / 3 - 2.0), 1e-9);
    // A vertical segment crossing the table.
    EXPECT_NEAR(field->forceBetweenPoints({1, 8, 0}, {1, 12, 0}), 9.81 * 2.0, 1e-9);
    // Beyond the table's x range there is no water at all (no level 0 below the origin).
    EXPECT_EQ(field->porePressureAtPoint({-0.001, -2, 0}), 0.0);
    EXPECT_EQ(field->porePressureAtPoint({20.1, -2, 0}), 0.0);
    EXPECT_NEAR(field->forceBetweenPoints({-10, 0, 0}, {10, 0, 0}), 10 * 10 * 9.81, 1e-9);
}

// The vertical test stores L/dx first; only a vertical segment gets its force and moment, the
// moment only when asked for.
TEST(PoreWaterPressure, VerticalSegmentForceAndMomentAnswersOnlyForAVerticalSegment) {
    const auto field = table({{0, 10, 0}, {20, 10, 0}});
    auto* linear = dynamic_cast<const in2d::PoreWaterPressureLinear*>(field.get());
    ASSERT_NE(linear, nullptr);
    double ratio = 0.0, force = -1.0, moment = -1.0;
    EXPECT_TRUE(linear->verticalSegmentForceAndMoment(1, 0, 1, 4, ratio, true, force, moment));
    EXPECT_NEAR(force, 313.92, 1e-9);
    EXPECT_NEAR(moment, -52.32, 1e-9);
    EXPECT_TRUE(linear->verticalSegmentForceAndMoment(1, 0, 1, 4, ratio, false, force, moment));
    EXPECT_NEAR(force, 313.92, 1e-9);
    EXPECT_EQ(moment, 0.0);
    force = moment = -1.0;
    EXPECT_FALSE(linear->verticalSegmentForceAndMoment(0, 4, 3, 8, ratio, true, force, moment));
    EXPECT_DOUBLE_EQ(ratio, 5.0 / 3.0);
    EXPECT_EQ(force, -1.0);
    EXPECT_EQ(moment, -1.0);
}

// A vertical segment up a step of the table threw error 7005 and stopped the solve; then it carried
// no pressure at all, so that lengthening a wet slip-line up the step dried it. The table's vertical
// face carries none; below the lower level the segment is as wet as its point pressures say.
TEST(PoreWaterPressure, VerticalSegmentAtAStepIsWetBelowTheLowerLevelOnly) {
    const auto field = table({{0, 10, 0}, {5, 10, 0}, {5, 6, 0}, {20, 6, 0}});
    struct Case {
        Point a, b;
        double force, moment;
    };
    // Wet from y 0 to 6 (heights 6 to 0): force 9.81 * 18; the triangle's centroid lies 2 m from
    // y 0, the midpoint of the 8 m segment 4 m: moment 9.81 * 18 * (2 - 4) towards B.
    const Case cases[] = {
        {{5, 0, 0}, {5, 8, 0}, 9.81 * 18, 9.81 * 18 * (2.0 - 4.0)},
        {{5, 8, 0}, {5, 0, 0}, 9.81 * 18, -9.81 * 18 * (2.0 - 4.0)},
        {{5, 7, 0}, {5, 9, 0}, 0.0, 0.0},
        {{5, -4, 0}, {5, 0, 0}, 9.81 * 4 * 8, -9.81 * 16.0 / 12 * 4},
    };
    for (const Case& c : cases) {
        double force = -1.0, moment = -1.0;
        EXPECT_NO_THROW(field->forceAndMomentBetweenPoints(c.a, c.b, force, moment));
        EXPECT_NEAR(force, c.force, 1e-9) << c.a.y() << " to " << c.b.y();
        EXPECT_NEAR(moment, c.moment, 1e-9) << c.a.y() << " to " << c.b.y();
        // The force is the integral of the point pressures along the segment.
        double sum = 0.0;
        const int steps = 8000;
        for (int i = 0; i < steps; ++i) {
            const double y = c.a.y() + (c.b.y() - c.a.y()) * (i + 0.5) / steps;
            sum += field->porePressureAtPoint({5, y, 0}) * std::fabs(c.b.y() - c.a.y()) / steps;
        }
        EXPECT_NEAR(force, sum, 1e-3) << c.a.y() << " to " << c.b.y();
        Node a(c.a.x(), c.a.y()), b(c.b.x(), c.b.y());
        EXPECT_NEAR(field->forceBetweenNodes(&a, &b), c.force, 1e-9);
    }
}

TEST(PoreWaterPressure, WaterTableLevelIntegralsAndConstruction) {
    const auto field = table({{0, 10, 0}, {10, 0, 0}});
    EXPECT_EQ(field->waterLevelIntegral(-1.0), 0.0);
    EXPECT_NEAR(field->waterLevelIntegral(10.0), 50.0, 1e-12);
    EXPECT_NEAR(field->waterLevelIntegral(30.0), 50.0, 1e-12);
    EXPECT_NEAR(field->waterLevelMoment(10.0), 500.0 / 3, 1e-9);

    struct Bad {
        std::vector<Point> points;
        int code;
        const char* message;
    };
    const Bad bad[] = {
        {{}, 0, "Loading Function passed zero length line"},
        {{{1, 1, 0}}, 0, "LoadingFunction line has < 1 or 2 points"},
        {{{1, 1, 0}, {1, 5, 0}},
         1024,
         "Error (b) in computing area within solid. Upper line has < 2 points."},
    };
    for (const Bad& b : bad) {
        try {
            in2d::PoreWaterPressureLinear made(b.points, 9.81);
            ADD_FAILURE() << "built a field from " << b.points.size() << " points";
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), b.code);
            EXPECT_STREQ(e.message(), b.message);
        }
    }
}

TEST(PoreWaterPressure, AquicludeTakesTheNeighbourFieldThroughParentNodes) {
    const in2d::PoreWaterPressureConstantPressure ten(10.0), thirty(30.0);
    const auto* zoneA = reinterpret_cast<const eng::Zone*>(&ten);
    const auto* zoneB = reinterpret_cast<const eng::Zone*>(&thirty);
    Node a1(0, 0, zoneA, &ten), a2(0, 0, zoneB, &thirty), b1(2, 0, zoneB, &thirty);
    Node a(0, 0), b(2, 0), lone(1, 0);
    a.parents = {&a1, &a2};
    b.parents = {&b1, nullptr};
    const in2d::PoreWaterPressureAquiclude field;
    EXPECT_EQ(field.porePressureAtNode(&a), 10.0);
    EXPECT_EQ(field.porePressureAtNode(&lone), 0.0);
    // (a1, b1) lie in different zones; (a2, b1) share zone B.
    double force = 0.0, moment = 1.0;
    field.forceAndMomentBetweenNodes(&a, &b, force, moment);
    EXPECT_EQ(force, 60.0);
    EXPECT_EQ(moment, 0.0);
    // Without a pair in one zone, nothing.
    b.parents = {&a1, nullptr};
    a.parents = {&b1, nullptr};
    EXPECT_EQ(field.forceBetweenNodes(&a, &b), 0.0);
    EXPECT_EQ(field.forceBetweenPoints({0, 0, 0}, {2, 0, 0}), 0.0);
    EXPECT_EQ(field.porePressureAtPoint({0, 0, 0}), 0.0);
}

} // namespace
