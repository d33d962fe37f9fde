/*
 * Follows a bounding box from its inverted empty state, with lower bounds above upper ones,
 * through adding points, boxes and balls, and back by reset.
 */
#include "geometry/BoundingBox.h"

#include <gtest/gtest.h>

namespace {

TEST(BoundingBox, EmptyIsInvertedAndAddingGivesExtents) {
    kfx::BoundingBox box(1e30, 1e30, 1e30, -1e30, -1e30, -1e30);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_FALSE(box.isValid());
    EXPECT_EQ(box.width(), -2e30);

    box.addPoint(geometry::Point(1, 2, 3));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.minX(), 1.0);
    EXPECT_EQ(box.maxX(), 1.0);
    EXPECT_EQ(box.maxZ(), 3.0);

    const kfx::BoundingBox before = box;
    box.addBox(kfx::BoundingBox());
    EXPECT_EQ(box.minY(), before.minY());
    EXPECT_EQ(box.maxY(), before.maxY());

    kfx::BoundingBox copy;
    copy.addBox(box);
    EXPECT_EQ(copy.minZ(), 3.0);
    EXPECT_EQ(copy.maxZ(), 3.0);

    kfx::BoundingBox ball;
    ball.addBall(geometry::Point(0, 0, 5), 2.0);
    EXPECT_EQ(ball.minZ(), 3.0);
    EXPECT_EQ(ball.maxZ(), 7.0);
    EXPECT_EQ(ball.width(), 4.0);

    kfx::BoundingBox almost;
    // Doubles near 1e30 are about 1.4e14 apart, so this value really differs from 1e30, and one
    // changed bound is enough to make the box no longer empty, though not yet valid.
    almost.setMinX(1e30 - 1e15);
    EXPECT_FALSE(almost.isEmpty());
    kfx::BoundingBox partly(0, 0, 0, 1, 1, 1e30);
    EXPECT_FALSE(partly.isEmpty());
    EXPECT_FALSE(partly.isValid());
    partly.reset();
    EXPECT_TRUE(partly.isEmpty());
}

} // namespace
