/*
 * Checks plane nodes on their own, without zones or a solve: the water column between two nodes,
 * the two parent slots, and what a created node starts with. Each node carries running integrals
 * of the water level up to its x, so a column is the difference of two nodes' integrals less the
 * part under the segment joining them.
 */
#include "in2d/Node.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Zero integrals stand for no water table. The cast gives the null a type, so it selects the
// constructor that takes a calculation point.
std::unique_ptr<in2d::Node> nodeAt(double x, double y, double area = 0, double moment = 0) {
    auto node = std::make_unique<in2d::Node>(static_cast<ult::CalculationPoint*>(nullptr));
    node->setX(x);
    node->setY(y);
    node->setWaterTableIntegrals(area, moment);
    return node;
}

TEST(PlaneNodeTest, WaterColumnUnderAFlatLevel) {
    // Level H = 10: A(x) = 10x, M(x) = 5x². Segment (1,2)-(4,2): area (10 − 2)·3 = 24, moment 0.
    auto a = nodeAt(1, 2, 10, 5);
    auto b = nodeAt(4, 2, 40, 80);
    // The integrals differ by 40 − 10 = 30, and the strip below the segment takes 2·3 = 6.
    EXPECT_DOUBLE_EQ(a->waterColumnArea(*b), 24.0);
    EXPECT_NEAR(a->waterColumnMoment(*b), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(b->waterColumnArea(*a), -24.0); // swapped: negated

    // Sloping segment (0,0)-(2,4) under H = 10: ∫(10 − 2x)dx over 0..2 = 16; about x = 1:
    // ∫(x − 1)(10 − 2x)dx = −4/3.
    auto c = nodeAt(0, 0, 0, 0);
    auto d = nodeAt(2, 4, 20, 20);
    EXPECT_DOUBLE_EQ(c->waterColumnArea(*d), 16.0);
    // The level's own moment about x = 1 is 20 − 1·20 = 0, so the whole result comes from the
    // slope.
    EXPECT_NEAR(c->waterColumnMoment(*d), -4.0 / 3.0, 1e-12);
}

TEST(PlaneNodeTest, WaterColumnWithoutTableOrWidth) {
    auto a = nodeAt(1, 3);
    auto b = nodeAt(5, 1);
    // With zero integrals only the ground part remains, here −4·2 = −8.
    EXPECT_DOUBLE_EQ(a->waterColumnArea(*b), -4 * (3 + -2.0 / 2)); // −dx·(ya + dy/2)
    auto c = nodeAt(1, -7);                                        // same x, same integrals
    EXPECT_EQ(a->waterColumnArea(*c), 0.0);                        // same x
}

TEST(PlaneNodeTest, AtMostTwoPlaneParents) {
    // Each registration answers the node it stored; the same node may come twice.
    struct Case {
        const char* name;
        bool sameTwice;
    };
    for (const Case c : {Case{"two nodes", false}, Case{"one node twice", true}}) {
        SCOPED_TRACE(c.name);
        auto node = nodeAt(0, 0);
        auto p = nodeAt(0, 0);
        auto q = nodeAt(0, 0);
        in2d::Node* second = c.sameTwice ? p.get() : q.get();
        EXPECT_EQ(node->onedparents().first, nullptr);
        EXPECT_EQ(node->onedparents().second, nullptr);
        EXPECT_EQ(node->onedparent(p.get()), p.get());
        EXPECT_EQ(node->onedparents().first, p.get());
        EXPECT_EQ(node->onedparents().second, nullptr);
        EXPECT_EQ(node->onedparent(second), second);
        EXPECT_EQ(node->onedparents().first, p.get());
        EXPECT_EQ(node->onedparents().second, second);
        try {
            // The limit counts filled slots, not distinct nodes: q is refused both when it is
            // already stored and when p holds both slots.
            node->onedparent(q.get());
            FAIL();
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), 3597);
        }
        EXPECT_EQ(node->onedparents().first, p.get());
        EXPECT_EQ(node->onedparents().second, second);
    }

    // Through the ground structure's own hook, a node of another class is refused.
    lo::Node other(static_cast<ult::CalculationPoint*>(nullptr));
    auto fresh = nodeAt(0, 0);
    // Calling through the base type lets an lo::Node pointer be passed, while virtual dispatch
    // still reaches the plane node's check.
    lo::Node& asGroundNode = *fresh;
    try {
        asGroundNode.onedparent(&other);
        FAIL();
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 3596);
    }
    // The refused call must leave the slot empty, so that the plane node below can still register.
    EXPECT_EQ(fresh->onedparents().first, nullptr);
    auto plane = nodeAt(0, 0);
    EXPECT_EQ(asGroundNode.onedparent(plane.get()), plane.get());
    EXPECT_EQ(other.onedparent(plane.get()), nullptr) << "a ground-structure node keeps no parents";
}

TEST(PlaneNodeTest, AMadeNodeTakesNothingFromTheNodeThatMadeIt) {
    // Nonzero integrals and a parent make anything carried over visible.
    auto node = nodeAt(3, 4, 12.5, 7.25);
    auto parent = nodeAt(3, 4);
    node->onedparent(parent.get());
    // The caller owns what create() returns.
    const std::unique_ptr<in2d::Node> made(node->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->onedparents().first, nullptr);
    EXPECT_EQ(made->onedparents().second, nullptr);
    EXPECT_EQ(made->waterTableArea(), 0.0);
    EXPECT_EQ(made->waterTableMoment(), 0.0);
}

} // namespace
