#include "geometry/Point.h"
#include "kfx/object/Node.h"
#include "kfx/object/TemperatureTest.h"

#include <gtest/gtest.h>

namespace {

TEST(Node, StartsEmptyAndCopiesItsPoint) {
    kfx::Node origin;
    EXPECT_EQ(origin.x(), 0.0);
    EXPECT_EQ(origin.value2(), 0.0);
    ASSERT_NE(origin.records(), nullptr);
    EXPECT_TRUE(origin.records()->empty());
    EXPECT_TRUE(origin.segments().empty());

    geometry::Point source(1, 2, 3);
    kfx::Node node(source);
    node.setX(5);
    EXPECT_EQ(source.x(), 1.0);
    EXPECT_EQ(node.y(), 2.0);
    EXPECT_EQ(node.z(), 3.0);

    std::vector<kfx::Node::Record> records = {{1, 2, 3, 4}};
    node.setRecords(records);
    records.push_back({5, 6, 7, 8});
    node.setRecords({{9, 9, 9, 9}});
    ASSERT_EQ(node.records()->size(), 1u);
    EXPECT_EQ((*node.records())[0][0], 9);
}

TEST(Node, ResidualAgainstTheStraightSegment) {
    kfx::Node a, b;
    b.setX(2);
    b.setY(2);
    b.setValue0(2); // area under y = x from 0 to 2
    kfx::Node::Residual r = a.residualTo(b);
    EXPECT_DOUBLE_EQ(r[3], 0.0);
    EXPECT_EQ(r[0], 0.0);
    // Moments: integral of x*y = 8/3 and of y^2/2 = 4/3 over the segment.
    b.setValue1(8.0 / 3.0);
    b.setValue2(4.0 / 3.0);
    r = a.residualTo(b);
    EXPECT_NEAR(r[4], 0.0, 1e-12);
    EXPECT_NEAR(r[5], 0.0, 1e-12);
    b.setValue0(3);
    EXPECT_DOUBLE_EQ(a.residualTo(b)[3], 1.0);

    // A segment from (0, 1) to (2, 1) under the line y = 3: the soil between is a 2 × 2 square, of
    // area 4, its moments about the segment's midpoint (1, 1) being 0 in x and 2 × ∫(y − 1)dy = 4
    // in y. The values are the line's integrals ∫y dx = 6, ∫xy dx = 6 and ∫y²/2 dx = 9.
    kfx::Node c, d;
    c.setY(1);
    d.setX(2);
    d.setY(1);
    d.setValue0(6);
    d.setValue1(6);
    d.setValue2(9);
    r = c.residualTo(d);
    EXPECT_DOUBLE_EQ(r[3], 4.0);
    EXPECT_NEAR(r[4], 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(r[5], 4.0);
    // Travelled the other way the same soil counts negative.
    r = d.residualTo(c);
    EXPECT_DOUBLE_EQ(r[3], -4.0);
    EXPECT_DOUBLE_EQ(r[5], -4.0);
}

TEST(TemperatureTest, LineValidity) {
    struct Case {
        const char* line;
        bool valid;
    };
    const Case cases[] = {
        {"x: 1 y: 2 Temperature: 20 Tolerance: 0.5", true},
        {"x: 1 y: 2  Temperature: 20 Tolerance: 0.5", false},
        {"X: 1 y: 2 Temperature: 20 Tolerance: 0.5", false},
        {"x: 1 y: two Temperature: 20 Tolerance: 0.5", false},
        {"x: 1 y: 2 Temperature: 20", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfx::TemperatureTest::isValid(c.line), c.valid) << c.line;
}

TEST(TemperatureTest, RoundTripAndRecordText) {
    const QString line = "x: 1.5 y: -2 Temperature: 20.25 Tolerance: 0.5";
    const kfx::TemperatureTest record(line);
    EXPECT_EQ(record.toString(), line);
    EXPECT_EQ(record.time(), 0.0);
    EXPECT_EQ(record.temperature(), 20.25);
    EXPECT_EQ(kfx::TemperatureTest::recordText({"\"x: 1 y: 2\"", "other", "Temperature: 20"}, 0.5),
              "x: 1 y: 2 Temperature: 20 Tolerance: 0.5");
    EXPECT_TRUE(kfx::TemperatureTest::recordText({"x: 1 y: 2"}, 0.5).isEmpty());
    const kfx::TemperatureTest invalid("not a record");
    EXPECT_EQ(invalid.x(), 0.0);
}

} // namespace
