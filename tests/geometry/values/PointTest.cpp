#include "geometry/Point.h"

#include <gtest/gtest.h>

TEST(Point, Placeholder) { EXPECT_EQ(geometry::origin.x(), 0.0); }
